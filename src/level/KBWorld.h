#pragma once

#include "engine/base/MemoryCounters.h"
#include "engine/base/Vec2.h"

#include <box2d/box2d.h>

#include <memory>
#include <vector>

namespace engine {
class Node;
}

namespace Koboru {

class IKBObject;
class IPlayer;
class IReadOnlyKBObject;

// Constants of the level's physics world: Box2D settings and the rules of its contact dispatch.
namespace KBWorldConfig {
// Gravity, metres per second squared (downwards).
constexpr float kGravityY = -10.0f;
// Box2D steps per world update; each gets a third of the update's time.
constexpr int kSubSteps = 3;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 8;
// Updates between two recounts of the world's memory for the memory counters.
constexpr int kMemoryRecountFrames = 30;
// Frames a trap contact shakes the screen for.
constexpr float kShakeFrames = 10.0f;
// Vertical amplitude of the shake, pixels (the offset is -amplitude * sin(frames left)).
constexpr float kShakeAmplitude = 2.0f;
// A foot contact begun while the cat's vertical speed is below this (m/s) counts as landing.
constexpr float kLandingSpeed = 0.05f;
// One-way platforms: a cat falling faster than this (m/s, downwards) always lands...
constexpr float kOneWayFallSpeed = -1.0f;
// ... one rising at least this fast (m/s) always passes ...
constexpr float kOneWayRiseSpeed = 1.0f;
// ... and in between it lands when a contact point lies lower than this above its body origin (metres; 28.4 px).
constexpr float kOneWayContactHeight = 0.8875f;
} // namespace KBWorldConfig

// The one rigid-body world of the platform levels. It owns the Box2D world, advances it in three sub-steps per
// update, turns Box2D contacts into the game's events (the touched object's doContact, landing for the cat),
// decides per step which contacts collide (pass-through areas, traps with their screen shake, finish areas,
// one-way platforms) and scrolls the level's world node, with the shake added. Bodies are never destroyed inside
// a step: objects found dead are removed after each sub-step, and bodies destroyed through DestroyBody while the
// world steps are queued until the sub-step ends. Created on first use and kept for the process; every level
// load clears it.
class KBWorld : public b2ContactListener {
public:
    static KBWorld& getInstance();
    // Drops the world and everything in it (tests only).
    static void destroyInstance();

    // One simulation update of step seconds: the frame counter advances, the shake counts down, then three
    // sub-steps each followed by the removal of dead objects; after the last one every object is updated.
    void update(float step);
    // Places the world node at point (pixels), lowered by the shake while it lasts.
    void updatePosition(const engine::Vec2& point);
    // Destroys every joint and body (their objects are not told) and removes every child of the world node.
    // The cat is forgotten too, since it was one of those children.
    void ClearAll();

    // Bodies of the level are made and destroyed through these: making one while the world steps is refused
    // (null, logged); destroying one then is put off until the sub-step ends, and the body stops reporting its
    // object at once. DestroyBody ignores a body that is not (or no longer) in the world and says so.
    b2Body* CreateBody(const b2BodyDef& def);
    bool DestroyBody(b2Body* body);

    b2World* getB2World() const { return _world; }
    // Approximate bytes the Box2D world holds: bodies, fixtures with their shapes and broad-phase proxies,
    // contacts, joints, and the broad-phase tree (Box2D's block allocator rounds each up a little further).
    static size_t ApproximateBytes(const b2World& world);
    // Plain replacement of the stepped world; the caller owns it and registers the contact listener.
    void setB2World(b2World* world) { _world = world; }
    IPlayer* getPlayer() const { return _player; }
    // The cat must also be an IReadOnlyKBObject (its position is handed to the objects each frame).
    void setPlayer(IPlayer* player);
    bool getClear() const { return _clear; }
    void setClear(bool clear) { _clear = clear; }
    int getScore() const { return _score; }
    void setScore(int score) { _score = score; }
    // The level's world node: parent of every map object and of the cat, moved to scroll the level. Not owned;
    // the level sets it and clears it before the node goes.
    engine::Node* getWorldNode() const { return _worldNode; }
    void setWorldNode(engine::Node* node) { _worldNode = node; }
    // Updates since the world was made; never reset. The objects' behaviours use it as their time base.
    float getFrameCounter() const { return _frameCounter; }
    // Frames of screen shake left; 0 when still.
    float getShakeCounter() const { return _shakeCounter; }

    // Box2D calls these inside Step.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    KBWorld(const KBWorld&) = delete;
    KBWorld& operator=(const KBWorld&) = delete;

private:
    KBWorld();
    ~KBWorld() override;
    friend struct std::default_delete<KBWorld>;

    void initBox2D();
    void destroyPendingBodies();
    // Removes objects found dead; on the last sub-step also updates every live object.
    void visitObjects(bool lastSubStep);
    bool ownsBody(const b2Body* body) const;

    std::unique_ptr<b2World> _ownWorld;
    b2World* _world = nullptr;
    IPlayer* _player = nullptr;
    const IReadOnlyKBObject* _playerObject = nullptr;
    engine::Node* _worldNode = nullptr;
    bool _clear = false;
    int _score = 0;
    float _frameCounter = 0.0f;
    float _shakeCounter = 0.0f;
    // Bodies destroyed during a step, destroyed for real when it ends.
    std::vector<b2Body*> _pendingBodies;
    // Objects found dead in the current walk; kept to reuse the storage.
    std::vector<IKBObject*> _deadObjects;
    engine::MemoryCharge _memory{engine::MemoryOwner::LevelWorld};
};

} // namespace Koboru
