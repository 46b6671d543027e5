#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace ui {
class Button;
}
} // namespace engine

class CraftViewDialog;

namespace Koboru {

// The workshop a craftsman's talk opens inside a level: up to ten items of the craft id's catalogue list that the
// player does not own, drawn by the level scene's seed, each crafted by paying its `material` cost (items and
// coins) through the condition language. A crafted item is owned afterwards and so never offered again; its cell
// keeps the crafted mark while the screen is open. A rewarded video draws a new offer; the bag button shows the
// bag over the workshop. A craft is saved (wallet, bag and counters in one batch) before the cell shows it; the
// first craft opens the workshop's tutorial talk. An item without a cost is not crafted for nothing.
class CraftView : public engine::Layer {
public:
    using CallBack = std::function<void(CraftView*)>;

    static CraftView* create();

    // Stores the id and lays out its offer.
    void SetCraftID(const std::string& id);
    const std::string& getCraftID() const { return _craftId; }
    void setFinishCallBack(CallBack callback) { _finishCallBack = std::move(callback); }
    // Calls the finish callback with the view, then removes the view; only the first call does anything.
    void Finish();

    // The offer: the list's items not owned now, drawn by the level scene's seed.
    std::vector<int> GetItemList() const;
    // Lays the offer out (cells in the content node).
    void AddContent();
    // Removes every cell and builds the offer again.
    void RefreshItem();

    engine::Node* getContentNode() const { return _content; }
    engine::ui::Button* getRefreshButton() const { return _refreshButton; }
    engine::ui::Button* getBagButton() const { return _bagButton; }
    engine::ui::Button* getLeaveButton() const { return _leaveButton; }
    // The craft dialog opened last, while it is open.
    CraftViewDialog* getCraftDialog() const;

protected:
    CraftView() = default;
    bool init() override;

    // One offer cell, its lower-left corner at `position` in the content node.
    engine::Node* getComp(int itemId, const engine::Vec2& position);
    void addLeaveIcon();
    void addRefreshIcon();
    void addBagIcon();

private:
    void openCraftDialog(engine::ui::Button* cell, int itemId);
    void craft(engine::ui::Button* cell, int itemId);

    std::string _craftId;
    engine::Node* _content = nullptr;             // child
    engine::ui::Button* _refreshButton = nullptr; // child
    engine::ui::Button* _bagButton = nullptr;     // child
    engine::ui::Button* _leaveButton = nullptr;   // child
    engine::RefPtr<CraftViewDialog> _craftDialog;
    CallBack _finishCallBack;
    bool _finished = false;
    // Expires with the view, so a late video reward does not reach it.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

} // namespace Koboru
