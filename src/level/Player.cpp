/*
 * Implements the cat the player steers: a skeleton animation on a Box2D body, driven by input
 * flags and a small jump state. The run methods only set flags and facing; updateObject turns them
 * into a horizontal speed each frame, writes it to the body and picks the matching animation. jump
 * acts on the body at once and leaves the vertical speed to physics after that. While _busy is set
 * a scripted move owns the node, the body follows it, and jumps and new run commands are ignored.
 * AddPhysicsBody has to succeed before speeds have an effect.
 */
#include "level/Player.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/skeleton/SkeletonNode.h"
#include "level/Ghost.h"
#include "level/KBBodyUserData.h"
#include "level/KBWorld.h"
#include "level/SkeletonOperation.h"

#include <cmath>
#include <numbers>

namespace Koboru {

using namespace PlayerConfig;
using KBPhysics::kPtmRatio;

namespace {

// Shared by all cats, not kept per instance. ResetSharedState clears it, because a value left true
// by an earlier cat would make a new standing cat skip its idle animation and go on walking on the
// spot.
bool& idleAnimationShown() {
    static bool shown = false;
    return shown;
}

struct Point {
    float x, y;
    b2Vec2 vec() const { return {x, y}; }
};

// One edge of the cat's outline, metres in the body frame, with the ghost vertices before v1 and after v2.
struct CatEdge {
    // The order of v1 and v2 matters: a one-sided Box2D edge collides on the right of the
    // direction v1 to v2. The foot edge runs left to right, so it faces down; the four edges
    // together face outwards.
    Point v1, v2, ghost0, ghost3;
    uint16_t category;
    float friction;
};

// The foot edge, the right side, the head and the left side.
constexpr CatEdge kCatEdges[] = {
    {{-0.2289375f, -0.9375f},
     {0.2085625f, -0.9375f},
     {-1.2601875f, -0.18596875f},
     {1.2398125f, 1.8140312f},
     KBCategory::kFoot,
     kFootFriction},
    {{0.2398125f, -0.875f},
     {0.2398125f, 0.8140312f},
     {-1.2601875f, -1.9375f},
     {-1.2601875f, 1.8140312f},
     KBCategory::kWall,
     0.0f},
    {{0.2398125f, 0.8140312f},
     {-0.2601875f, 0.8140312f},
     {0.2398125f, -0.9375f},
     {-0.2601875f, -0.9375f},
     KBCategory::kWall,
     0.0f},
    {{-0.2601875f, 0.8140312f},
     {-0.2601875f, -0.875f},
     {1.2398125f, 1.8140312f},
     {1.2398125f, -1.9375f},
     KBCategory::kWall,
     0.0f},
};

} // namespace

void Player::playEffect(const char* sound) {
    engine::AudioEngine::getInstance().playEffect(sound);
}

Player* Player::create() {
    auto* player = new Player();
    player->init();
    player->autorelease();
    return player;
}

bool Player::isIdleAnimationShown() {
    return idleAnimationShown();
}

void Player::ResetSharedState() {
    idleAnimationShown() = false;
}

bool Player::init() {
    if (!KBObject::init()) {
        return false;
    }
    createSkeleton();
    _horizontalSpeed = 0.0f;
    _unlimitedJump = false;
    _ghosts.clear();
    setContentSize({kContentWidth, kContentHeight});
    // Set before run(), which does nothing for a cat already on the ground and so would not start
    // the walk animation.
    _state = kStateInitial;
    run();
    _categoryBits = kCategoryBits;
    _checkPointX = 0;
    _idle = true;
    _busy = false;
    _unbeatable = false;
    setTag(KBPhysics::kPlayerTag);
    return true;
}

Player::~Player() {
    // The skeleton's blink ends in a call back into this cat; a skeleton kept alive by its running actions must
    // not make it. The Director may already be gone in tests, and with it those actions.
    if (engine::Director* director = engine::Director::peekInstance();
        _skeleton && director && director->getActionManager() == _skeleton->getActionManager()) {
        _skeleton->stopAllActions();
    }
}

void Player::createSkeleton() {
    _skeleton = engine::SkeletonNode::createWithJsonFile(CatSkeleton::kJsonFile, CatSkeleton::kAtlasFile,
                                                         CatSkeleton::kLoadScale);
    SkeletonOperation::getInstance().SetCurrentSkin(_skeleton);
    _skeleton->setTimeScale(kRunTimeScale);
    _skeleton->setScale(kSkeletonScale);
    _skeleton->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    _skeleton->setPosition(kSkeletonX, kSkeletonY);
    addChild(_skeleton);
}

void Player::playAnimation(const char* name, bool loop) {
    _skeleton->setAnimation(0, name, loop);
}

void Player::setTimeScale(float timeScale) {
    _skeleton->setTimeScale(timeScale);
}

// Mirrors the picture only; the body's fixtures stay as they are for both directions.
void Player::setSkeletonFacing(bool left) {
    _skeleton->setScaleX(left ? -kSkeletonScale : kSkeletonScale);
}

void Player::setVelocity(const b2Vec2& velocity) {
    if (_body) {
        _body->SetLinearVelocity(velocity);
    }
}

b2BodyDef Player::getb2BodyDef() const {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    const engine::Vec2& position = Node::getPosition();
    def.position.Set(position.x / kPtmRatio, position.y / kPtmRatio);
    def.fixedRotation = true;
    // Scripted moves carry the cat by its node with zero velocity; a sleeping body would then miss every coin,
    // trap and finish it is carried through.
    def.allowSleep = false;
    // Directions are in turns: 0.25 becomes pi / 2, which sends the whole speed upwards.
    const float radians = _direction * 2.0f * std::numbers::pi_v<float>;
    const float speed = _speed / kPtmRatio;
    def.linearVelocity.Set(speed * std::cos(radians), speed * std::sin(radians));
    def.userData = toBodyUserData(const_cast<Player*>(this));
    return def;
}

// Needs _body. Box2D clones the shape in CreateFixture, so callers may pass one from their stack.
void Player::addFixture(const b2Shape& shape, uint16_t category, float friction) {
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.friction = friction;
    fixture.restitution = kRestitution;
    fixture.density = kDensity;
    fixture.filter.categoryBits = category;
    fixture.filter.maskBits = static_cast<uint16_t>(_maskBits);
    fixture.filter.groupIndex = 0;
    _body->CreateFixture(&fixture);
}

void Player::addEdge(b2Vec2 v1, b2Vec2 v2, b2Vec2 ghost0, b2Vec2 ghost3, uint16_t category, float friction) {
    b2EdgeShape edge;
    edge.SetOneSided(ghost0, v1, v2, ghost3);
    edge.m_radius = kEdgeRadius;
    addFixture(edge, category, friction);
}

// A second call changes nothing. If the world gives no body, _shown and _dead keep their values
// and a later call can try again.
void Player::AddPhysicsBody() {
    if (_body) {
        return;
    }
    b2Body* body = KBWorld::getInstance().CreateBody(getb2BodyDef());
    if (!body) {
        engine::logAt(engine::LogLevel::Warning, "Player: the cat got no body");
        return;
    }
    _body = body;
    for (const CatEdge& edge : kCatEdges) {
        addEdge(edge.v1.vec(), edge.v2.vec(), edge.ghost0.vec(), edge.ghost3.vec(), edge.category, edge.friction);
    }
    // Box2D does not collide edges with edges, so the outline alone would pass through ground
    // built from edges; the circle is what meets it.
    b2CircleShape foot;
    foot.m_radius = kFootCircleRadius;
    foot.m_p.Set(0.0f, kFootCircleY);
    addFixture(foot, KBCategory::kFoot, 0.0f);
    // Fixtures without density leave a Box2D 2.4 dynamic body massless, and gravity would not move it.
    b2MassData mass;
    // Comes after the last fixture, because adding one with density makes Box2D recompute the
    // mass. Zero inertia does no harm, as the body's rotation is fixed.
    mass.mass = kBodyMass;
    mass.center.SetZero();
    mass.I = 0.0f;
    _body->SetMassData(&mass);
    _shown = true;
    _dead = false;
}

void Player::updateObject() {
    if (_busy) {
        // A scripted move carries the node; the body goes along.
        if (_body) {
            const engine::Vec2& position = Node::getPosition();
            _body->SetTransform({position.x / kPtmRatio, position.y / kPtmRatio}, 0.0f);
            // Zeroed so that the world step does not carry the body away from the scripted path.
            _body->SetLinearVelocity({0.0f, 0.0f});
        }
        return;
    }
    KBObject::updateObject();
    for (const auto& ghost : _ghosts) {
        ghost->UpdateFollowPosition();
    }
    bool& idleShown = idleAnimationShown();
    // Off the ground another animation is playing, so the flag is cleared and the idle one can
    // start again after landing.
    if (_state != kStateOnGround && idleShown) {
        idleShown = false;
    }
    if (_idle) {
        _horizontalSpeed *= kBrake;
        // Repeated braking only shrinks the speed towards zero; the threshold ends it and lets the
        // cat stand.
        if (std::fabs(_horizontalSpeed) < kStopSpeed) {
            _horizontalSpeed = 0.0f;
            if (onGround()) {
                setTimeScale(kNormalTimeScale);
                if (!idleShown) {
                    playAnimation(kIdleAnimation, true);
                    idleShown = true;
                }
            }
        } else if (onGround() && idleShown) {
            playAnimation(kWalkAnimation, true);
            setTimeScale(kWalkTimeScale);
            idleShown = false;
        }
    } else {
        if (onGround() && idleShown) {
            playAnimation(kWalkAnimation, true);
            idleShown = false;
        }
        // Works on the amount without its sign, so turning keeps the speed: a cat at -3 that now
        // faces right goes to 3 plus kAcceleration, up to maxSpeed().
        float magnitude = std::fabs(_horizontalSpeed) + kAcceleration;
        if (magnitude > maxSpeed()) {
            magnitude = maxSpeed();
            if (onGround()) {
                setTimeScale(kRunTimeScale);
            }
        } else if (onGround()) {
            setTimeScale(kWalkTimeScale);
        }
        _horizontalSpeed = _facingLeft ? -magnitude : magnitude;
    }
    if (!_body) {
        return;
    }
    const float vy = _body->GetLinearVelocity().y;
    // Only the horizontal part is replaced; overwriting vy would cancel gravity and jumps.
    _body->SetLinearVelocity({_horizontalSpeed, vy});
    if (_state == kStateRising && vy < 0.0f) {
        _state = kStateFalling;
    }
}

// Air jumps are refilled by a jump from the ground and used up one by one until the next.
void Player::jump() {
    if (_busy || !_body) {
        return;
    }
    const float vx = _body->GetLinearVelocity().x;
    if (onGround()) {
        playEffect(kJumpSound);
        _airJumpsLeft = _unlimitedJump ? kUnlimitedAirJumps : kAirJumps;
        _body->SetLinearVelocity({vx, kJumpSpeed});
        _state = kStateRising;
        setTimeScale(kNormalTimeScale);
        playAnimation(kJumpAnimation, false);
    } else if (_airJumpsLeft >= 1) {
        playEffect(kJumpSound);
        --_airJumpsLeft;
        playAnimation(kAirJumpAnimation, false);
        // Sets the vertical speed instead of adding to it, so an air jump rises equally fast
        // however quickly the cat was falling.
        _body->SetLinearVelocity({vx, kJumpSpeed});
    }
}

// Puts the cat back on the ground. The early return keeps repeated calls from restarting the walk
// animation.
void Player::run() {
    if (_busy || _state == kStateOnGround) {
        return;
    }
    playAnimation(kWalkAnimation, true);
    _state = kStateOnGround;
}

void Player::runLeft() {
    if (_busy) {
        return;
    }
    _facingLeft = true;
    setSkeletonFacing(true);
    _idle = false;
    _leftHeld = true;
}

void Player::runRight() {
    if (_busy) {
        return;
    }
    _facingLeft = false;
    setSkeletonFacing(false);
    _idle = false;
    _rightHeld = true;
}

// Not blocked by _busy, so a key released during a scripted move is not left held. With both
// directions held, letting go of left keeps _idle false.
void Player::runLeftStop() {
    _leftHeld = false;
    _idle = !_rightHeld;
}

void Player::runRightStop() {
    _rightHeld = false;
    _idle = !_leftHeld;
}

// Skips the gradual braking of a key release. The vertical speed is zeroed too, which also halts a
// jump or fall until gravity acts again.
void Player::runStopImmediately() {
    _horizontalSpeed = 0.0f;
    _idle = true;
    setVelocity({0.0f, 0.0f});
}

// Ends the actions run on the cat's node; _horizontalSpeed and the held directions stay as they
// are.
void Player::stop() {
    stopAllActions();
}

} // namespace Koboru
