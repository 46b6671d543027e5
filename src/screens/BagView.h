#pragma once

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

#include <functional>

namespace engine {
class Sprite;
class Scale9Sprite;
namespace ui {
class Button;
class ScrollView;
} // namespace ui
} // namespace engine

class BagViewDialog;

namespace Koboru {

class IItemEditor;

// Layout of the bag (design units; positions in the panel and in the grid are from their bottom-left corner).
namespace bag_panel {
constexpr float kDefaultPanelHeight = 325.0f;
constexpr const char* kPanelImage = "frame-gray.png";
constexpr const char* kCellImage = "frame-light.png";
constexpr const char* kCloseImage = "X.png";
inline constexpr engine::Rect kCapInsets{15, 15, 150, 150};
constexpr float kPanelWidth = 495.0f;
inline constexpr engine::Vec2 kPanelPosition{320, 180};
inline constexpr engine::Vec2 kScrollPosition{7.5f, 7.5f};
constexpr float kScrollWidth = 480.0f;
constexpr float kScrollMargin = 15.0f; // panel height minus the scroll view's height
constexpr float kCloseX = 470.0f;
constexpr float kCloseDrop = 25.0f; // below the panel's top edge

constexpr int kColumns = 5;
constexpr int kMinTopRow = 3; // fewer rows still fill a container of kMinTopRow + 1 rows
constexpr float kCellPitchX = 85.0f;
constexpr float kCellPitchY = 87.5f;
constexpr float kGridLeft = 32.5f;
constexpr float kGridBottom = 12.5f;

inline constexpr engine::Size kCellSize{75, 75};
constexpr float kCellPictureBox = 40.0f;
inline constexpr engine::Vec2 kCellPicturePosition{37.5f, 45};
constexpr float kCountFontSize = 15.0f;
inline constexpr engine::Vec2 kCountPosition{37, 14.5f};
constexpr const char* kCountPrefix = "x";

constexpr int kMaskZ = 0;
constexpr int kPanelZ = 1;
constexpr int kDialogZ = 2;

// Where an item put into the room first stands: items in the middle, furniture on the floor line.
inline constexpr engine::Vec2 kNewItemPosition{320, 180};
inline constexpr engine::Vec2 kNewFurniturePosition{320, 59};

constexpr const char* kAddIntoRoomKey = "add_into_room";
constexpr const char* kUseKey = "use";
constexpr const char* kWearKey = "wear";
constexpr const char* kFeedKey = "feed";
constexpr const char* kCancelKey = "cancel";
} // namespace bag_panel

// The bag overlay: the items the player can use now (owned pieces not placed in the room) in a five-column
// scrolling grid with their counts. Tapping one opens an item dialog whose yes button depends on the item's type
// and on what the opener gave the bag: with an item editor (home room, room editor) items, furniture and
// wallpapers go into the room; with a feed callback (home room) food is fed to the cat; otherwise the dialog
// only shows the item. The bag closes through its close button, a touch outside its controls, or after a use;
// each close calls the finish callback once. Items the catalogue lacks and missing pictures show as empty parts.
class BagView : public engine::Layer {
public:
    using CallBack = std::function<void(BagView*)>;

    // A bag with the default panel height.
    static BagView* create();

    // The editor receives the items put into the room; none (the default) disables placing. A node editor is
    // held until the bag goes.
    virtual IItemEditor* getItemEditor() const { return _itemEditor; }
    virtual void setItemEditor(IItemEditor* editor);
    // Enables feeding: called with the bag after one piece of food has left the bag.
    void setFeedCallBack(CallBack callback) { _feedCallBack = std::move(callback); }
    void setFinishCallBack(CallBack callback) { _finishCallBack = std::move(callback); }
    // Calls the finish callback when set.
    virtual void Finish();

    engine::Sprite* getMask() const { return _mask; }
    engine::Scale9Sprite* getPanel() const { return _panel; }
    engine::ui::ScrollView* getScrollView() const { return _scrollView; }
    engine::ui::Button* getCloseButton() const { return _closeButton; }
    // The item dialog opened last, while it is open.
    BagViewDialog* getItemDialog() const;
    bool isClosed() const { return _closed; }

protected:
    BagView() = default;
    using engine::Layer::init;
    virtual bool init(float panelHeight);
    // One grid cell for `count` usable pieces of the item, its lower-left corner at `position` in the grid.
    virtual engine::Node* getComp(int itemId, int count, const engine::Vec2& position);
    // Fills the grid with the bag's usable items in the bag's order.
    virtual void AddContent(engine::ui::ScrollView* scrollView);

    // The item dialog for one item, added to the bag.
    void openItemDialog(int itemId);
    // Finish, then remove the bag; only the first close does anything.
    void close();

    engine::Sprite* _mask = nullptr;               // child
    engine::Scale9Sprite* _panel = nullptr;        // child
    engine::ui::ScrollView* _scrollView = nullptr; // child of the panel
    engine::ui::Button* _closeButton = nullptr;    // child of the panel
    engine::RefPtr<BagViewDialog> _itemDialog;

private:
    void useItem(int itemId, int typeCode);

    IItemEditor* _itemEditor = nullptr;
    engine::RefPtr<engine::Ref> _itemEditorHold; // when the editor is a node
    CallBack _feedCallBack;
    CallBack _finishCallBack;
    bool _closed = false;
};

} // namespace Koboru
