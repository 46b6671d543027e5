#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

// The planet map's fixed numbers and names: layout in design units (origin bottom left), timing in seconds, the
// frames, pictures, sounds, text keys and talks it uses.
namespace planet_map {

// ---- Drawing order of the layer's children ----
constexpr int kUniverseZ = -1;
constexpr int kFlyingRocketZ = 0;
constexpr int kPlanetPictureZ = 1;
constexpr int kSurfaceZ = 10;
constexpr int kExplorationZ = 10;
constexpr int kPointsZ = 11; // the container, the points in it and the characters beside them
constexpr int kLandedRocketZ = 12;
constexpr int kPanelZ = 13;
constexpr int kPopupZ = 14;
constexpr int kTouchBlockZ = 100;
constexpr int kExhaustZ = -1; // under its rocket
constexpr int kLockZ = 1;     // over its point

// ---- Approach ----
constexpr const char* kUniversePicture = "images/planet/universe.png";
inline constexpr engine::Vec2 kScreenCentre{320, 180};
inline constexpr engine::Vec2 kPlanetPicturePosition{320, 150};
constexpr int kPlanetPictureTag = 100;
constexpr const char* kRocketFrame = "map-rocket-rocket.png";
constexpr const char* kExhaustFrame = "map-rocket-fire.png";
inline constexpr engine::Vec2 kExhaustPosition{34, 7};
inline constexpr engine::Vec2 kExhaustFlicker{0, 3};
constexpr float kExhaustFlickerSeconds = 0.1f;
inline constexpr engine::Vec2 kApproachStart{0, 360};
constexpr float kApproachStartRotation = 90.0f;
inline constexpr engine::Vec2 kApproachControl1{220, 330};
inline constexpr engine::Vec2 kApproachControl2{370, 230};
inline constexpr engine::Vec2 kApproachEnd{320, 210};
constexpr float kApproachSeconds = 3.0f;
constexpr float kApproachEndScale = 0.1f;
constexpr float kApproachEndRotation = 190.0f;
constexpr const char* kStartSound = "sounds/rocket-start.wav";

// ---- Landing and departure ----
constexpr const char* kPlatformFrame = "map-rocket-platform.png";
inline constexpr engine::Vec2 kPlatformPosition{320, 137}; // in the surface picture
inline constexpr engine::Vec2 kRocketAbove{320, 460};      // above the screen
inline constexpr engine::Vec2 kRocketLanded{320, 180};
constexpr float kRocketFlightSeconds = 4.0f;
constexpr const char* kLandingSound = "sounds/rocket-landing.wav";
constexpr const char* kFireSound = "sounds/rocket-fire.wav";
constexpr const char* kMusicTweenKey = "music_fadeout";
constexpr float kMusicFadeSeconds = 3.0f;
constexpr float kMusicVolume = 0.5f;
constexpr const char* kLeaveKey = "finish_trip_dialog";

// ---- Exploration label ----
constexpr const char* kFontFile = "fonts/default.ttf";
constexpr float kFontSize = 13.0f;
// The text-table key of the label's first text, and its Chinese text should the table lack it.
constexpr const char* kExplorationInitialKey = "exploration_initial";
constexpr const char* kExplorationInitialText = "探索度0%";
constexpr const char* kExploreKey = "explore";
constexpr const char* kExplorationFormat = "%s%.1f%%";
inline constexpr engine::Vec2 kExplorationPosition{320, 120};

// ---- Quest board ----
constexpr const char* kBoardFrame = "quest-kanban.png";
constexpr const char* kBoardOpenFrame = "quest-kanban-open.png";
constexpr const char* kBoardCloseFrame = "quest-kanban-close.png";
inline constexpr engine::Vec2 kBoardClosed{0, 158.5f}; // anchored at its bottom right: beyond the left edge
inline constexpr engine::Vec2 kBoardOpen{200, 158.5f};
constexpr float kBoardSlideSeconds = 0.3f;
inline constexpr engine::Vec2 kTabPosition{200, 65}; // in the board
inline constexpr engine::Vec2 kHintListPosition{10, 9};
inline constexpr engine::Size kHintListSize{196, 108};
constexpr float kHintWidth = 176.0f;
constexpr int kHintGap = 8;
// A list taller than this scrolls from the window's bottom; a shorter one hangs from the window's top edge.
constexpr int kHintListMaxFixedHeight = 107;
constexpr float kHintListScrollingY = 11.0f;
constexpr float kHintListTop = 119.0f;

// ---- Buttons at the top right ----
constexpr const char* kBagFrame = "bag.png";
inline constexpr engine::Vec2 kBagPosition{585, 350};
constexpr const char* kFoodFrame = "food-kitty.png";
inline constexpr engine::Vec2 kFoodPosition{630, 350};
inline constexpr engine::Vec2 kTopRightAnchor{1, 1};

// ---- Cans and their refill ----
constexpr int kFullCans = 6;
constexpr const char* kRefillInfoKey = "food_kitty_info";
constexpr const char* kWatchVideoKey = "watch_video";
constexpr const char* kCancelKey = "cancel";
constexpr const char* kLoadingVideoKey = "loading_video";

// ---- Level points ----
constexpr const char* kMapFolder = "level/mirrowen/";
constexpr const char* kMapExtension = ".tmx";
constexpr const char* kNormalType = "normal";
constexpr const char* kShopType = "shop";
constexpr const char* kCraftType = "craft";
constexpr const char* kNormalFrame = "map-point2-normal.png";
constexpr const char* kMissionFrame = "map-point2-mission.png";
constexpr const char* kShopFrame = "map-point-shop.png";
constexpr const char* kCraftFrame = "map-point-clothes.png";
constexpr const char* kGrayFrame = "map-point2-gray.png";
constexpr const char* kLockName = "lock";
constexpr const char* kLockFramePrefix = "lock_";
constexpr const char* kLockFrameFormat = "%s%02d.png";
constexpr int kLockFrameCount = 11; // lock_00.png ... lock_10.png
constexpr float kLockFrameSeconds = 0.1f;
inline constexpr engine::Vec2 kLockPosition{-6, 0};
inline constexpr engine::Vec2 kPointBob{0, 3};
constexpr float kPointBobSeconds = 0.5f;
constexpr float kFirstPointSeconds = 0.5f;
constexpr float kPointIntervalSeconds = 0.1f;
constexpr float kUnlockWaitSeconds = 0.5f;
constexpr float kUnlockFadeSeconds = 1.0f;
constexpr int kNewTag = 0;     // a point's tag until its level is started on this trip
constexpr int kStartedTag = 1; // and after
// The character who stands beside the point of the level she is met in.
constexpr const char* kMomNpc = "tapir12";
constexpr const char* kMomFrame = "tapir/momlaimo.png";
constexpr float kMomWidth = 30.0f;
constexpr float kMomDrop = 15.0f; // below the point's bottom edge
constexpr const char* kRewardKey = "level_info_regular_reward";
constexpr const char* kRewardCounterInfix = "-Item";

// ---- Talks, tutorial steps and hints ----
constexpr const char* kScreenName = "planet";
constexpr const char* kVideoPlacement = "refill_cans";
constexpr const char* kTutorialPlace = "bigmap-tapir";
constexpr const char* kTutorialQuest = "mission-begin2-1";
inline constexpr engine::Size kFirstPointHint{25, 30};
inline constexpr engine::Rect kGoButtonHint{346, 88.5f, 80, 40};
inline constexpr engine::Rect kBoardTabHint{0, 196, 20, 55};
struct TalkKey {
    const char* dialog;
    const char* step;
};
constexpr TalkKey kGoNextTalk{"main", "1"};
constexpr TalkKey kFullCansTalk{"main", "3"};
constexpr TalkKey kNoCansTalk{"begin5", "4"};
constexpr TalkKey kFirstPointTalk{"begin2", "1"};
constexpr TalkKey kGoButtonTalk{"begin2", "2"};
constexpr TalkKey kLeaveTalk{"begin4", "1"};
constexpr TalkKey kBoardTalk{"begin9", "1"};
// Record counters of the tutorial's steps.
constexpr const char* kTitleTalkSeen = "begin1-1";
constexpr const char* kFirstPointTalkSeen = "begin2-1";
constexpr const char* kGoButtonTalkSeen = "begin2-2";
constexpr const char* kLeaveTalkSeen = "begin4-1";

} // namespace planet_map
