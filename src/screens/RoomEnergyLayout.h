#pragma once

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"

// Layout, timings and names of the home room's energy bar, coin bar and photo (design units, origin
// bottom-left; seconds).
namespace Koboru::room_energy {

// Energy ("battery") cells: one regenerates every kCellSeconds of network time, up to kMaxBattery.
constexpr int kCellSeconds = 600;
constexpr int kMaxBattery = 5;
constexpr float kLabelSeconds = 1.0f;
constexpr const char* kLabelKey = "room.battery_label";
constexpr const char* kNoTimeLabel = "??:??";
constexpr const char* kLabelFormat = "%02lld:%02lld";

constexpr const char* kFont = "fonts/default.ttf";
inline constexpr engine::Color3B kTextColor{124, 115, 127};
// Inside each bar container.
constexpr int kBarZ = 0;
constexpr int kPlusZ = 1;
constexpr const char* kPlusImage = "plus.png";
inline constexpr engine::Vec2 kPlusPosition{96, 2.5f};

inline constexpr engine::Vec2 kEnergyBarPosition{7.5f, 320};
constexpr const char* kEnergyBarImage = "energy-bar.png";
constexpr const char* kCellImage = "energy.png";
constexpr float kCellLeftX = 19.5f;
constexpr float kCellPitch = 15.5f;
constexpr float kCellY = 7.5f;
constexpr float kTimerFontSize = 10.0f;
inline constexpr engine::Vec2 kTimerPosition{58, 346.5f};

inline constexpr engine::Vec2 kMoneyBarPosition{133.5f, 320};
constexpr const char* kMoneyBarImage = "money-bar.png";
constexpr float kMoneyFontSize = 14.0f;
inline constexpr engine::Vec2 kMoneyPosition{94.5f, 22};
inline constexpr engine::Vec2 kMoneyAnchor{1, 1};

constexpr const char* kEnergyPlusKey = "energy_plus";
constexpr const char* kMoneyPlusKey = "money_plus";
constexpr const char* kNoMoneyVideoKey = "money_plus_no_video";
constexpr const char* kLoadingVideoKey = "loading_video";
// The talk of the energy plus button at a full battery, and that of a trip without network time.
constexpr const char* kFullBatteryTalk = "main";
constexpr const char* kFullBatteryStep = "2";
constexpr const char* kNoTimeTalk = "default";
constexpr const char* kNoTimeStep = "4";
// The daily quest a rocket trip credits.
constexpr int kTripDailyQuest = 2;

} // namespace Koboru::room_energy

namespace Koboru::room_photo {

// The photo is the room layer without its UI, at the design size.
constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr const char* kFile = "Image_Save.png";
constexpr const char* kFrameFile = "images/picture/photo-frame.png";
inline constexpr engine::Vec2 kCentre{320, 180};
// The photo shrinks to this in this many seconds before the book opens.
constexpr float kShrinkScale = 0.5f;
constexpr float kShrinkSeconds = 1.0f;

constexpr const char* kBookImage = "photo-book.png";
constexpr int kMaskZ = -1;
constexpr int kPhotoZ = 0;
constexpr int kBookZ = 1;
inline constexpr engine::Vec2 kPhotoPosition{157, 110};
constexpr float kPhotoScale = 0.5625f;
constexpr const char* kShareImage = "share-facebook.png";
inline constexpr engine::Vec2 kSharePosition{275, 48.5f};
constexpr const char* kShareKey = "share";
constexpr const char* kShareFont = "fonts/default.ttf";
constexpr float kShareFontSize = 17.5f;
inline constexpr engine::Vec2 kShareTitlePosition{56.5f, 20};

// Tags of the room's children, so a screen or a test can find them.
constexpr int kShrinkingPhotoTag = 4601;
constexpr int kBookTag = 4602;

} // namespace Koboru::room_photo
