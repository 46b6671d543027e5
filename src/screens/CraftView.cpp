/*
 * Shows a full-screen offer of craftable items and turns a confirmed choice into a paid, saved
 * item. `create` builds the buttons and an empty content node; cells appear once `SetCraftID` has
 * stored the id and called `AddContent`. A tap on a cell goes through `openCraftDialog` to
 * `craft`, which pays, saves and then marks that cell. The seed and the owned items live outside
 * the view, in the level scene and the record, so the offer is worked out from them each time it
 * is laid out.
 */
#include "screens/CraftView.h"

#include "data/ItemHelper.h"
#include "data/LanguageHelper.h"
#include "data/Util.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Button.h"
#include "level/GameScene.h"
#include "record/GameRecord.h"
#include "record/RecordBatch.h"
#include "record/User.h"
#include "screens/BagView.h"
#include "screens/ShopConstants.h"
#include "screens/ShopOffer.h"
#include "story/TalkScene.h"
#include "ui/CraftViewDialog.h"

namespace Koboru {

using namespace shop_view;

CraftView* CraftView::create() {
    auto* view = new CraftView();
    view->init();
    view->autorelease();
    return view;
}

bool CraftView::init() {
    if (!Layer::init()) {
        return false;
    }
    if (engine::Sprite* background = engine::Sprite::createWithSpriteFrameName(kWorkshopBackground)) {
        background->setPosition(kScreenCentre);
        addChild(background, kBackgroundZ);
    }
    // Claims each touch that reaches the layer, so the level underneath does not react while the
    // workshop is open.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    _content = engine::Node::create();
    addChild(_content);
    addRefreshIcon();
    addBagIcon();
    addLeaveIcon();
    return true;
}

void CraftView::addRefreshIcon() {
    _refreshButton = shop_offer::MakeTopButton(kRefreshFrame, kRefreshX, [this] {
        // The outer lambda runs on the tap, the inner one is handed on as the reward. The seed has
        // to change before `RefreshItem`, because `GetItemList` reads it from the scene while the
        // cells are rebuilt.
        shop_offer::OpenRefreshDialog(this, _alive, [this] {
            GameScene::getInstance()->setSeed(engine::Random::shared().next());
            RefreshItem();
        });
    });
    addChild(_refreshButton);
}

void CraftView::addBagIcon() {
    // Over the workshop itself: under it (in its parent) the bag would be hidden by the workshop's background
    // and out of reach of every touch, which the workshop swallows.
    _bagButton = shop_offer::MakeTopButton(kBagFrame, kMiddleButtonX, [this] {
        BagView* bag = BagView::create();
        bag->setItemEditor(nullptr);
        addChild(bag, kSubScreenZ);
    });
    addChild(_bagButton);
}

void CraftView::addLeaveIcon() {
    _leaveButton = shop_offer::MakeTopButton(kLeaveFrame, kLeaveX, [this] { Finish(); });
    addChild(_leaveButton);
}

void CraftView::SetCraftID(const std::string& id) {
    _craftId = id;
    AddContent();
}

// Filters the catalogue list down to ids with a bag count of zero, then lets the seed choose among
// them. A craft shortens the candidate list, so the same seed may give another offer the next time
// this is called; the cells already on screen are left alone.
std::vector<int> CraftView::GetItemList() const {
    const GameRecord& record = GameRecord::getInstance();
    std::vector<int> candidates;
    for (int id : ItemHelper::getitemList(_craftId)) {
        if (record.GetItemCount(id) == 0) {
            candidates.push_back(id);
        }
    }
    return shop_offer::DrawCraftOffer(candidates, GameScene::getInstance()->getSeed());
}

// Only appends cells, so the content node must be empty beforehand; `RefreshItem` clears it first
// for that reason. The index in the offer decides the cell's place, and an empty offer adds
// nothing.
void CraftView::AddContent() {
    const std::vector<int> offer = GetItemList();
    for (size_t k = 0; k < offer.size(); ++k) {
        _content->addChild(getComp(offer[k], shop_offer::CellPosition(static_cast<int>(k))), kCellZ);
    }
}

void CraftView::RefreshItem() {
    _content->removeAllChildren();
    AddContent();
}

engine::Node* CraftView::getComp(int itemId, const engine::Vec2& position) {
    const ItemSetting item = ItemHelper::getItemSetting(std::to_string(itemId));
    engine::ui::Button* cell = shop_offer::MakeCell(item, item.name, position);
    // The tag is read at the moment of the tap, not when the cell is built, because `craft` sets
    // it later on the same cell. A taken cell stays in place but no longer opens a dialog.
    cell->addClickEventListener([this, cell, itemId](engine::Ref*) {
        if (cell->getTag() != kCellTaken) {
            openCraftDialog(cell, itemId);
        }
    });
    return cell;
}

void CraftView::openCraftDialog(engine::ui::Button* cell, int itemId) {
    const ItemSetting item = ItemHelper::getItemSetting(std::to_string(itemId));
    CraftViewDialog* dialog = CraftViewDialog::create();
    dialog->setTitleAndDesc(item.name, Util::GetConditionString(item.material, kCostSeparator, false));
    // Without a picture name the dialog keeps the frame it was created with.
    if (!item.picture.empty()) {
        dialog->setFrameName(item.picture);
    }
    dialog->setYesString(LanguageHelper::getString(kCraftKey));
    dialog->setNoString(LanguageHelper::getString(kCancelKey));
    // The cell is a child of the content node, which a refresh empties; hold it until the answer.
    const engine::RefPtr<engine::ui::Button> held(cell);
    dialog->setYesButtonCallBack([this, held, itemId](Dialog*) { craft(held.get(), itemId); });
    _craftDialog = dialog;
    addChild(dialog, kPopupZ);
}

// Runs from the dialog's yes button. The cost is checked here, not when the dialog opens, so it is
// judged by what the player holds at the moment of paying.
void CraftView::craft(engine::ui::Button* cell, int itemId) {
    const ItemSetting item = ItemHelper::getItemSetting(std::to_string(itemId));
    // The empty condition holds, so an entry without a cost would be crafted for nothing.
    if (item.material.empty() || !Util::CheckCondition(item.material)) {
        shop_offer::OpenCannotBuyDialog(this);
        return;
    }
    // Payment and item are both changed in memory before anything is saved, so the batch below
    // stores the two sides of the trade together.
    Util::PayCondition(item.material);
    User::getInstance().addItem(itemId, 1);
    GameRecord& record = GameRecord::getInstance();
    {
        // The cost's coins live in "misc": saved with the bag so a quit cannot hand them back.
        RecordBatch batch;
        record.SaveBag();
        record.SaveSystemItem();
        record.SaveMiscRecord();
        // A failed commit is only logged: the record in memory already holds the paid cost and the
        // new item, so the cell is still marked below.
        if (!batch.commit()) {
            engine::logAt(engine::LogLevel::Warning, "workshop: the craft of %d was not stored", itemId);
        }
    }
    shop_offer::addSoldOutLabel(shop_offer::TagPlateOf(cell));
    cell->setTag(kCellTaken);

    // The talk opens while the system item named by key, dash and step has a count of zero. This
    // method only reads that count.
    if (record.GetSystemItemCount(std::string(kTutorialKey) + "-" + kTutorialStep) == 0) {
        TalkScene* talk = TalkScene::create();
        talk->setStoryKey(kTutorialStory, kTutorialKey, kTutorialStep);
        talk->Show();
        addChild(talk, kPopupZ);
    }
}

CraftViewDialog* CraftView::getCraftDialog() const {
    // The reference outlives the dialog's closing, so a closed dialog is reported as null.
    return _craftDialog && !_craftDialog->isClosed() ? _craftDialog.get() : nullptr;
}

void CraftView::Finish() {
    if (_finished) {
        return;
    }
    // Set before the callback runs, so a callback that calls `Finish` again returns at once.
    // Dropping `_alive` here makes a late reward see the view as gone even if something still
    // holds a reference to it.
    _finished = true;
    _alive.reset();
    // Keeps the view alive to the end of this method, since the callback or the removal may
    // release the last other reference.
    const engine::RefPtr<CraftView> self(this);
    // The level's coin counter shows what the cost left in the wallet.
    GameScene::getInstance()->UpdateMoneyFromGameRecord();
    if (_finishCallBack) {
        // Calls a copy, so the callback may replace the stored one without destroying the function
        // that is running.
        const CallBack finish = _finishCallBack;
        finish(this);
    }
    removeFromParent();
}

} // namespace Koboru
