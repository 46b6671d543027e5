/*
 * Runs the level's Box2D world and turns its callbacks into game events. Each update advances the
 * physics in sub-steps; during them BeginContact hands touches by the cat to the touched object,
 * and PreSolve decides whether a contact is solid. Box2D forbids changing the world while it
 * steps, so bodies to be destroyed are queued and dead objects are collected, and both are dealt
 * with between sub-steps. Live objects are updated once, after the last sub-step. updatePosition
 * places the world node and adds the shake that trap contacts start.
 */
#include "level/KBWorld.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "level/IKBObject.h"
#include "level/IPlayer.h"
#include "level/KBBodyUserData.h"
#include "level/KBPhysicsConstants.h"

#include <algorithm>
#include <cmath>

namespace Koboru {

using namespace KBWorldConfig;

namespace {

// Held in a pointer so that destroyInstance can end the world and the next getInstance can build a
// new one.
std::unique_ptr<KBWorld>& instanceSlot() {
    static std::unique_ptr<KBWorld> instance;
    return instance;
}

// The fixture on the dynamic body moves into the other one; A when both are dynamic.
struct ContactSides {
    b2Fixture* mover;
    b2Fixture* touched;
};

ContactSides sidesOf(b2Contact* contact) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    if (a->GetBody()->GetType() == b2_dynamicBody) {
        return {a, b};
    }
    // B must be the dynamic one here, as Box2D makes no contact between two bodies that are both
    // not dynamic.
    return {b, a};
}

// The object as the cat, or null: the cat is the object whose node carries the cat's tag.
IPlayer* asCat(IKBObject* object) {
    const auto* node = dynamic_cast<const engine::Node*>(object);
    if (!node || node->getTag() != KBPhysics::kPlayerTag) {
        return nullptr;
    }
    return dynamic_cast<IPlayer*>(object);
}

uint16_t categoryOf(const b2Fixture* fixture) {
    return fixture->GetFilterData().categoryBits;
}

} // namespace

KBWorld& KBWorld::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new KBWorld());
    }
    return *slot;
}

void KBWorld::destroyInstance() {
    instanceSlot().reset();
}

KBWorld::KBWorld() {
    initBox2D();
}

KBWorld::~KBWorld() = default;

void KBWorld::initBox2D() {
    _ownWorld = std::make_unique<b2World>(b2Vec2(0.0f, kGravityY));
    _world = _ownWorld.get();
    _world->SetAllowSleeping(true);
    // Bodies are not swept against static shapes, so the shortness of the sub-steps is what limits
    // how far a fast one gets into a wall.
    _world->SetContinuousPhysics(false);
    _world->SetContactListener(this);
}

void KBWorld::setPlayer(IPlayer* player) {
    _player = player;
    // The same object seen through its read-only interface; visitObjects takes the cat's position
    // from it. Null when there is no player.
    _playerObject = dynamic_cast<const IReadOnlyKBObject*>(player);
}

void KBWorld::update(float step) {
    // A call from inside a contact callback does nothing, since a step cannot be nested.
    if (!_world || _world->IsLocked()) {
        return;
    }
    // Both counters advance once per update, not per sub-step, so they count frames.
    _frameCounter += 1.0f;
    if (_shakeCounter > 0.0f) {
        _shakeCounter -= 1.0f;
    }
    for (int subStep = 0; subStep < kSubSteps; ++subStep) {
        _world->Step(step / static_cast<float>(kSubSteps), kVelocityIterations, kPositionIterations);
        // Queued bodies go before the walk, so it does not meet bodies whose objects have already
        // let go of them.
        destroyPendingBodies();
        visitObjects(subStep == kSubSteps - 1);
    }
    // A remainder of 1 puts the recount on the frame after each multiple, not on every frame, as
    // it walks all bodies and fixtures.
    if (static_cast<long>(_frameCounter) % kMemoryRecountFrames == 1) {
        _memory.set(ApproximateBytes(*_world));
    }
}

// An estimate from type sizes and counts, without the allocator's own overhead.
size_t KBWorld::ApproximateBytes(const b2World& world) {
    size_t bytes = sizeof(b2World);
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        bytes += sizeof(b2Body);
        for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            const b2Shape* shape = fixture->GetShape();
            // Box2D keeps one proxy for each child of a shape; a chain has one child per edge, the
            // other shapes have one.
            bytes += sizeof(b2Fixture) + sizeof(b2FixtureProxy) * static_cast<size_t>(shape->GetChildCount());
            switch (shape->GetType()) {
            case b2Shape::e_circle:
                bytes += sizeof(b2CircleShape);
                break;
            case b2Shape::e_edge:
                bytes += sizeof(b2EdgeShape);
                break;
            case b2Shape::e_polygon:
                bytes += sizeof(b2PolygonShape);
                break;
            case b2Shape::e_chain:
                // A chain keeps its vertices in a separate allocation, so they are added to the
                // shape's size.
                bytes += sizeof(b2ChainShape) +
                         sizeof(b2Vec2) * static_cast<size_t>(static_cast<const b2ChainShape*>(shape)->m_count);
                break;
            default:
                break;
            }
        }
    }
    // A contact is one of Box2D's pair classes (about the polygon one's size); the tree keeps about two nodes a
    // proxy; a joint is taken at the size of the largest kind the levels use.
    bytes += static_cast<size_t>(world.GetContactCount()) * sizeof(b2Contact);
    bytes += static_cast<size_t>(world.GetProxyCount()) * 2 * sizeof(b2TreeNode);
    bytes += static_cast<size_t>(world.GetJointCount()) * sizeof(b2RevoluteJoint);
    return bytes;
}

// Needs an unlocked world, so it runs after Step has returned.
void KBWorld::destroyPendingBodies() {
    for (b2Body* body : _pendingBodies) {
        _world->DestroyBody(body);
    }
    _pendingBodies.clear();
}

void KBWorld::visitObjects(bool lastSubStep) {
    // The zero vector of the earlier sub-steps is never used, because objects are updated only in
    // the last one.
    const engine::Vec2 playerPosition = lastSubStep && _playerObject ? _playerObject->getPosition() : engine::Vec2{};
    _deadObjects.clear();
    for (b2Body* body = _world->GetBodyList(); body;) {
        // An object's update may move its own body but must not cost us the link.
        b2Body* next = body->GetNext();
        if (IKBObject* object = objectOfBody(body)) {
            if (object->getIsDead()) {
                _deadObjects.push_back(object);
            } else if (lastSubStep) {
                object->updateObject(playerPosition, _frameCounter);
            }
        }
        body = next;
    }
    // Removal destroys bodies, so it waits until the walk is over.
    for (IKBObject* object : _deadObjects) {
        object->RemoveFromMap();
    }
    _deadObjects.clear();
}

void KBWorld::updatePosition(const engine::Vec2& point) {
    if (!_worldNode) {
        return;
    }
    // The sine of the falling counter moves the node up and down only: at 3, 2 and 1 the offset is
    // about 0.14, 0.91 and 0.84 of the amplitude. At 0 the node sits exactly on the point.
    if (_shakeCounter != 0.0f) {
        _worldNode->setPosition(point.x, point.y - kShakeAmplitude * std::sin(_shakeCounter));
    } else {
        _worldNode->setPosition(point);
    }
}

void KBWorld::ClearAll() {
    if (_world) {
        if (_world->IsLocked()) {
            engine::logAt(engine::LogLevel::Warning, "KBWorld: ClearAll during a physics step ignored");
            return;
        }
        // Destroying a body also destroys its joints, so removing the joints first keeps the two
        // walks independent. The next pointer is read before each destruction frees the current
        // element.
        for (b2Joint* joint = _world->GetJointList(); joint;) {
            b2Joint* next = joint->GetNext();
            _world->DestroyJoint(joint);
            joint = next;
        }
        for (b2Body* body = _world->GetBodyList(); body;) {
            b2Body* next = body->GetNext();
            _world->DestroyBody(body);
            body = next;
        }
    }
    // The queued bodies were destroyed with the rest; left in the list, they would be destroyed a
    // second time by the next update.
    _pendingBodies.clear();
    _deadObjects.clear();
    _memory.set(_world ? ApproximateBytes(*_world) : 0);
    setPlayer(nullptr);
    if (_worldNode) {
        _worldNode->removeAllChildren();
    }
}

// Returns null without a world or during a step, so callers must check the result.
b2Body* KBWorld::CreateBody(const b2BodyDef& def) {
    if (!_world) {
        return nullptr;
    }
    if (_world->IsLocked()) {
        engine::logAt(engine::LogLevel::Warning, "KBWorld: a body cannot be made during a physics step");
        return nullptr;
    }
    return _world->CreateBody(&def);
}

// True means the body is destroyed or queued for it; in both cases the caller must drop its
// pointer.
bool KBWorld::DestroyBody(b2Body* body) {
    if (!body || !_world) {
        return false;
    }
    if (!ownsBody(body)) {
        engine::logAt(engine::LogLevel::Warning, "KBWorld: destroying a body that is not in the world ignored");
        return false;
    }
    if (_world->IsLocked()) {
        // Cuts the link to the object, which may be gone before the step ends while the body is
        // still in the world.
        body->GetUserData().pointer = 0;
        // The same body may be handed in twice within one step but must be destroyed once.
        if (std::find(_pendingBodies.begin(), _pendingBodies.end(), body) == _pendingBodies.end()) {
            _pendingBodies.push_back(body);
        }
        return true;
    }
    _world->DestroyBody(body);
    return true;
}

// Compares addresses and never reads through body, so a pointer left over from ClearAll can be
// asked about. The cost grows with the number of bodies.
bool KBWorld::ownsBody(const b2Body* body) const {
    for (const b2Body* candidate = _world->GetBodyList(); candidate; candidate = candidate->GetNext()) {
        if (candidate == body) {
            return true;
        }
    }
    return false;
}

void KBWorld::BeginContact(b2Contact* contact) {
    const ContactSides sides = sidesOf(contact);
    b2Body* moverBody = sides.mover->GetBody();
    IKBObject* mover = objectOfBody(moverBody);
    IKBObject* touched = objectOfBody(sides.touched->GetBody());
    if (!mover || !touched) {
        return;
    }
    IPlayer* cat = asCat(mover);
    if (!cat) {
        return;
    }
    // A dead object has no more effect, but the cat can still land on it below.
    if (!touched->getIsDead()) {
        touched->doContact(cat);
    }
    // The velocity is read after the contact has run, so the upward speed from a bounce pad is
    // already in it.
    if (moverBody->GetLinearVelocity().y < kLandingSpeed && categoryOf(sides.mover) == KBCategory::kFoot) {
        cat->run();
    }
}

void KBWorld::EndContact(b2Contact* /*contact*/) {}

// Box2D calls this in each step for a touching contact, and SetEnabled(false) holds for that step
// only, so the decision is made anew each time.
void KBWorld::PreSolve(b2Contact* contact, const b2Manifold* /*oldManifold*/) {
    const ContactSides sides = sidesOf(contact);
    b2Body* moverBody = sides.mover->GetBody();
    IKBObject* mover = objectOfBody(moverBody);
    IKBObject* touched = objectOfBody(sides.touched->GetBody());
    if (!mover || !touched) {
        contact->SetEnabled(false);
        return;
    }
    switch (categoryOf(sides.touched)) {
    case KBCategory::kTreasure:
        contact->SetEnabled(false);
        break;
    case KBCategory::kTrap:
        contact->SetEnabled(false);
        // Only the cat's own contacts are game events.
        if (asCat(mover)) {
            // Set again for as long as the cat touches the trap, so the shake runs its full length
            // from the last touch.
            _shakeCounter = kShakeFrames;
        }
        break;
    case KBCategory::kFinish:
        contact->SetEnabled(false);
        if (asCat(mover)) {
            _clear = true;
        }
        break;
    case KBCategory::kOneWay: {
        // The cat's side and head edges pass through, so only its feet can be held by the
        // platform.
        if (categoryOf(sides.mover) != KBCategory::kFoot) {
            contact->SetEnabled(false);
            break;
        }
        const float vy = moverBody->GetLinearVelocity().y;
        // A foot falling faster than this is held. One rising at kOneWayRiseSpeed or more passes,
        // and speeds in between are decided by where the contact lies on the body.
        if (vy < kOneWayFallSpeed) {
            break;
        }
        if (vy >= kOneWayRiseSpeed) {
            contact->SetEnabled(false);
            break;
        }
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        // Only the first pointCount entries of the world manifold are filled in.
        const int count = contact->GetManifold()->pointCount;
        bool low = false;
        for (int i = 0; i < count && !low; ++i) {
            // Measured in the mover's own coordinates: one point near the bottom of the body is
            // enough to count as standing, while contacts higher up let the platform slip through.
            low = moverBody->GetLocalPoint(manifold.points[i]).y < kOneWayContactHeight;
        }
        if (!low) {
            contact->SetEnabled(false);
        }
        break;
    }
    default:
        break;
    }
}

void KBWorld::PostSolve(b2Contact* /*contact*/, const b2ContactImpulse* /*impulse*/) {}

} // namespace Koboru
