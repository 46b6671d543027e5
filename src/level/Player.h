#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "level/IPlayer.h"
#include "level/KBObject.h"
#include "level/KBPhysicsConstants.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

namespace engine {
class SkeletonNode;
}

namespace Koboru {

class Ghost;

// The cat's numbers: speeds in metres per second unless stated, times in seconds, positions in pixels.
namespace PlayerConfig {
constexpr uint16_t kCategoryBits = KBCategory::kFoot;
constexpr float kContentWidth = 27.0f;
constexpr float kContentHeight = 60.5f;
// Running speed, pixels per second, and direction (turns) the level map places the cat with.
constexpr float kSpeed = 60.0f;
constexpr float kDirection = 0.0f;

// States.
constexpr int kStateInitial = 0;
constexpr int kStateOnGround = 1;
constexpr int kStateRising = 2;
constexpr int kStateFalling = 3;

// Skeleton: time scales, node scale (negated for facing left), place in the cat node.
constexpr float kSkeletonScale = 0.073f;
constexpr float kSkeletonX = 14.0f;
constexpr float kSkeletonY = 13.0f;
constexpr float kRunTimeScale = 2.0f;
constexpr float kWalkTimeScale = 0.7f;
constexpr float kNormalTimeScale = 1.0f;
constexpr float kSitTimeScale = 0.1f;
// Animation names of the cat skeleton ("idel" is spelled so).
constexpr const char* kWalkAnimation = "walk";
constexpr const char* kIdleAnimation = "idel";
constexpr const char* kJumpAnimation = "jump/jump";
constexpr const char* kAirJumpAnimation = "jump/w-jump";
constexpr const char* kFailAnimation = "fail";
constexpr const char* kSitAnimation = "sit";
constexpr const char* kRideAnimation = "ride";

// Running: each frame a held direction adds this, up to speed / 32; released, the speed is multiplied by the
// brake factor and snaps to 0 below the stop speed.
constexpr float kAcceleration = 0.09375f;
constexpr float kBrake = 0.9f;
constexpr float kStopSpeed = 0.1f;
// Jumps: the upward speed a jump sets, and the air jumps a ground jump allows.
constexpr float kJumpSpeed = 7.0f;
constexpr int kAirJumps = 1;
constexpr int kUnlimitedAirJumps = 1000;

// Box2D body: every fixture's material, the edges' skin (metres), and the mass the body is given (kg).
constexpr float kFootFriction = 0.8f;
constexpr float kRestitution = 0.0f;
constexpr float kDensity = 0.0f;
constexpr float kEdgeRadius = 0.01f;
constexpr float kFootCircleRadius = 0.09375f;
constexpr float kFootCircleY = -0.84375f;
constexpr float kBodyMass = 1.0f;

// Leaving the map: out when the cat's left is this far off the screen's left edge, or its height below this.
constexpr float kMapLeft = -10.0f;
constexpr float kMapBottom = -5.0f;

// Injury: coins shown flying off, and the blink (fade out and in twice) during which traps do not touch.
constexpr int kDroppedCoins = 5;
constexpr float kBlinkFadeSeconds = 0.2f;
// Revive: the coins it costs, and the flight back to the check point at this height.
constexpr int kReviveCost = 500;
constexpr float kReviveHeight = 300.0f;
constexpr float kReviveSeconds = 3.0f;
// Slide: down and left by this much, eased, while the cat sits; the time scale returns to normal on the way.
constexpr float kSlideDx = -100.0f;
constexpr float kSlideDy = -85.0f;
constexpr float kSlideSeconds = 1.0f;
constexpr float kSlideEaseRate = 0.3f;
constexpr float kSlideSitSeconds = 0.3f;
// Ride: carried right for this long at the running speed times the factor.
constexpr float kRideSeconds = 30.0f;
constexpr float kRideSpeedFactor = 2.5f;

// Dropped coins: picture, z-order in the cat's parent, flight.
constexpr const char* kCoinFrame = "coin-g-1.png";
constexpr int kCoinZOrder = 501;
constexpr float kCoinSeconds = 0.4f;
constexpr float kCoinEaseRate = 0.9f;
constexpr int kCoinSpread = 200;
constexpr float kCoinFall = -400.0f;
constexpr float kCoinRise = 100.0f;
constexpr int kCoinAngleDegrees = 80;
constexpr int kCoinAngleSpread = 5;
constexpr float kPi = 3.14159f;

// Ghosts: the most that follow, the record counter of how many do, and the outfit (hat, neck, foot) that keeps
// them away.
constexpr int kMaxGhosts = 20;
constexpr const char* kGhostSizeKey = "player-ghost-size";
constexpr int kGhostProofHat = 30222;
constexpr int kGhostProofNeck = 30221;
constexpr int kGhostProofFoot = 30220;

constexpr const char* kJumpSound = "sounds/double-jump.wav";
constexpr const char* kInjurySound = "sounds/injury_coin.wav";
} // namespace PlayerConfig

// The cat in a platform level: a map object with a dynamic body (a foot edge and foot circle, two side edges and
// a head edge) drawn by the dressed cat skeleton. Each frame it runs under the held direction (accelerating to
// the running speed, braking when released), and it jumps, air-jumps, lands when a foot touches down, blinks
// after a trap hit, is flown back to its check point when it leaves the map, plays the slide and ride of set
// pieces (busy: controls ignored, the body follows the node), and drags a chain of ghosts behind it. Node tag 2
// tells the physics world it is the cat. Positions are pixels in the world node's space; speeds m/s.
class Player : public KBObject, public IPlayer {
public:
    static Player* create();

    // Whether the "idel" animation shows; one flag for every cat of the process.
    static bool isIdleAnimationShown();
    // Back to the start-of-process flag (tests only).
    static void ResetSharedState();

    // IPlayer (and the body accessor both bases declare)
    b2Body* getB2Body() const override { return _body; }
    void jump() override;
    void run() override;
    void runLeft() override;
    void runRight() override;
    void runLeftStop() override;
    void runRightStop() override;
    void revive() override;
    void injury(int damage) override;
    void stop() override;
    void setCheckPoint(int x) override { _checkPointX = x; }
    void addGhost(int count) override;
    void setRunningMode(bool running) override { _runningMode = running; }

    // KBObject
    using KBObject::updateObject;
    void updateObject() override;
    bool CheckInMap() const override;
    void AddPhysicsBody() override;
    b2BodyDef getb2BodyDef() const override;

    int getState() const { return _state; }
    // Sets every fixture's mask bits (category and group kept); restoreMaskBit puts the cat's own back.
    void updateMaskBit(int mask);
    void restoreMaskBit();
    void doSliderAction();
    void doRideAction();
    void doReviveAction();
    void doUnbeatableAction();
    // Shows count coins flying off from position (the cat's parent's space); a picture only.
    void dropMoney(int count, const engine::Vec2& position);
    void runStopImmediately();
    int getGhostSize() const { return static_cast<int>(_ghosts.size()); }
    void removeGhost(int count);

    engine::SkeletonNode* getSkeleton() const { return _skeleton; }
    const std::vector<engine::RefPtr<Ghost>>& getGhosts() const { return _ghosts; }
    bool isBusy() const { return _busy; }
    bool isUnbeatable() const { return _unbeatable; }
    bool isFacingLeft() const { return _facingLeft; }
    bool isIdle() const { return _idle; }
    // Set for the rest of the level by the rewarded offer: a ground jump then allows 1000 air jumps.
    void setUnlimitedJump(bool unlimited) { _unlimitedJump = unlimited; }
    bool isUnlimitedJump() const { return _unlimitedJump; }
    int getAirJumpsLeft() const { return _airJumpsLeft; }
    // Signed, metres per second: the velocity the cat is given each frame.
    float getHorizontalSpeed() const { return _horizontalSpeed; }
    int getCheckPoint() const { return _checkPointX; }
    bool getRunningMode() const { return _runningMode; }

protected:
    Player() = default;
    ~Player() override;
    bool init() override;

private:
    static void playEffect(const char* sound);
    void createSkeleton();
    void playAnimation(const char* name, bool loop);
    void setTimeScale(float timeScale);
    void setSkeletonFacing(bool left);
    bool onGround() const { return _state == PlayerConfig::kStateOnGround; }
    // Running speed cap, metres per second.
    float maxSpeed() const { return _speed / KBPhysics::kPtmRatio; }
    void setVelocity(const b2Vec2& velocity);
    void addEdge(b2Vec2 v1, b2Vec2 v2, b2Vec2 ghost0, b2Vec2 ghost3, uint16_t category, float friction);
    void addFixture(const b2Shape& shape, uint16_t category, float friction);

    engine::SkeletonNode* _skeleton = nullptr;
    int _state = PlayerConfig::kStateInitial;
    bool _busy = false;
    bool _unbeatable = false;
    bool _facingLeft = false;
    bool _idle = true;
    bool _leftHeld = false;
    bool _rightHeld = false;
    bool _unlimitedJump = false;
    bool _runningMode = false;
    int _airJumpsLeft = 0;
    float _horizontalSpeed = 0.0f;
    int _checkPointX = 0;
    std::vector<engine::RefPtr<Ghost>> _ghosts;
};

} // namespace Koboru
