#pragma once

#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class SkeletonNode;
class Scale9Sprite;
class Sprite;
namespace ui {
class Button;
class ScrollView;
} // namespace ui
} // namespace engine

namespace Koboru {

class GameRecord;

// The home fitting room: the cat on a catwalk beside three tabbed grids (hats, neckpieces, footwear) of the
// starting clothes and the clothes in the bag. Tapping a piece puts it on the cat and makes it worn; the worn
// triple is saved when the player leaves, and the finish callback tells the opener. The mall derives from it and
// swaps the steps it builds differently (the virtual operations below, called in this order while building).
class DressRoom : public engine::Layer {
public:
    using CallBack = std::function<void(DressRoom*)>;

    // What a category's tab looks like and which clothes it lists.
    struct CategorySetting {
        engine::Vec2 tabPosition; // relative to the panel
        std::string tabBackground;
        std::string tabIcon;
        int typeCode = 0;
    };

    static DressRoom* create();

    void setFinishCallBack(CallBack callback) { _finishCallBack = std::move(callback); }
    // Calls the finish callback, if any, with the room, then removes the room.
    void Finish();

    engine::SkeletonNode* getSkeleton() const { return _skeleton; }
    // The grid cell last made for the id; null when none was.
    engine::ui::Button* getCell(int itemId) const;
    // The panel of "hat", "neck", "foot" (and "top" in the mall); null for another name.
    engine::Scale9Sprite* getPanel(const std::string& category) const;
    engine::ui::ScrollView* getScrollView(const std::string& category) const;
    engine::ui::Button* getLeaveButton() const { return _leaveButton; }
    // Whether the cell shows the worn mark.
    static bool isMarkedWorn(const engine::ui::Button* cell);

    // Inner container height of a category grid for `count` ids, and where the k-th cell goes.
    static float GridHeight(int count);
    static engine::Vec2 GridPosition(int count, int k);

protected:
    DressRoom() = default;
    bool init() override;

    virtual void initBackground();
    virtual void initCategory();
    // The ids the grids pick their clothes from, in order.
    virtual std::vector<int> getData();
    virtual void addLeaveIcon();
    virtual CategorySetting AddScrollViewIconSetting(const std::string& category);
    // Brings the category's panel to the front.
    virtual void UpdateViewOrder(const std::string& category);
    virtual void UpdateClickStatus(engine::ui::Button* button, bool worn);
    virtual void AddScrollView(const std::string& category);
    virtual engine::ui::Button* getItemComp(int itemId, const engine::Vec2& position);

    // Panel, tab and scroll view of a category, without content; the panel is remembered under the category.
    engine::ui::ScrollView* AddPanel(const std::string& category, const engine::Size& scrollSize);
    // Lays the ids out in the four-column grid of the scroll view.
    void AddItemContent(engine::ui::ScrollView* scrollView, const std::vector<int>& ids);
    // A cell's button with the item's picture fitted in a square box, no listener.
    static engine::ui::Button* MakeCell(int itemId, const engine::Size& size, float pictureBox,
                                        const engine::Vec2& picturePosition);
    // A sprite of the frame; an empty one where the pack lacks it, so the layout still holds.
    static engine::Sprite* FrameSprite(const char* name);
    // Which of the three ids a clothes type code's place is (hat 6, neck 8, foot 7); null for other codes.
    static int* PlaceOf(int& hat, int& neck, int& foot, int typeCode);

    CallBack _finishCallBack;
    std::map<int, engine::ui::Button*> _cells; // cells are children of the grids
    engine::SkeletonNode* _skeleton = nullptr; // child
    GameRecord* _record = nullptr;             // holds the worn triple
    std::map<std::string, engine::Scale9Sprite*> _panels;
    std::map<std::string, engine::ui::ScrollView*> _scrollViews;
    engine::ui::Button* _leaveButton = nullptr;

private:
    void PutOn(int itemId);
    void Leave();
    bool _finished = false;
};

} // namespace Koboru
