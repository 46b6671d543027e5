// The home room's energy bar, which regenerates on the network clock and pays for rocket trips, the coin bar,
// and the rewarded videos behind both plus buttons.

#include "screens/Room.h"

#include "data/LanguageHelper.h"
#include "engine/base/Log.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "record/GameRecord.h"
#include "record/RecordBatch.h"
#include "record/User.h"
#include "services/ADHander.h"
#include "ui/Dialog.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace Koboru {

using namespace room_layout;
using namespace room_energy;

namespace {

// An empty sprite at `position` holding the bar's picture and its plus button.
engine::Sprite* makeBar(const engine::Vec2& position, const char* picture, engine::ui::Button*& plus) {
    engine::Sprite* bar = engine::Sprite::create();
    bar->setAnchorPoint(engine::Vec2::ZERO);
    bar->setPosition(position);
    if (engine::Sprite* back = engine::Sprite::createWithSpriteFrameName(picture)) {
        back->setAnchorPoint(engine::Vec2::ZERO);
        back->setPosition(engine::Vec2::ZERO);
        bar->addChild(back, kBarZ);
    }
    plus = engine::ui::Button::create(kPlusImage, "", {}, engine::ui::TextureResType::PLIST);
    plus->setAnchorPoint(engine::Vec2::ZERO);
    plus->setPosition(kPlusPosition);
    bar->addChild(plus, kPlusZ);
    return bar;
}

engine::Label* makeLabel(float fontSize) {
    engine::Label* label = engine::Label::createWithTTF("", kFont, fontSize);
    label->setColor(kTextColor);
    return label;
}

// The coin offer's text: its integer placeholder "%d" replaced by the amount ("%%" is a percent sign). The
// text is content, so it never reaches printf: any other directive shows as written.
std::string formatAmount(const std::string& format, int amount) {
    std::string text;
    bool placed = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == '%') {
                text += '%';
                ++i;
                continue;
            }
            if (format[i + 1] == 'd' && !placed) {
                text += std::to_string(amount);
                placed = true;
                ++i;
                continue;
            }
        }
        text += format[i];
    }
    return text;
}

int clampToInt(int64_t value) {
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Plays the placement on the yes button; with no video ready the button stays disabled and says it is loading.
void offerVideo(Dialog* dialog, const char* placement) {
    dialog->setYesButtonCallBack([placement](Dialog*) { ADHander::getInstance().FireRewardAD(placement); });
    if (!ADHander::getInstance().CheckRewardADReady(placement)) {
        dialog->setYesButtonEnable(false);
        dialog->setYesString(LanguageHelper::getString(kLoadingVideoKey));
    }
}

} // namespace

void Room::AddEnergeIcon() {
    engine::Sprite* bar = makeBar(kEnergyBarPosition, kEnergyBarImage, _energyPlus);
    _energyPlus->addClickEventListener([this](engine::Ref*) { OnEnergyPlus(); });
    engine::Node* cells = engine::Node::create();
    bar->addChild(cells, kBarZ);
    for (int i = 0; i < kMaxBattery; ++i) {
        engine::Sprite* cell = engine::Sprite::createWithSpriteFrameName(kCellImage);
        cell = cell ? cell : engine::Sprite::create();
        cell->setAnchorPoint(engine::Vec2::ZERO);
        cell->setPosition(kCellLeftX + kCellPitch * static_cast<float>(i), kCellY);
        cells->addChild(cell);
        _batteryCells[i] = cell;
    }
    _uiNode->addChild(bar);

    _batteryLabel = makeLabel(kTimerFontSize);
    _batteryLabel->setAnchorPoint(engine::Vec2::ZERO);
    _batteryLabel->setPosition(kTimerPosition);
    _uiNode->addChild(_batteryLabel);

    UpdateBattery();
    schedule([this](float dt) { UpdateBatteryLabel(dt); }, kLabelSeconds, kLabelKey);
}

void Room::UpdateBattery() {
    const int now = GetNetworkTime();
    const int64_t elapsed = int64_t{now} - *_batteryTime;
    // Without a time nothing regenerates, even from a damaged save whose last time is below 0.
    if (now > 0 && elapsed >= kCellSeconds) {
        const int64_t cells = elapsed / kCellSeconds;
        *_batteryTime = clampToInt(*_batteryTime + cells * kCellSeconds);
        *_battery = static_cast<int>(std::min<int64_t>(int64_t{*_battery} + cells, kMaxBattery));
        GameRecord::getInstance().SaveMiscRecord();
    }
    for (int i = 0; i < kMaxBattery; ++i) {
        _batteryCells[i]->setVisible(i < *_battery);
    }
}

void Room::UpdateBatteryLabel(float) {
    const int now = GetNetworkTime();
    const int64_t left = int64_t{*_batteryTime} - now + kCellSeconds;
    if (*_battery >= kMaxBattery) {
        _batteryLabel->setString("");
    } else if (now <= 0) {
        _batteryLabel->setString(kNoTimeLabel);
    } else {
        char text[48];
        std::snprintf(text, sizeof text, kLabelFormat, static_cast<long long>(left / 60),
                      static_cast<long long>(left % 60));
        _batteryLabel->setString(text);
    }
    if (left <= 0) {
        UpdateBattery();
    }
}

void Room::AddMoneyIcon() {
    engine::Sprite* bar = makeBar(kMoneyBarPosition, kMoneyBarImage, _moneyPlus);
    _moneyPlus->addClickEventListener([this](engine::Ref*) { OnMoneyPlus(); });
    _moneyLabel = makeLabel(kMoneyFontSize);
    _moneyLabel->setAnchorPoint(kMoneyAnchor);
    _moneyLabel->setPosition(kMoneyPosition);
    bar->addChild(_moneyLabel, kPlusZ);
    _uiNode->addChild(bar);
    UpdateMoney();
}

void Room::UpdateMoney() {
    _moneyLabel->setString(std::to_string(GameRecord::getInstance().money));
}

void Room::StartRocketTrip() {
    const int now = GetNetworkTime();
    if (now <= 0) {
        // Free without a clock: the wait for the next cell could not be restarted.
        ShowTalk(this, kNoTimeTalk, kNoTimeStep, kScreenZ);
        return;
    }
    GameRecord& record = GameRecord::getInstance();
    RecordBatch batch;
    *_battery = std::max(*_battery - 1, 0);
    *_batteryTime = now;
    record.UpdateDailyQuest(kTripDailyQuest, 1);
    record.SaveMiscRecord();
    record.SaveTimeRecord();
    if (!batch.commit()) {
        engine::logAt(engine::LogLevel::Warning, "room: the trip's energy could not be saved");
    }
    UpdateBattery();
}

void Room::OnEnergyPlus() {
    if (*_battery >= kMaxBattery) {
        ShowTalk(this, kFullBatteryTalk, kFullBatteryStep, kScreenZ);
        return;
    }
    ADHander& ads = ADHander::getInstance();
    // The reward is the record's even when the room has gone by the time the video ends.
    ads.SetRewardCallbackFunction([self = _self](engine::Ref*) {
        GameRecord& record = GameRecord::getInstance();
        record.battery = record.battery < kMaxBattery - 1 ? record.battery + 1 : kMaxBattery;
        if (Room* room = *self) {
            room->UpdateBattery();
        }
        record.SaveMiscRecord();
    });
    ads.SetCancelCallbackFunction({});

    Dialog* dialog = Dialog::create();
    dialog->setInfo(LanguageHelper::getString(kEnergyPlusKey));
    offerVideo(dialog, ADHander::kEnergy);
    addChild(dialog, kScreenZ);
}

void Room::OnMoneyPlus() {
    const int amount = GameRecord::getInstance().GetVideoMoney();
    ADHander& ads = ADHander::getInstance();
    ads.SetRewardCallbackFunction([self = _self, amount](engine::Ref*) {
        GameRecord& record = GameRecord::getInstance();
        // The coins and the coin quest's credit land together.
        RecordBatch batch;
        User::getInstance().addMoney(amount);
        if (Room* room = *self) {
            room->UpdateMoney();
        }
        record.AddVideoMoneyCount();
        record.SaveMiscRecord();
        record.SaveTimeRecord();
    });
    ads.SetCancelCallbackFunction({});

    Dialog* dialog = Dialog::create();
    if (amount != 0) {
        dialog->setInfo(formatAmount(LanguageHelper::getString(kMoneyPlusKey), amount));
        offerVideo(dialog, ADHander::kMoney);
    } else {
        dialog->setInfo(LanguageHelper::getString(kNoMoneyVideoKey));
    }
    addChild(dialog, kScreenZ);
}

} // namespace Koboru
