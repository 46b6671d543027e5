#pragma once

#include "level/IKBObjectAction.h"

namespace Koboru {

// The movement behaviours a map object can be given; the numbers are the types KBObjectActions is created with.
enum KBObjectActionsType : int {
    KBObjectActionsPatrolWaitPlayer = 0,
    KBObjectActionsMove = 1,
    KBObjectActionsPatrolNoWaitPlayer = 2,
    KBObjectActionsMoveDistance = 3,
};

namespace KBObjectActionsConfig {
// Behaviour properties read by the movements.
constexpr const char* kSpeed = "V";                       // pixels per second
constexpr const char* kAngle = "A";                       // degrees, 0 = right, 90 = up
constexpr const char* kPeriod = "Period";                 // world frames
constexpr const char* kDistance = "Distance";             // pixels
constexpr const char* kPlayerDistance = "PlayerDistance"; // pixels
// A mover or a waiting patroller starts once the cat is less than this many pixels to its left.
constexpr float kStartDistance = 420.0f;
// Start distance of a distance mover whose "PlayerDistance" is 0, pixels.
constexpr float kDefaultPlayerDistance = 240.0f;
// The two patrol directions, degrees.
constexpr float kHorizontalAngle = 0.0f;
constexpr float kVerticalAngle = 90.0f;
constexpr float kFullTurnDegrees = 360.0f;
constexpr float kTwoPi = 6.28318530718f;
} // namespace KBObjectActionsConfig

// The four movements of map objects. Each instance is made for one type and answers its object's per-frame
// request for a velocity with the one movement that type names; velocities are metres per second, positions
// pixels. "Keeping" means returning the body's current velocity, which is how a started mover goes on and how a
// resting patroller stays at rest.
class KBObjectActions : public IKBObjectAction {
public:
    // A new autoreleased behaviour, or null for a type outside KBObjectActionsType.
    static KBObjectActions* create(int type);
    // The behaviour that a map behaviour rectangle of this BID gives its objects, or null for a BID that gives
    // no movement.
    static KBObjectActions* createForBID(int bid);

    b2Vec2 doAction(const IReadOnlyKBObject* object, const engine::Vec2& playerPosition, int time) override;
    // Starts moving once the cat is near, then keeps going.
    virtual b2Vec2 MoveAction(const IReadOnlyKBObject* object, const engine::Vec2& playerPosition, int time);
    // Back and forth (A 0) or down and up (A 90) in cycles of Period frames, starting on a frame counter that is
    // a multiple of Period; with waitPlayer a resting patroller also waits for the cat.
    virtual b2Vec2 PatrolAction(const IReadOnlyKBObject* object, const engine::Vec2& playerPosition, int time,
                                bool waitPlayer);
    virtual b2Vec2 PatrolActionNoWaitPlayer(const IReadOnlyKBObject* object, const engine::Vec2& playerPosition,
                                            int time);
    virtual b2Vec2 PatrolActionWaitPlayer(const IReadOnlyKBObject* object, const engine::Vec2& playerPosition,
                                          int time);
    // Moves once the cat is near and stops for good after Distance pixels from where it was placed.
    virtual b2Vec2 MoveDistanceAction(const IReadOnlyKBObject* object, const engine::Vec2& playerPosition, int time);

    int getType() const { return _type; }

protected:
    using Movement = b2Vec2 (KBObjectActions::*)(const IReadOnlyKBObject*, const engine::Vec2&, int);
    KBObjectActions(int type, Movement movement) : _type(type), _movement(movement) {}

private:
    int _type;
    Movement _movement;
};

} // namespace Koboru
