/*
 * Builds the item cells of a bag view and carries a sale from the tap to the saved record. A tap
 * on a cell opens a dialog, and its yes button sells one piece, after which the cell's count and
 * the coin label are refreshed. Only the item id travels along this path; each step looks up the
 * setting and the usable count anew. The id is also the cell's tag, which is how the count label
 * is found again after a sale.
 */
#include "screens/SellView.h"

#include "data/ItemHelper.h"
#include "data/LanguageHelper.h"
#include "engine/base/Log.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "record/GameRecord.h"
#include "record/RecordBatch.h"
#include "record/User.h"
#include "screens/ShopConstants.h"
#include "screens/ShopOffer.h"
#include "ui/BagViewDialog.h"

#include <cstdio>

namespace Koboru {

using namespace shop_view;

namespace {

// getComp gives the label this name and getCountLabel searches for it.
constexpr const char* kCountName = "count";

// Asked twice, to enable the yes button and again at the sale itself, so that both follow one
// rule.
bool sellable(const ItemSetting& item, int usable) {
    const int type = item.item_type;
    return type != item_type::kQuest && !item_type::isClothes(type) && item.value > 0 && usable > 0;
}

} // namespace

SellView* SellView::create() {
    auto* view = new SellView();
    view->init(kSellPanelHeight);
    view->autorelease();
    return view;
}

int SellView::SellPrice(int value) {
    // The cast drops the fraction: at 30 %, a value of 25 gives 7.5 and so 7 coins, and a value of
    // 3 gives 0.9 and so none.
    return static_cast<int>(static_cast<double>(value) * kSellShare);
}

void SellView::SetMoneyLabel(engine::Label* label) {
    _moneyLabel = label;
    // Without a label from outside, LoadMoney replaces the null just stored, so UpdateMoney has a
    // label to fill.
    if (!label) {
        LoadMoney();
    }
    UpdateMoney();
}

void SellView::LoadMoney() {
    _moneyLabel = shop_offer::AddCoinLabel(this, kCoinZ);
}

void SellView::UpdateMoney() {
    shop_offer::ShowMoney(_moneyLabel.get());
}

engine::Node* SellView::getComp(int itemId, int count, const engine::Vec2& position) {
    using namespace bag_panel;
    engine::ui::Button* cell = engine::ui::Button::create();
    cell->setScale9Enabled(true);
    cell->setCapInsets(kCapInsets);
    cell->loadTextureNormal(kCellImage, engine::ui::TextureResType::PLIST);
    cell->setContentSize(kCellSize);
    cell->setAnchorPoint(engine::Vec2::ZERO);
    cell->setPosition(position);
    cell->setTag(itemId);

    const ItemSetting item = ItemHelper::getItemSetting(std::to_string(itemId));
    if (!item.picture.empty()) {
        engine::Sprite* picture = engine::Sprite::create();
        Dialog::showFitted(picture, item.picture, engine::Size{kCellPictureBox, kCellPictureBox});
        picture->setPosition(kCellPicturePosition);
        cell->addChild(picture);
    }
    engine::Label* countLabel = Dialog::makeLabel(kCountPrefix + std::to_string(count), kCountFontSize);
    countLabel->setPosition(kCountPosition);
    countLabel->setName(kCountName);
    cell->addChild(countLabel);

    cell->addClickEventListener([this, itemId](engine::Ref*) { openSellDialog(itemId); });
    return cell;
}

engine::Label* SellView::getCountLabel(int itemId) const {
    // Before the list exists, or for an item without a cell, the result is null and callers must
    // check it.
    engine::Node* cell = _scrollView ? _scrollView->getChildByTag(itemId) : nullptr;
    return cell ? cell->getChildByName<engine::Label*>(kCountName) : nullptr;
}

void SellView::openSellDialog(int itemId) {
    const ItemSetting item = ItemHelper::getItemSetting(std::to_string(itemId));
    char info[512];
    // A very long name is cut to fit the buffer, which may also cut off the price.
    std::snprintf(info, sizeof info, kPriceFormat, item.name.c_str(), SellPrice(item.value));
    BagViewDialog* dialog = BagViewDialog::create();
    dialog->setInfo(info);
    dialog->setInfoScale(kItemInfoScale);
    if (!item.picture.empty()) {
        dialog->setFrameName(item.picture);
    }
    dialog->setYesString(LanguageHelper::getString(kSellKey));
    dialog->setNoString(LanguageHelper::getString(kCancelKey));
    dialog->setYesButtonEnable(sellable(item, User::getInstance().getBag().getUseableItem(itemId)));
    dialog->setYesButtonCallBack([this, itemId](Dialog*) { sell(itemId); });
    _itemDialog = dialog;
    addChild(dialog, bag_panel::kDialogZ);
}

void SellView::sell(int itemId) {
    const ItemSetting item = ItemHelper::getItemSetting(std::to_string(itemId));
    User& user = User::getInstance();
    Bag& bag = user.getBag();
    // The bag refuses a piece that is not usable, so placed pieces stay and nothing is paid for them.
    if (!sellable(item, bag.getUseableItem(itemId)) || bag.removeItem(itemId, 1) == 0) {
        return;
    }
    user.addMoney(SellPrice(item.value));
    GameRecord& record = GameRecord::getInstance();
    RecordBatch batch;
    // The wallet and the bag go into one batch, so that coins and piece are stored together. If
    // the commit fails, the sale still stands in memory and the labels below show it.
    record.SaveMiscRecord();
    record.SaveBag();
    if (!batch.commit()) {
        engine::logAt(engine::LogLevel::Warning, "sell: the sale of %d was not stored", itemId);
    }
    if (engine::Label* count = getCountLabel(itemId)) {
        // Shows usable pieces, not all owned ones: with three usable, a sale leaves 2 on the
        // label.
        count->setString(bag_panel::kCountPrefix + std::to_string(bag.getUseableItem(itemId)));
    }
    UpdateMoney();
}

} // namespace Koboru
