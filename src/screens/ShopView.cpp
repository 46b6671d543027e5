/*
 * Runs the shop layer: SetShopID draws the offer for a list id and fills the content node with
 * cells, and a click on an open cell leads through a dialog to the purchase. The level scene holds
 * the seed and the sold-out marks, so the cells can be rebuilt from them at any time. init builds
 * only the surroundings, and cells appear once an id is set. A rewarded refresh changes the seed
 * and rebuilds the cells, while Finish ends the layer once and drops the token that late rewards
 * check.
 */
#include "screens/ShopView.h"

#include "data/ItemHelper.h"
#include "data/LanguageHelper.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "level/GameScene.h"
#include "record/GameRecord.h"
#include "record/RecordBatch.h"
#include "record/User.h"
#include "screens/SellView.h"
#include "screens/ShopConstants.h"
#include "screens/ShopOffer.h"
#include "ui/BagViewDialog.h"

#include <cstdio>

namespace Koboru {

using namespace shop_view;

namespace {

// A name "Fish" with price 30 gives "Fish" and "$30" on two lines. snprintf cuts the text at 511
// bytes, so a long name cannot overrun the buffer.
std::string priceText(const ItemSetting& item, int price) {
    char text[512];
    std::snprintf(text, sizeof text, kPriceFormat, item.name.c_str(), price);
    return text;
}

} // namespace

ShopView* ShopView::create() {
    auto* view = new ShopView();
    view->init();
    view->autorelease();
    return view;
}

std::string ShopView::SoldOutKey(int itemId) {
    return kSoldOutPrefix + std::to_string(itemId);
}

bool ShopView::init() {
    if (!Layer::init()) {
        return false;
    }
    if (engine::Sprite* background = engine::Sprite::createWithSpriteFrameName(kShopBackground)) {
        background->setPosition(kScreenCentre);
        addChild(background, kBackgroundZ);
    }
    // Nothing under the shop reacts while it is open.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Swallowing works only on a touch that this callback claims, so it has to return true.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    // The cells get a node of their own, so a refresh can clear them without removing the buttons,
    // the coin label or an open dialog.
    _content = engine::Node::create();
    addChild(_content);
    LoadMoney();
    addRefreshIcon();
    addSellBagIcon();
    addLeaveIcon();
    return true;
}

void ShopView::LoadMoney() {
    _moneyLabel = shop_offer::AddCoinLabel(this, kCoinZ);
}

void ShopView::UpdateMoney() {
    shop_offer::ShowMoney(_moneyLabel);
}

void ShopView::addRefreshIcon() {
    _refreshButton = shop_offer::MakeTopButton(kRefreshFrame, kRefreshX, [this] {
        // The inner callback captures the bare view. The token goes in as a weak pointer, so a
        // registered callback does not itself keep the token alive.
        shop_offer::OpenRefreshDialog(this, _alive, [this] {
            // The seed must change before RefreshItem, which reads it back from the level scene
            // through GetItemList.
            GameScene::getInstance()->setSeed(engine::Random::shared().next());
            RefreshItem();
        });
    });
    addChild(_refreshButton);
}

void ShopView::addSellBagIcon() {
    _sellButton = shop_offer::MakeTopButton(kSellFrame, kMiddleButtonX, [this] {
        SellView* sell = SellView::create();
        sell->SetMoneyLabel(_moneyLabel);
        addChild(sell, kSubScreenZ);
    });
    addChild(_sellButton);
}

void ShopView::addLeaveIcon() {
    _leaveButton = shop_offer::MakeTopButton(kLeaveFrame, kLeaveX, [this] { Finish(); });
    addChild(_leaveButton);
}

void ShopView::SetShopID(const std::string& id) {
    _shopId = id;
    AddContent();
}

std::vector<int> ShopView::GetItemList() const {
    return shop_offer::DrawShopOffer(ItemHelper::getitemList(_shopId), GameScene::getInstance()->getSeed());
}

// Only adds cells, so the content node must be emptied before a second layout, as RefreshItem
// does.
void ShopView::AddContent() {
    const std::vector<int> offer = GetItemList();
    for (size_t k = 0; k < offer.size(); ++k) {
        _content->addChild(getComp(offer[k], shop_offer::CellPosition(static_cast<int>(k))), kCellZ);
    }
}

void ShopView::RefreshItem() {
    GameScene* level = GameScene::getInstance();
    // Clears the marks of the new offer, not of the old one, so an item bought earlier and drawn
    // again is for sale again. This must come before AddContent, because getComp reads the marks.
    for (int id : GetItemList()) {
        level->SetRunningSetting(SoldOutKey(id), 0);
    }
    _content->removeAllChildren();
    AddContent();
}

engine::Node* ShopView::getComp(int itemId, const engine::Vec2& position) {
    const ItemSetting item = ItemHelper::getItemSetting(std::to_string(itemId));
    engine::ui::Button* cell = shop_offer::MakeCell(item, priceText(item, item.value), position);
    if (GameScene::getInstance()->GetRunningSetting(SoldOutKey(itemId)) != 0) {
        shop_offer::addSoldOutLabel(shop_offer::TagPlateOf(cell));
        cell->setTag(kCellTaken);
        cell->setTouchEnabled(false);
        return cell;
    }
    cell->addClickEventListener([this, cell, itemId](engine::Ref*) {
        // The tag is tested at each click because a purchase marks a cell through its tag and
        // leaves this listener attached.
        if (cell->getTag() != kCellTaken) {
            openBuyDialog(cell, itemId);
        }
    });
    return cell;
}

void ShopView::openBuyDialog(engine::ui::Button* cell, int itemId) {
    const ItemSetting item = ItemHelper::getItemSetting(std::to_string(itemId));
    BagViewDialog* dialog = BagViewDialog::create();
    dialog->setInfo(priceText(item, item.value));
    dialog->setInfoScale(kItemInfoScale);
    if (!item.picture.empty()) {
        dialog->setFrameName(item.picture);
    }
    dialog->setYesString(LanguageHelper::getString(kBuyKey));
    dialog->setNoString(LanguageHelper::getString(kCancelKey));
    // The cell is a child of the content node, which a refresh empties; hold it until the answer.
    const engine::RefPtr<engine::ui::Button> held(cell);
    dialog->setYesButtonCallBack([this, held, itemId](Dialog*) { buy(held.get(), itemId); });
    _buyDialog = dialog;
    addChild(dialog, kPopupZ);
}

// Reads the price and the wallet when the dialog is answered, not when it opens, so money spent in
// between counts. At a price of 50, a wallet of 50 is enough and 49 is not.
void ShopView::buy(engine::ui::Button* cell, int itemId) {
    const ItemSetting item = ItemHelper::getItemSetting(std::to_string(itemId));
    User& user = User::getInstance();
    // An entry without a price is not given away.
    if (item.value <= 0 || user.getMoney() < item.value) {
        shop_offer::OpenCannotBuyDialog(this);
        return;
    }
    GameScene::getInstance()->SetRunningSetting(SoldOutKey(itemId), 1);
    user.subMoney(item.value);
    user.addItem(itemId, 1);
    GameRecord& record = GameRecord::getInstance();
    // Created before the three saves, so that commit stores wallet, bag and counters together.
    RecordBatch batch;
    record.SaveMiscRecord();
    record.SaveBag();
    record.SaveSystemItem();
    // A failed commit is only logged: the purchase stands in memory and the cell still turns sold
    // out.
    if (!batch.commit()) {
        engine::logAt(engine::LogLevel::Warning, "shop: the purchase of %d was not stored", itemId);
    }
    cell->setTag(kCellTaken);
    shop_offer::addSoldOutLabel(shop_offer::TagPlateOf(cell));
    UpdateMoney();
}

BagViewDialog* ShopView::getBuyDialog() const {
    // The reference keeps the dialog object valid after it has left the view, so isClosed can
    // still be asked.
    return _buyDialog && !_buyDialog->isClosed() ? _buyDialog.get() : nullptr;
}

void ShopView::Finish() {
    if (_finished) {
        return;
    }
    // Set before the callback runs, so a callback that calls Finish again returns at once.
    _finished = true;
    // Dropped here rather than in the destructor, so a reward is ignored even while something else
    // still holds the view.
    _alive.reset();
    // Keeps the view valid to the end of this method, even if the callback releases it.
    const engine::RefPtr<ShopView> self(this);
    // The level's coin counter shows what the shop left in the wallet.
    GameScene::getInstance()->UpdateMoneyFromGameRecord();
    if (_finishCallBack) {
        // Calling a copy lets the callback replace or clear the stored one while it runs.
        const CallBack finish = _finishCallBack;
        finish(this);
    }
    removeFromParent();
}

} // namespace Koboru
