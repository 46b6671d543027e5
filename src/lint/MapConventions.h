#pragma once

#include <array>
#include <cstdint>
#include <string>

// Names and numbers of the level-map conventions: the layers, object names, behaviour and set-piece codes the
// level loader reads, and the kinds the set pieces move.
namespace map_convention {

constexpr const char* kEventGroup = "event";
constexpr const char* kDialogCondition = "dialogCondition";
// The dialog layer's name when the level's dialog property names none.
constexpr const char* kNoDialogLayer = "none";
constexpr std::array<const char*, 4> kStandardLayers{"default", "object", "object2", "front"};

// Only bit 31 (drawn mirrored) keeps a cell's tile; the loader looks the other flip bits up as part of the gid.
constexpr uint32_t kMirrorBit = 0x80000000u;
constexpr uint32_t kDroppedFlipBits = 0x70000000u;
constexpr int kFinishCategory = 0x8000;

constexpr const char* kStartPoint = "start_point";
constexpr const char* kCustomEvent = "custom_event";
constexpr std::array<const char*, 4> kAreaNames{"finish_point", "wall_point", "click_event", "check_point"};
constexpr const char* kFinishPoint = "finish_point";
constexpr const char* kWallPoint = "wall_point";

namespace kind {
constexpr int kSlide = 166;
constexpr int kWheelHub = 173;
constexpr std::array<int, 5> kWheelCabins{169, 170, 171, 174, 175};
constexpr int kDinosaur = 537;
constexpr int kRideBoard = 553;
constexpr int kSpeechBubble = 600;
constexpr int kTutorialMarker = 605;
} // namespace kind

namespace bid {
constexpr int kMove = 1;
constexpr int kPatrolWaiting = 2;
constexpr int kDialog = 3;
constexpr int kCheckPoint = 4;
constexpr int kPatrol = 5;
constexpr int kMoveDistance = 6;
} // namespace bid

namespace cbid {
constexpr int kSlideSwitch = 1;
constexpr int kSlide = 2;
constexpr int kFerrisWheel = 3;
constexpr int kTutorialWall = 4;
constexpr int kTutorialWallIf = 5;
constexpr int kDinosaurRide = 6;
} // namespace cbid

// The tutorial opens talk "begin3-" + (wall counter + 8) at each wall.
constexpr const char* kTutorialTalkPrefix = "begin3-";
constexpr int kTutorialTalkOffset = 8;
// The ride opens one of the quest talks "prairiemission15." + (1 to 3) + "-1".
constexpr const char* kRideQuestPrefix = "prairiemission15.";
constexpr int kRideQuests = 3;

constexpr const char* kSakuraParticles = "particle_system/sakura.plist";
constexpr int kBirdFrames = 5;
constexpr int kDinosaurFrames = 14;
constexpr int kDinosaurSkippedFrame = 9;
constexpr int kCarriageFrames = 13;
constexpr int kBubbleFrames = 13;

// Animation frames numbered with two digits: prefix + "00.png", prefix + "01.png", ...
inline std::string numberedFrame(const std::string& prefix, int n) {
    return prefix + (n < 10 ? "0" : "") + std::to_string(n) + ".png";
}

} // namespace map_convention
