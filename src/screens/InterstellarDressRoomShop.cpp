// The mall's item dialog (try on, buy) and its coins-for-a-video offer.
#include "screens/InterstellarDressRoom.h"

#include "data/ItemHelper.h"
#include "data/LanguageHelper.h"
#include "data/Util.h"
#include "engine/ui/Button.h"
#include "level/SkeletonOperation.h"
#include "record/GameRecord.h"
#include "record/RecordBatch.h"
#include "record/User.h"
#include "screens/DressRoomConstants.h"
#include "services/ADHander.h"
#include "ui/Dialog.h"
#include "ui/DressViewDialog.h"

#include <string>

namespace Koboru {

// The counted reference keeps the pointer usable for getDialog even after the dialog has left the
// tree. Opening another dialog replaces it, so only the newest one is tracked.
void InterstellarDressRoom::ShowDialog(Dialog* dialog) {
    _dialog = dialog;
    addChild(dialog, dress_room::kDialogZ);
}

// A closed dialog is still held by _dialog, so isClosed decides; callers get null both before the
// first dialog and after the last one closed.
Dialog* InterstellarDressRoom::getDialog() const {
    return _dialog && !_dialog->isClosed() ? _dialog.get() : nullptr;
}

void InterstellarDressRoom::ShowDressViewDialog(engine::Node* cell) {
    using namespace dress_room;
    const int itemId = cell->getTag();
    const ItemSetting item = ItemHelper::getItemSetting(std::to_string(itemId));
    // Pieces from a planet that is still out of reach stop here, so they get neither a try nor a
    // buy button.
    if (!Util::CheckPlanetCanTrip(item.region)) {
        Dialog* dialog = Dialog::create();
        // The region id doubles as the language key of the planet's name, which is set between the
        // two fixed halves of the sentence.
        dialog->setInfo(LanguageHelper::getString(kImportKey1) + LanguageHelper::getString(item.region) +
                        LanguageHelper::getString(kImportKey2));
        ShowDialog(dialog);
        return;
    }
    DressViewDialog* dialog = DressViewDialog::create();
    dialog->setFrameName(item.picture);
    dialog->setTitleAndDesc(item.name, Util::GetConditionString(item.material_mall, kCostSeparator, false));
    // Both callbacks capture the item id by value, not the cell, so they do not depend on the cell
    // once the dialog is open.
    dialog->setTryButtonCallBack([this, itemId](Dialog*) { TryOn(itemId); });
    dialog->setYesButtonCallBack([this, itemId](Dialog*) { Buy(itemId); });
    ShowDialog(dialog);
}

// A piece can have a cell in a planet tab and another in the top tab, and the two must show the
// same state. getTopCell gives null for a piece that is not featured, and that null is passed on
// to UpdateClickStatus.
void InterstellarDressRoom::MarkBoth(int itemId, bool worn) {
    UpdateClickStatus(getCell(itemId), worn);
    UpdateClickStatus(getTopCell(itemId), worn);
}

void InterstellarDressRoom::TryOn(int itemId) {
    SkeletonOperation::getInstance().SetItemID(_skeleton, itemId);
    const int typeCode = ItemHelper::getItemSetting(std::to_string(itemId)).item_type;
    // PlaceOf picks the trial field that matches the item type, or null when none does, in which
    // case no mark changes. The old id must be unmarked before it is overwritten: with hat 12 on
    // trial, trying hat 15 clears the marks of 12, stores 15 and marks 15. Trying 15 again clears
    // and sets the same mark, so it stays worn.
    if (int* tried = PlaceOf(_trialHat, _trialNeck, _trialFoot, typeCode)) {
        MarkBoth(*tried, false);
        *tried = itemId;
        MarkBoth(itemId, true);
    }
}

void InterstellarDressRoom::Buy(int itemId) {
    using namespace dress_room;
    const ItemSetting item = ItemHelper::getItemSetting(std::to_string(itemId));
    // The empty cost would hold for anyone: a piece the catalogue gives no mall price is not for sale.
    if (item.material_mall.empty() || !Util::CheckCondition(item.material_mall)) {
        Dialog* dialog = Dialog::create();
        dialog->setInfo(LanguageHelper::getString(kCannotBuyKey));
        ShowDialog(dialog);
        return;
    }
    GameRecord& record = GameRecord::getInstance();
    {
        // Wallet, bag and the acquisition counter land together.
        RecordBatch batch;
        // Paying and adding come before the three saves, so that the saves write the new state.
        // The braces end the batch before the screen is refreshed.
        Util::PayCondition(item.material_mall);
        User::getInstance().addItem(itemId, 1);
        record.SaveMiscRecord();
        record.SaveBag();
        record.SaveSystemItem();
    }
    RefreshCoinLabel();
    // Either lookup may be null, and a cell may lack the mark, so both are checked before the mark
    // is shown.
    for (engine::ui::Button* cell : {getCell(itemId), getTopCell(itemId)}) {
        if (engine::Node* owned = cell ? cell->getChildByName(kOwnedName) : nullptr) {
            owned->setVisible(true);
        }
    }
}

void InterstellarDressRoom::ShowVideoMoneyDialog() {
    using namespace dress_room;
    GameRecord& record = GameRecord::getInstance();
    // Read once and captured below, so the amount offered in the text is the amount paid. Zero
    // means there is no offer at present.
    const int coins = record.GetVideoMoney();
    ADHander& ads = ADHander::getInstance();
    // The coins are the player's once the video ran, even if the mall has gone meanwhile.
    ads.SetRewardCallbackFunction([self = _self, coins](engine::Ref*) {
        // The callback holds its own copy of the shared pointer, so *self can still be read after
        // the mall is destroyed. Money and count change first and are then saved together; only
        // the label depends on the room.
        GameRecord& save = GameRecord::getInstance();
        User::getInstance().addMoney(coins);
        save.AddVideoMoneyCount();
        save.SaveMiscRecord();
        if (InterstellarDressRoom* room = *self) {
            room->RefreshCoinLabel();
        }
    });
    ads.SetCancelCallbackFunction([](engine::Ref*) {});

    Dialog* dialog = Dialog::create();
    if (coins != 0) {
        // The text is content, never a format of its own: only its number placeholder is filled.
        std::string text = LanguageHelper::getString(kMoneyPlusKey);
        // With 50 coins, a text such as "Get %d coins" becomes "Get 50 coins".
        Util::ReplaceAll(text, "%d", std::to_string(coins));
        dialog->setInfo(text);
        dialog->setYesButtonCallBack([](Dialog*) { ADHander::getInstance().FireRewardAD(ADHander::kMoney); });
        // Readiness is checked once, while the dialog is built; a video that finishes loading
        // later enables the button only when the offer is opened again.
        if (!ads.CheckRewardADReady(ADHander::kMoney)) {
            dialog->setYesButtonEnable(false);
            dialog->setYesString(LanguageHelper::getString(kLoadingVideoKey));
        }
    } else {
        dialog->setInfo(LanguageHelper::getString(kNoVideoMoneyKey));
    }
    ShowDialog(dialog);
}

} // namespace Koboru
