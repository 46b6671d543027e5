/*
 * Computes the velocity of a moving map object, in metres per second, from its behaviour
 * properties, the player's position and the time. create binds one movement method to the type,
 * and doAction calls it through that pointer; the caller puts the result on the body. The
 * movements keep no state of their own: the body's current velocity, read back through the object,
 * tells them whether it is already moving.
 */
#include "level/KBObjectActions.h"

#include "level/IReadOnlyKBObject.h"
#include "level/KBPhysicsConstants.h"
#include "level/LevelMapHandler.h"

#include <box2d/b2_body.h>

#include <cmath>

namespace Koboru {

using namespace KBObjectActionsConfig;
using KBPhysics::kPtmRatio;

namespace {

// A missing key reads as zero, which the movements give a meaning: no speed, no travel or the
// default player distance.
float floatOf(const engine::ValueMap& meta, const char* key) {
    const auto it = meta.find(key);
    return it == meta.end() ? 0.0f : it->second.asFloat();
}

int intOf(const engine::ValueMap& meta, const char* key) {
    const auto it = meta.find(key);
    return it == meta.end() ? 0 : it->second.asInt();
}

// The body's current velocity; an object without a body is at rest.
b2Vec2 kept(const IReadOnlyKBObject* object) {
    const b2Body* body = object->getB2Body();
    return body ? body->GetLinearVelocity() : b2Vec2_zero;
}

// Speed and direction of the behaviour as V cos(theta) and V sin(theta), still in pixels per second.
struct Heading {
    float angle = 0.0f; // degrees, as given
    float x = 0.0f;
    float y = 0.0f;
};

// A speed of 100 at 90 degrees gives an x of about 0 and a y of about 100.
Heading headingOf(const engine::ValueMap& meta) {
    Heading heading;
    heading.angle = floatOf(meta, kAngle);
    const float speed = floatOf(meta, kSpeed);
    const float theta = heading.angle * kTwoPi / kFullTurnDegrees;
    heading.x = speed * std::cos(theta);
    heading.y = speed * std::sin(theta);
    return heading;
}

b2Vec2 movingVelocity(const engine::ValueMap& meta) {
    const Heading heading = headingOf(meta);
    return {heading.x / kPtmRatio, heading.y / kPtmRatio};
}

} // namespace

KBObjectActions* KBObjectActions::create(int type) {
    Movement movement = nullptr;
    switch (type) {
    case KBObjectActionsPatrolWaitPlayer:
        movement = &KBObjectActions::PatrolActionWaitPlayer;
        break;
    case KBObjectActionsMove:
        movement = &KBObjectActions::MoveAction;
        break;
    case KBObjectActionsPatrolNoWaitPlayer:
        movement = &KBObjectActions::PatrolActionNoWaitPlayer;
        break;
    case KBObjectActionsMoveDistance:
        movement = &KBObjectActions::MoveDistanceAction;
        break;
    default:
        return nullptr;
    }
    auto* action = new KBObjectActions(type, movement);
    action->autorelease();
    return action;
}

KBObjectActions* KBObjectActions::createForBID(int bid) {
    switch (bid) {
    case LevelMapConfig::kBidPatrolWaitPlayer:
        return create(KBObjectActionsPatrolWaitPlayer);
    case LevelMapConfig::kBidMove:
        return create(KBObjectActionsMove);
    case LevelMapConfig::kBidPatrolNoWaitPlayer:
        return create(KBObjectActionsPatrolNoWaitPlayer);
    case LevelMapConfig::kBidMoveDistance:
        return create(KBObjectActionsMoveDistance);
    default:
        return nullptr;
    }
}

b2Vec2 KBObjectActions::doAction(const IReadOnlyKBObject* object, const engine::Vec2& playerPosition, int time) {
    if (!object || !_movement) {
        return b2Vec2_zero;
    }
    return (this->*_movement)(object, playerPosition, time);
}

// The distance is signed, so an object the player has passed counts as near. Once set moving, it
// keeps its velocity even if the player falls back out of range.
b2Vec2 KBObjectActions::MoveAction(const IReadOnlyKBObject* object, const engine::Vec2& playerPosition, int) {
    if (object->getPosition().x - playerPosition.x < kStartDistance) {
        return movingVelocity(object->getActionMeta());
    }
    return kept(object);
}

b2Vec2 KBObjectActions::PatrolAction(const IReadOnlyKBObject* object, const engine::Vec2& playerPosition, int time,
                                     bool waitPlayer) {
    const b2Vec2 current = kept(object);
    // The wait holds only an object without sideways velocity; one already moving sideways goes on
    // patrolling when the player drops back.
    if (waitPlayer && object->getPosition().x - playerPosition.x > kStartDistance && current.x == 0.0f) {
        return current;
    }
    const engine::ValueMap& meta = object->getActionMeta();
    const int period = intOf(meta, kPeriod);
    if (period <= 0) {
        // Content the loader should have refused: such a patroller does not move.
        return b2Vec2_zero;
    }
    // The second remainder maps negative times into the period as well: time -1 with period 4
    // gives phase 3.
    const int phase = ((time % period) + period) % period;
    // An object without sideways velocity starts only at the beginning of a period, so its first
    // outward half is complete. With period 4 and time 5 the phase is 1, and it waits until time
    // 8; phases 0 and 1 then go out, 2 and 3 back.
    if (phase != 0 && current.x == 0.0f) {
        return current;
    }
    const bool firstHalf = phase < period / 2;
    const Heading heading = headingOf(meta);
    // The angle is compared in degrees as given. Only the two patrol angles move the object; with
    // another angle it gets zero velocity.
    if (heading.angle == kHorizontalAngle) {
        return {(firstHalf ? heading.x : -heading.x) / kPtmRatio, heading.y / kPtmRatio};
    }
    if (heading.angle == kVerticalAngle) {
        // A vertical patroller runs against its heading in the first half and along it in the
        // second.
        return {heading.x / kPtmRatio, (firstHalf ? -heading.y : heading.y) / kPtmRatio};
    }
    return b2Vec2_zero;
}

b2Vec2 KBObjectActions::PatrolActionNoWaitPlayer(const IReadOnlyKBObject* object, const engine::Vec2& playerPosition,
                                                 int time) {
    return PatrolAction(object, playerPosition, time, false);
}

b2Vec2 KBObjectActions::PatrolActionWaitPlayer(const IReadOnlyKBObject* object, const engine::Vec2& playerPosition,
                                               int time) {
    return PatrolAction(object, playerPosition, time, true);
}

b2Vec2 KBObjectActions::MoveDistanceAction(const IReadOnlyKBObject* object, const engine::Vec2& playerPosition, int) {
    const engine::ValueMap& meta = object->getActionMeta();
    const engine::Vec2 position = object->getPosition();
    const engine::Vec2 ori = object->getOriPosition();
    const float dx = position.x - ori.x;
    const float dy = position.y - ori.y;
    const float distance = floatOf(meta, kDistance);
    // Squares are compared, which saves a root. With a distance of 100, an offset of (60, 80) is
    // exactly at the limit and may still move; the first position beyond it stops the object.
    if (dx * dx + dy * dy > distance * distance) {
        return b2Vec2_zero;
    }
    float start = floatOf(meta, kPlayerDistance);
    if (start == 0.0f) {
        start = kDefaultPlayerDistance;
    }
    if (position.x - playerPosition.x < start) {
        return movingVelocity(meta);
    }
    return kept(object);
}

} // namespace Koboru
