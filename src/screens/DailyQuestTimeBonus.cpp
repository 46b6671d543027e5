#include "screens/DailyQuest.h"

#include "data/LanguageHelper.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "record/Counter.h"
#include "record/GameRecord.h"
#include "record/RecordBatch.h"
#include "record/TimeStamp.h"
#include "record/TimedRewards.h"
#include "record/User.h"
#include "screens/DailyQuestConstants.h"
#include "screens/DailyQuestParts.h"
#include "ui/Dialog.h"

#include <cstdio>

namespace Koboru {

using namespace daily_quest;

void DailyQuest::AddTimeBonusContent() {
    engine::Sprite* content = _contents[kTimeBonusTab];
    _timeBonusButton = engine::ui::Button::create(kReceiveFrame, kReceiveFrame, {}, engine::ui::TextureResType::PLIST);
    _timeBonusButton->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    _timeBonusButton->setPosition(kReceivePosition);
    _timeBonusButton->setTitleFontName(kFont);
    _timeBonusButton->setTitleFontSize(kReceiveTitleSize);
    _timeBonusButton->setTitleText(LanguageHelper::getString(kCollectKey));
    _timeBonusButton->addClickEventListener([this](engine::Ref*) { CollectTimeBonus(); });
    content->addChild(_timeBonusButton);

    _countdown = makeLabel("", kCountdownSize, engine::Vec2::ANCHOR_MIDDLE, kCountdownPosition, kTextColor);
    content->addChild(_countdown);

    engine::Sprite* picture = engine::Sprite::create();
    picture->setName(kBonusPictureName);
    picture->setPosition(kBonusPicturePosition);
    content->addChild(picture);

    engine::Label* amount =
        makeLabel("", kBonusAmountSize, engine::Vec2::ANCHOR_MIDDLE, kBonusAmountPosition, kTextColor);
    amount->setName(kBonusAmountName);
    content->addChild(amount);
    UpdateTimeBonusPicture();
}

void DailyQuest::UpdateTimeBonus(float) {
    if (!_countdown) {
        return;
    }
    const int now = TimeStamp::getInstance().Get();
    // Without a clock time nothing is due, whatever the record's end says.
    if (now == 0) {
        _countdown->setString(kUnknownTime);
        return;
    }
    const int64_t left = int64_t{_record.timeBonusEnd} - now;
    if (left < 1) {
        _countdown->setString("");
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, kCountdownFormat, static_cast<int>(left / 60), static_cast<int>(left % 60));
    _countdown->setString(text);
}

void DailyQuest::UpdateTimeBonusPicture() {
    engine::Sprite* content = _contents[kTimeBonusTab];
    if (auto* picture = content->getChildByName<engine::Sprite*>(kBonusPictureName)) {
        showItemPicture(picture, _record.timeBonusReward, kBonusPictureBox, PictureFit::Cover);
    }
    if (auto* amount = content->getChildByName<engine::Label*>(kBonusAmountName)) {
        amount->setString(kAmountPrefix + std::to_string(_record.timeBonusRewardAmount));
    }
}

void DailyQuest::SetNewTimeBonus() {
    _record.SetNewTimeBonus();
}

void DailyQuest::CollectTimeBonus() {
    const int now = TimeStamp::getInstance().Get();
    // Without a clock time (0) the bonus is never due: a record whose end is 0 would otherwise pay at once.
    if (now == 0 || now < _record.timeBonusEnd) {
        if (_record.GetUsableItemCount(timed_rewards::kSpeedUpItemId) >= 1) {
            openDialog(kSpeedUpKey, true);
        } else {
            openDialog(kNotYetKey, false);
        }
        return;
    }
    timed_rewards::PayReward({_record.timeBonusReward, _record.timeBonusRewardAmount});
    SetNewTimeBonus();
    SavePayment();
    UpdateTimeBonusPicture();
    UpdateTimeBonus(0.0f);
}

void DailyQuest::openDialog(const std::string& textKey, bool speedUp) {
    if (getDialog()) {
        return; // its mask takes every touch; a second one would only stack
    }
    Dialog* dialog = Dialog::create();
    dialog->setInfo(LanguageHelper::getString(textKey));
    if (speedUp) {
        dialog->setYesButtonCallBack([this](Dialog*) { SpeedUpTimeBonus(); });
    }
    _dialog = dialog;
    addChild(dialog, kDialogZ);
}

void DailyQuest::SpeedUpTimeBonus() {
    // The hourglass may have gone since the dialog opened; a speed-up is never given without taking one.
    if (!User::getInstance().getBag().removeItem(timed_rewards::kSpeedUpItemId, 1)) {
        return;
    }
    _record.timeBonusEnd = clampToInt(int64_t{_record.timeBonusEnd} - kSpeedUpSeconds);
    _record.timeBonusCarry = clampToInt(int64_t{_record.timeBonusCarry} + kSpeedUpSeconds);
    // The spent hourglass and the nearer end are stored together: a later save of the bag alone would otherwise
    // keep the hourglass spent and lose what it bought.
    RecordBatch batch;
    _record.SaveBag();
    _record.SaveTimeRecord();
    batch.commit();
    UpdateTimeBonus(0.0f);
}

} // namespace Koboru
