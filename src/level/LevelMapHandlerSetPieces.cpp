/*
 * Runs the level's scripted set pieces: the slide, the Ferris wheel, the tutorial walls and the
 * dinosaur ride. CheckCustomBehavior compares the cat's position with the custom rectangles read
 * from the map and starts the piece named by the rectangle's id. Pieces that open a talk pause the
 * scene first and resume it from the talk's end callback. The slide and the tutorial counter live
 * in state shared by the whole process, while the marks that a piece has run live in the map's
 * rules and go when these are loaded again.
 */
#include "level/LevelMapHandler.h"

#include "data/Util.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/TMXProperties.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "level/KBObject.h"
#include "level/KBObjectPool.h"
#include "level/KBWorld.h"
#include "level/LevelMapStreamingConfig.h"
#include "level/Player.h"
#include "record/GameRecord.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace Koboru {

using namespace LevelMapStreaming;

namespace {

// Box2D and the cosine and sine take radians: 90 degrees become about 1.5708.
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// Process-wide set-piece state: it survives level reloads. Never destroyed, so no node outlives the engine.
struct SharedState {
    engine::RefPtr<KBObject> slide;
    bool slideTrigger = false;
    int tutorialWall = 1;
};

// Built on the first call and deliberately left allocated, so no destructor runs at program exit.
SharedState& shared() {
    static auto* state = new SharedState();
    return *state;
}

bool isCabinKind(int kbid) {
    return std::find(std::begin(kCabinKinds), std::end(kCabinKinds), kbid) != std::end(kCabinKinds);
}

const engine::Value& propertyOf(const engine::ValueMap& properties, const char* name) {
    return engine::tmx::findProperty(properties, name);
}

// Runs a set piece once per map load: "Done" is kept in the rectangle's own properties.
bool takeOnce(LevelMapHandler::behavior& rule) {
    if (propertyOf(rule.properties, kDone).asBool()) {
        return false;
    }
    rule.properties[kDone] = engine::Value(true);
    return true;
}

// Box2D 2.4 leaves a dynamic body whose fixtures have no density without mass, so neither gravity nor a joint
// would move it; the wheel's parts weigh the kilogram that older Box2D gave such a body.
void giveMassIfNone(b2Body* body) {
    if (body->GetMass() > 0.0f) {
        return;
    }
    // With no rotational inertia, the body can be moved by forces but not turned by torques.
    b2MassData mass;
    mass.mass = kMasslessBodyMass;
    mass.center.SetZero();
    mass.I = 0.0f;
    body->SetMassData(&mass);
}

engine::Animation* carriageAnimation() {
    std::vector<engine::SpriteFrame*> frames;
    for (int i = kCarriageFirstFrame; i <= kCarriageLastFrame; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, kCarriageFramePattern, i);
        if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name)) {
            frames.push_back(frame);
        }
    }
    return engine::Animation::createWithSpriteFrames(frames, kCarriageFrameSeconds);
}

} // namespace

// Returns to the state of a fresh start: no slide, trigger off, first tutorial wall next. Dropping
// the slide's reference does not mark the object dead, unlike switching the trigger off.
void LevelMapHandler::ResetSharedState() {
    shared().slide.reset();
    shared().slideTrigger = false;
    shared().tutorialWall = 1;
    setActionFactory({});
}

int LevelMapHandler::getTutorialWallCounter() {
    return shared().tutorialWall;
}

bool LevelMapHandler::getSlideTrigger() {
    return shared().slideTrigger;
}

KBObject* LevelMapHandler::getSlideObject() {
    return shared().slide.get();
}

void LevelMapHandler::pauseScene() const {
    // An empty std::function throws when called, so each hook is tested first; a scene may leave
    // any of these out.
    if (_hooks.pause) {
        _hooks.pause();
    }
}

void LevelMapHandler::resumeScene() const {
    if (_hooks.resume) {
        _hooks.resume();
    }
}

// Gives the first match in the order of the used list, or null without a pool. A non-null result
// therefore also proves that _pool is set. The pointer carries no ownership.
KBObject* LevelMapHandler::findUsed(int kbid) const {
    if (!_pool) {
        return nullptr;
    }
    for (const auto& object : _pool->getUsedList()) {
        if (object->getKBID() == kbid) {
            return object.get();
        }
    }
    return nullptr;
}

// Takes an object from the pool and gives it its kind, place and depth before showing it. The
// result is null without a pool, so a caller that uses it must test it.
KBObject* LevelMapHandler::makeSetPieceObject(int kbid, float x, float y, float speed, int zOrder) {
    if (!_pool) {
        return nullptr;
    }
    KBObject* object = _pool->getResource(kbid);
    object->SetID(kbid);
    object->SetXYSA(x, y, speed, 0.0f);
    object->setLocalZOrder(zOrder);
    object->ShowOnMap();
    return object;
}

// Acts on every rectangle that holds the cat, in list order, and again on each call while the cat
// stays inside. The pieces therefore need their own guard: takeOnce for the single ones, the
// trigger state or the cat's state for the slide. Nothing started from here may reload the map
// during the loop, as LoadMapData clears the list being walked.
void LevelMapHandler::CheckCustomBehavior() {
    if (!_player) {
        return;
    }
    const engine::Vec2 cat = _player->getPosition();
    for (behavior& rule : _customBehaviors) {
        if (!rule.rect.containsPoint(cat)) {
            continue;
        }
        switch (propertyOf(rule.properties, kCustomId).asInt()) {
        case kCbidSlideTrigger:
            TapirSliderAction(propertyOf(rule.properties, kTrigger).asBool());
            break;
        case kCbidSlide:
            TapirSliderAnimation();
            break;
        case kCbidFerrisWheel:
            if (takeOnce(rule)) {
                FerrisWheelAnimation();
            }
            break;
        case kCbidTutorialWall:
            if (takeOnce(rule)) {
                BeginnerShowNext();
            }
            break;
        case kCbidTutorialWallIf:
            // The order matters: a finished rule skips the condition check, and takeOnce comes
            // last so that a condition that does not hold yet leaves the rule unspent.
            if (!propertyOf(rule.properties, kDone).asBool() &&
                Util::CheckCondition(propertyOf(rule.properties, kCondition).asString()) && takeOnce(rule)) {
                BeginnerShowNext();
            }
            break;
        case kCbidDinosaurRide:
            if (takeOnce(rule)) {
                DinosaurRideAnimation();
            }
            break;
        default:
            break;
        }
    }
}

void LevelMapHandler::TapirSliderAction(bool on) {
    SharedState& state = shared();
    // The cat stays in the rectangle for many calls; acting only on a change makes one slide
    // instead of one per call.
    if (on == state.slideTrigger) {
        return;
    }
    if (on) {
        state.slide = makeSetPieceObject(kSlideKind, kSlideX, kSlideY, 0.0f, kSetPieceZOrder);
    } else if (state.slide) {
        // Marked dead before the reference is dropped, because afterwards there is no pointer left
        // to mark it through.
        state.slide->setIsDead(true);
        state.slide.reset();
    }
    state.slideTrigger = on;
}

void LevelMapHandler::TapirSliderAnimation() {
    auto* cat = dynamic_cast<Player*>(_player.get());
    // The cat must be idle and on the ground, which keeps a slide under way from being started
    // again while it is still in the rectangle.
    if (cat && !cat->isBusy() && cat->getState() == PlayerConfig::kStateOnGround) {
        cat->doSliderAction();
    }
}

// Hangs the cabins in use on the hub, then sets the hub turning. Bodies and joints are created
// here, which Box2D does not allow during a world step, so this has to run between steps.
void LevelMapHandler::FerrisWheelAnimation() {
    KBObject* hub = findUsed(kHubKind);
    b2Body* hubBody = hub ? hub->getB2Body() : nullptr;
    if (!hubBody || !_world) {
        engine::logAt(engine::LogLevel::Info, "Level map %s: the Ferris wheel has no hub; it stays still", mapName());
        return;
    }
    int index = 0;
    for (const auto& object : _pool->getUsedList()) {
        if (isCabinKind(object->getKBID())) {
            // The index rises even for a cabin without a body, so its place on the rim stays empty
            // and the others keep theirs. Places follow the order of the used list.
            hangCabin(hubBody, *object, index++);
        }
    }
    // Box2D ignores a velocity given to a static body, so such a hub is left alone.
    if (hubBody->GetType() != b2_staticBody) {
        hubBody->SetAwake(true);
        hubBody->SetAngularVelocity(kHubAngularVelocity);
    }
}

// Joins the cabin to the hub through a small pivot body on the rim: the pivot turns on the hub,
// and the cabin hangs from the pivot by a rod. The index picks the angle. With a first angle of 0,
// a step of 60 degrees and a radius of 2, index 2 would sit at 120 degrees, about (-1, 1.73) from
// the hub's centre.
void LevelMapHandler::hangCabin(b2Body* hub, KBObject& cabin, int index) {
    b2Body* cabinBody = cabin.getB2Body();
    if (!cabinBody) {
        return;
    }
    const float angle = (kFirstCabinDegrees + kCabinStepDegrees * static_cast<float>(index)) * kDegreesToRadians;
    const b2Vec2 anchor = hub->GetPosition() + kRimRadius * b2Vec2(std::cos(angle), std::sin(angle));
    cabinBody->SetType(b2_dynamicBody);
    // Keeps the cabin upright while the wheel turns.
    cabinBody->SetFixedRotation(true);
    // Must follow the two calls above, since both make Box2D work the mass out anew from the
    // fixtures and would wipe out a mass set earlier.
    giveMassIfNone(cabinBody);

    b2BodyDef pivotDef;
    pivotDef.type = b2_dynamicBody;
    pivotDef.position = anchor;
    pivotDef.gravityScale = kPivotGravityScale;
    b2Body* pivot = _world->CreateBody(pivotDef);
    if (!pivot) {
        return;
    }
    b2CircleShape circle;
    circle.m_radius = kPivotRadius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 0.0f;
    fixture.friction = 0.0f;
    fixture.restitution = 0.0f;
    // With no category and no mask bits, the pivot collides with nothing.
    fixture.filter.categoryBits = 0;
    fixture.filter.maskBits = 0;
    pivot->CreateFixture(&fixture);
    giveMassIfNone(pivot);

    b2World& world = *_world->getB2World();
    b2RevoluteJointDef rim;
    rim.Initialize(pivot, hub, anchor);
    rim.enableMotor = true;
    // A motor with a target speed of 0 acts as a brake between pivot and hub, up to the maximum
    // torque.
    rim.motorSpeed = 0.0f;
    rim.maxMotorTorque = kHubMaxMotorTorque;
    world.CreateJoint(&rim);

    b2DistanceJointDef hanger;
    hanger.bodyA = cabinBody;
    hanger.bodyB = pivot;
    // The rod is fixed at this height above the cabin body's own origin and at the centre of the
    // pivot.
    hanger.localAnchorA.Set(0.0f, kCabinHangHeight);
    hanger.localAnchorB.SetZero();
    hanger.length = kCabinJointLength;
    // A rigid rod: Box2D 2.4 treats a distance joint without stiffness as slack between its limits.
    hanger.minLength = kCabinJointLength;
    hanger.maxLength = kCabinJointLength;
    hanger.stiffness = 0.0f;
    hanger.damping = 0.0f;
    hanger.collideConnected = false;
    world.CreateJoint(&hanger);
}

// Opens the wall whose number equals the shared counter, then plays its talk. If no such wall is
// in use, the counter stays as it is, so the same number is looked for next time.
void LevelMapHandler::BeginnerShowNext() {
    SharedState& state = shared();
    const int wallId = state.tutorialWall;
    KBObject* wall = nullptr;
    if (_pool) {
        for (const auto& object : _pool->getUsedList()) {
            if (object->getKBID() == KBObjectConfig::kEventAreaKind &&
                propertyOf(object->getDialogMeta(), kWallId).asInt() == wallId) {
                wall = object.get();
                break;
            }
        }
    }
    if (!wall) {
        engine::logAt(engine::LogLevel::Info, "Level map %s: no tutorial wall %d; nothing opened", mapName(), wallId);
        return;
    }
    wall->setIsDead(true);
    // Copied before the new object is made, so the open wall stands exactly where the closed one
    // was. Its depth grows with the map: 3 map heights on a map 20 high would give 60.
    const engine::Vec2 at = wall->getPosition();
    makeSetPieceObject(kOpenWallKind, at.x, at.y, 0.0f,
                       static_cast<int>(static_cast<float>(kEventAreaZMapHeights) * _mapSize.height));

    // The callback holds copies of the hooks and the wall's number instead of the handler, so it
    // still works if the talk ends after the level is gone.
    const LevelSceneHooks hooks = _hooks;
    auto onEnd = [hooks, wallId] {
        if (wallId == kBagHintWall && hooks.showHint) {
            hooks.showHint(engine::Rect{kBagHintX, kBagHintY, kBagHintSize, kBagHintSize}, kBagHintZOrder);
        }
        if (hooks.resume) {
            hooks.resume();
        }
    };
    pauseScene();
    // Advanced before the talk opens, so the next wall is already due when the end callback runs;
    // the callback uses its own wallId. With an offset of 10, wall 3 would play step "13".
    state.tutorialWall = wallId + 1;
    if (_hooks.openTalk) {
        _hooks.openTalk(kTutorialStory, kTutorialTalkKey, std::to_string(wallId + kTutorialStepOffset), onEnd);
    } else {
        // Without a talk, its end is run at once; otherwise the scene paused above would never
        // resume.
        onEnd();
    }
}

void LevelMapHandler::DinosaurRideAnimation() {
    if (!findUsed(kRideDinosaurKind)) {
        engine::logAt(engine::LogLevel::Info, "Level map %s: no dinosaur to ride", mapName());
        return;
    }
    pauseScene();
    // Gives a number from 1 to kRideQuests: with 3 quests, a draw of 7 becomes 7 % 3 + 1 = 2.
    const int quest = engine::Random::shared().next() % kRideQuests + 1;
    const std::string key = kRideQuestPrefix + std::to_string(quest) + kRideQuestSuffix;
    // Noted before the talk, so finishRide can tell whether the talk changed the count.
    const int countBefore = GameRecord::getInstance().GetSystemItemCount(key);
    if (!_hooks.openQuestTalk) {
        finishRide(key, countBefore, 0);
        return;
    }
    // The talk may end after the level has gone; the handler is kept until then.
    engine::RefPtr<LevelMapHandler> self(this);
    _hooks.openQuestTalk(key, [self, key, countBefore](int itemId) { self->finishRide(key, countBefore, itemId); });
}

// Ends the talk and starts the ride. An unchanged quest count calls the finish hook, but the
// function goes on: cat, carriage and follower are still set up and the scene resumes. An itemId
// of 0 means that there is nothing to record.
void LevelMapHandler::finishRide(const std::string& questKey, int countBefore, int itemId) {
    if (GameRecord::getInstance().GetSystemItemCount(questKey) == countBefore && _hooks.finish) {
        _hooks.finish();
    }
    // Looked up again rather than passed along, since the dinosaur may have left the used list
    // during the talk. Without it the cat stays where it is.
    KBObject* dino = findUsed(kRideDinosaurKind);
    if (dino && _player) {
        const engine::Vec2 seat = dino->getPosition() + engine::Vec2{kRideSeatX, kRideSeatY};
        _player->setPosition(seat);
        if (b2Body* body = _player->getB2Body()) {
            // The node is placed in pixels and the body in metres, so both are set to the same
            // seat: at 32 pixels per metre, x = 320 is 10. The angle is kept.
            body->SetTransform({seat.x / KBPhysics::kPtmRatio, seat.y / KBPhysics::kPtmRatio}, body->GetAngle());
        }
        if (auto* cat = dynamic_cast<Player*>(_player.get())) {
            cat->doRideAction();
        }
    }
    // The cat's ride is an action in real time while the carriage and the baby move with the world, which runs
    // at the map's speed: scaled, all three go at one pace. A world that never advances moves neither.
    const float pace = getSpeed() > 0.0f ? kRideMapSpeed / getSpeed() : 1.0f;
    if (dino) {
        // The carriage frames take the place of the dinosaur's own animation.
        dino->stopAllActions();
        dino->runAction(engine::RepeatForever::create(engine::Animate::create(carriageAnimation())));
        if (b2Body* body = dino->getB2Body()) {
            body->SetLinearVelocity({kRideSpeed * pace, 0.0f});
        }
    }
    makeSetPieceObject(kRideFollowerKind, kRideFollowerX, kRideFollowerY, kRideFollowerSpeed * pace, kSetPieceZOrder);
    resumeScene();
    if (KBObject* bubble = findUsed(kSpeechBubbleKind)) {
        bubble->setIsDead(true);
    }
    if (itemId != 0 && _hooks.levelKey) {
        // A level key of "L1" and item 4 are stored as "L1-Item4".
        GameRecord::getInstance().AddSystemItem(_hooks.levelKey() + "-Item" + std::to_string(itemId), 1);
    }
}

} // namespace Koboru
