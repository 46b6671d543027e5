#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Label;
namespace ui {
class Button;
}
} // namespace engine

class BagViewDialog;

namespace Koboru {

// The shop a shopkeeper's talk opens inside a level: ten offers drawn from the catalogue list of the shop id by
// the level scene's seed, so the offer stays while the cat stays in the level. Each offer is bought once for its
// catalogue value; bought offers are marked in the level scene's running settings, so a shop rebuilt in the same
// run shows them sold out. A rewarded video draws a new offer; the sell button opens the sell screen over the
// shop. A purchase is saved (wallet, bag and counters in one batch) before the cell shows it sold out. A list id
// without a list of at least ten ids gives an empty shop with its buttons.
class ShopView : public engine::Layer {
public:
    using CallBack = std::function<void(ShopView*)>;

    static ShopView* create();

    // Stores the id and lays out its offer.
    void SetShopID(const std::string& id);
    const std::string& getShopID() const { return _shopId; }
    void setFinishCallBack(CallBack callback) { _finishCallBack = std::move(callback); }
    // Calls the finish callback with the view, then removes the view; only the first call does anything.
    void Finish();

    // The offer of the shop id for the level scene's seed.
    std::vector<int> GetItemList() const;
    // Lays the offer out (cells in the content node).
    void AddContent();
    // A new seed was drawn: the new offer's marks cleared and the cells laid out again.
    void RefreshItem();
    // The wallet into the coin label.
    void UpdateMoney();

    engine::Node* getContentNode() const { return _content; }
    engine::Label* getMoneyLabel() const { return _moneyLabel; }
    engine::ui::Button* getRefreshButton() const { return _refreshButton; }
    engine::ui::Button* getSellButton() const { return _sellButton; }
    engine::ui::Button* getLeaveButton() const { return _leaveButton; }
    // The buy dialog opened last, while it is open.
    BagViewDialog* getBuyDialog() const;

    // Running setting key of an offered item's sold-out mark.
    static std::string SoldOutKey(int itemId);

protected:
    ShopView() = default;
    bool init() override;

    // One offer cell, its lower-left corner at `position` in the content node.
    engine::Node* getComp(int itemId, const engine::Vec2& position);
    void LoadMoney();
    void addLeaveIcon();
    void addRefreshIcon();
    void addSellBagIcon();

private:
    void openBuyDialog(engine::ui::Button* cell, int itemId);
    void buy(engine::ui::Button* cell, int itemId);

    std::string _shopId;
    engine::Node* _content = nullptr;             // child
    engine::Label* _moneyLabel = nullptr;         // child
    engine::ui::Button* _refreshButton = nullptr; // child
    engine::ui::Button* _sellButton = nullptr;    // child
    engine::ui::Button* _leaveButton = nullptr;   // child
    engine::RefPtr<BagViewDialog> _buyDialog;
    CallBack _finishCallBack;
    bool _finished = false;
    // Expires with the view, so a late video reward does not reach it.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

} // namespace Koboru
