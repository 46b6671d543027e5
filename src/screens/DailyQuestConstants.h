#pragma once

#include "engine/base/Color.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <array>

// The daily quests screen's fixed numbers and names: layout in design units (positions inside the background,
// a row or a cell are from its bottom-left corner), timing in seconds, the frames and text keys it uses.
namespace daily_quest {

constexpr const char* kFont = "fonts/default.ttf";
inline constexpr engine::Color3B kTextColor{124, 115, 127};
constexpr const char* kAmountPrefix = "x";

// ---- Drawing order ----
constexpr int kMaskZ = 0;
constexpr int kBackgroundZ = 0;
constexpr int kTabZ = 1;
constexpr int kDialogZ = 2;
constexpr int kAmountZ = 1;
constexpr int kCheckMarkZ = 1;
constexpr int kStampedCellZ = 1;

constexpr const char* kBackgroundFrame = "daily-quest-bg.png";
inline constexpr engine::Vec2 kBackgroundPosition{320, 180};

// ---- Tabs; the names are also the tab identifiers, in content-node order ----
struct Tab {
    const char* name; // also its title's text key
    const char* inactiveFrame;
    const char* activeFrame;
    engine::Vec2 position;
};
constexpr int kQuestTab = 0;
constexpr int kCheckInTab = 1;
constexpr int kTimeBonusTab = 2;
inline constexpr std::array<Tab, 3> kTabs{{
    {"daily_quest", "daily-quest-02.png", "daily-quest-01.png", {10, 260}},
    {"daily_bonus", "daily-quest-04.png", "daily-quest-03.png", {10, 205}},
    {"time_bonus", "daily-quest-06.png", "daily-quest-05.png", {10, 150}},
}};
constexpr float kTabTitleSize = 15.0f;
inline constexpr engine::Vec2 kTabTitlePosition{17.5f, 7}; // the title's lower-left corner

// ---- Quest list ----
inline constexpr engine::Vec2 kListPosition{120, 15};
inline constexpr engine::Size kListSize{381, 275};
inline constexpr engine::Size kListInnerSize{361, 490};
constexpr float kRowLeft = 10.0f;
constexpr float kRowTop = 415.0f; // row 0's bottom
constexpr float kRowPitch = 83.0f;
constexpr const char* kRowPrefix = "quest-";
constexpr const char* kRowFrame = "daliy-quest_daily-task.png";
constexpr const char* kQuestInfoPrefix = "daily_quest_info_";
constexpr const char* kProgressFormat = " (%d/%d)";
constexpr float kQuestInfoSize = 15.0f;
inline constexpr engine::Vec2 kQuestInfoPosition{12, 49};
constexpr const char* kCollectFrame = "daliy-quest_daily-task-check-in.png";
constexpr const char* kCollectName = "get_button";
constexpr const char* kCollectKey = "time_bonus_receive_button";
constexpr float kCollectTitleSize = 13.0f;
inline constexpr engine::Vec2 kCollectPosition{268, 37.5f};
constexpr const char* kCheckMarkFrame = "confirm.png";
constexpr const char* kCheckMarkName = "get_picture";
inline constexpr engine::Vec2 kButtonCheckMarkPosition{27.5f, 27.5f};
constexpr float kRowPictureBox = 25.0f;
inline constexpr engine::Vec2 kRowPicturePosition{32.5f, 21.5f};
constexpr float kRowAmountSize = 13.0f;
inline constexpr engine::Vec2 kRowAmountPosition{50, 21.75f};

// ---- Check-in calendar: day d = kColumns * row + column + 1 ----
constexpr int kColumns = 5;
constexpr int kRows = 3;
constexpr const char* kCellPrefix = "day-";
constexpr const char* kCellFrame = "daily-quest-daily-check-in.png";
constexpr float kCellLeft = 134.0f;
constexpr float kCellPitchX = 66.0f;
constexpr float kCellTop = 211.5f; // row 0's bottom
constexpr float kCellPitchY = 99.0f;
// Before a check-in day's number; a text-table entry where the language spaces them apart.
constexpr const char* kDayPrefixKey = "check_in_day";
constexpr const char* kDayPrefix = "Day";
constexpr float kCellTextSize = 11.0f;
inline constexpr engine::Vec2 kDayLabelPosition{30, 78};
inline constexpr engine::Vec2 kCellAmountPosition{30, 5};
constexpr float kCellPictureBox = 25.0f;
inline constexpr engine::Vec2 kCellPicturePosition{30, 47.5f};
inline constexpr engine::Vec2 kCellCheckMarkPosition{30, 38.5f};

// ---- Timed bonus ----
constexpr const char* kReceiveFrame = "daily-quest-login-receive.png";
constexpr float kReceiveTitleSize = 17.5f;
inline constexpr engine::Vec2 kReceivePosition{262.5f, 55};
constexpr float kCountdownSize = 15.0f;
inline constexpr engine::Vec2 kCountdownPosition{302.5f, 121.5f};
constexpr const char* kUnknownTime = "??:??";
constexpr const char* kCountdownFormat = "%02d:%02d";
constexpr const char* kBonusPictureName = "picture";
constexpr float kBonusPictureBox = 100.0f;
inline constexpr engine::Vec2 kBonusPicturePosition{302.5f, 226};
constexpr const char* kBonusAmountName = "amount_label";
constexpr float kBonusAmountSize = 15.0f;
inline constexpr engine::Vec2 kBonusAmountPosition{302.5f, 147.5f};
constexpr const char* kSpeedUpKey = "time_bonus_receive_speed";
constexpr const char* kNotYetKey = "time_bonus_receive_fail";
constexpr int kSpeedUpSeconds = 600;
constexpr float kCountdownInterval = 1.0f;
constexpr const char* kCountdownSchedule = "daily_quest.countdown";

// ---- The check mark's stamp ----
constexpr float kStampScale = 2.0f;
constexpr float kStampSeconds = 0.5f;

} // namespace daily_quest
