#pragma once

namespace Koboru {

// Numbers of the level map's frame step: streaming frontiers, the camera, the parallax rows, the scenery and the
// scripted set pieces. Pixels, seconds and metres as each says.
namespace LevelMapStreaming {
// Streaming: before the first scroll tiles come in up to this x (pixels, map space) ...
constexpr float kStartFrontier = 720.0f;
// ... and from then on, tiles and event areas up to this far right of the visible left edge.
constexpr float kFrontierAhead = 840.0f;
// Tile frontier (columns) when a map makes every tile object at once.
constexpr float kAllColumns = 1000000.0f;
// Event areas are drawn at their bottom edge plus this many map heights (tiles).
constexpr int kEventAreaZMapHeights = 2;
// Simulation step per displayed frame at speed 1, seconds.
constexpr float kFrameSeconds = 1.0f / 60.0f;

// Camera: the screen x the cat is kept at, pixels.
constexpr float kCatScreenX = 300.0f;
// The cat's drawing order: this many map heights plus one, above every layer kind but "front".
constexpr int kCatZMapHeights = 4;
// The cat is placed running at this speed (pixels per second) and direction (turns).
constexpr float kCatSpeed = 60.0f;
constexpr float kCatDirection = 0.0f;
// Record counter of the ghosts that follow the cat; it is used up when a map with "ghost" starts.
constexpr const char* kGhostSizeKey = "player-ghost-size";

// Parallax rows: near, middle and far; each moves the map's scroll divided by its divisor.
constexpr int kRows = 3;
constexpr int kCopies = 3; // left, current, right
constexpr float kRowDivisors[kRows] = {1.0f, 7.0f, 14.0f};
constexpr int kRowZOrders[kRows] = {0, -1, -2};
constexpr int kMaskZOrder = 0;
constexpr float kMaskWidth = 640.0f;
constexpr float kMaskHeight = 360.0f;
// Falling blossoms on each near sprite.
constexpr const char* kSakuraParticles = "particle_system/sakura.plist";
constexpr float kSakuraX = 320.0f;
constexpr float kSakuraY = 400.0f;
constexpr int kSakuraZOrder = 1;

// Birds: one in kBirdChance frames on average, flying from (650, 100 + random mod 100) to x = -30.
constexpr int kBirdChance = 500;
constexpr const char* kBirdFrames[] = {"bird-1.png", "bird-2.png", "bird-3.png", "bird-2.png",
                                       "bird-1.png", "bird-4.png", "bird-5.png", "bird-4.png"};
constexpr float kBirdFrameSeconds = 0.1f;
constexpr float kBirdScale = 0.5f;
constexpr float kBirdStartX = 650.0f;
constexpr float kBirdBaseY = 100.0f;
constexpr int kBirdSpreadY = 100;
constexpr float kBirdEndX = -30.0f;
constexpr float kBirdSeconds = 10.0f;
constexpr int kBirdZOrder = -2;
// Dinosaurs: one in kDinosaurChance frames, frames 0 ... 13 without 9, walking 800 px left from x = 650.
constexpr int kDinosaurChance = 1000;
constexpr const char* kDinosaurFramePattern = "dinosaur_%02d.png";
constexpr int kDinosaurFirstFrame = 0;
constexpr int kDinosaurLastFrame = 13;
constexpr int kDinosaurSkippedFrame = 9;
constexpr float kDinosaurFrameSeconds = 1.0f / 15.0f;
constexpr float kDinosaurScale = 0.7f;
constexpr float kDinosaurStartX = 650.0f;
constexpr float kDinosaurBaseY = 100.0f;
constexpr int kDinosaurSpreadY = 20;
constexpr float kDinosaurWalkX = -800.0f;
constexpr float kDinosaurSeconds = 20.0f;
constexpr int kDinosaurZOrder = -1;

// Custom events: the "CBID" codes and the properties they read.
constexpr const char* kCustomId = "CBID";
constexpr const char* kTrigger = "Trigger";
constexpr const char* kDone = "Done";
constexpr const char* kCondition = "Condition";
constexpr int kCbidSlideTrigger = 1;
constexpr int kCbidSlide = 2;
constexpr int kCbidFerrisWheel = 3;
constexpr int kCbidTutorialWall = 4;
constexpr int kCbidTutorialWallIf = 5;
constexpr int kCbidDinosaurRide = 6;
// Set-piece objects are drawn over the map.
constexpr int kSetPieceZOrder = 10000;

// Slide: the slide's kind and where it stands (bottom-left, pixels).
constexpr int kSlideKind = 166;
constexpr float kSlideX = 2130.0f;
constexpr float kSlideY = 30.0f;

// Ferris wheel: hub and cabin kinds; cabin k hangs at -18 + 72 k degrees on a rim 3.125 m from the hub's centre,
// from a point 2.09375 m above its own centre.
constexpr int kHubKind = 173;
constexpr int kCabinKinds[] = {169, 170, 171, 174, 175};
constexpr float kFirstCabinDegrees = -18.0f;
constexpr float kCabinStepDegrees = 72.0f;
constexpr float kRimRadius = 3.125f;
constexpr float kCabinHangHeight = 2.09375f;
constexpr float kPivotRadius = 0.1f;
constexpr float kPivotGravityScale = 1.0f;
constexpr float kHubMaxMotorTorque = 10.0f;
constexpr float kCabinJointLength = 0.1f;
// Kilograms a dynamic wheel part without density weighs.
constexpr float kMasslessBodyMass = 1.0f;
// 10 degrees per second.
constexpr float kHubAngularVelocity = 0.1745329f;

// Tutorial walls: the wall areas' dialog property, the piece left where a wall stood, and the talk each opens.
constexpr const char* kWallId = "WALL_ID";
constexpr int kOpenWallKind = 605;
constexpr const char* kTutorialStory = "story/chapter1.json";
constexpr const char* kTutorialTalkKey = "begin3";
// The talk's step is the counter plus this.
constexpr int kTutorialStepOffset = 8;
// After the talk of this wall the hint mask points at the bag button.
constexpr int kBagHintWall = 6;
constexpr float kBagHintX = 540.0f;
constexpr float kBagHintY = 310.0f;
constexpr float kBagHintSize = 40.0f;
constexpr int kBagHintZOrder = 2;

// Dinosaur ride: the dinosaur, its carriage frames, the quest talk, the cat's seat and what follows the ride.
constexpr int kRideDinosaurKind = 537;
constexpr const char* kRideQuestPrefix = "prairiemission15.";
constexpr const char* kRideQuestSuffix = "-1";
constexpr int kRideQuests = 3;
constexpr float kRideSeatX = -65.0f;
constexpr float kRideSeatY = 16.0f;
constexpr const char* kCarriageFramePattern = "dinosaur-carriage_%02d.png";
constexpr int kCarriageFirstFrame = 1;
constexpr int kCarriageLastFrame = 13;
constexpr float kCarriageFrameSeconds = 0.1f;
// Metres per second of world time.
constexpr float kRideSpeed = 1.7361111f;
constexpr int kRideFollowerKind = 553;
constexpr float kRideFollowerX = 445.0f;
constexpr float kRideFollowerY = 35.0f;
constexpr float kRideFollowerSpeed = 55.555557f;
// The map speed the two ride speeds above are made for: at it they cover the 150 px a second (real time) that
// the cat's ride move does. Maps of another speed scale them so that the carriage keeps the cat on its seat.
constexpr float kRideMapSpeed = 2.7f;
constexpr int kSpeechBubbleKind = 600;
} // namespace LevelMapStreaming

} // namespace Koboru
