#pragma once

// Test driver for the level's physics world: fake map objects and a fake cat that carry the categories and user
// data the level's bodies carry, a fixture that builds them on a world node and steps frames, and a listener
// that records what the world decided for each contact.

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/testing/TestEnvironment.h"
#include "level/IKBObject.h"
#include "level/IKBObjectAction.h"
#include "level/IKBObjectContact.h"
#include "level/IPlayer.h"
#include "level/KBBodyUserData.h"
#include "level/KBPhysicsConstants.h"
#include "level/KBWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kbworld_test {

using Koboru::IKBObject;
using Koboru::IPlayer;
using Koboru::KBWorld;
namespace KBCategory = Koboru::KBCategory;

constexpr float kPtm = Koboru::KBPhysics::kPtmRatio;
constexpr float kFrame = 1.0f / 60.0f;
// The cat's foot lies this far below its body origin, pixels.
constexpr float kCatFootDepth = 0.9375f * kPtm;

// Ordered record of what the fakes were asked to do, shared by every fake of a test.
using EventLog = std::vector<std::string>;

// A contact behaviour that runs a test's callable.
class RecordingContact : public Koboru::IKBObjectContact {
public:
    using Callback = std::function<void(IPlayer*, IKBObject*)>;
    static RecordingContact* create(Callback callback) {
        auto* contact = new RecordingContact(std::move(callback));
        contact->autorelease();
        return contact;
    }
    void doContact(IPlayer* player, IKBObject* object) override { _callback(player, object); }

private:
    explicit RecordingContact(Callback callback) : _callback(std::move(callback)) {}
    Callback _callback;
};

// A movement behaviour with a fixed velocity that records the times it was asked at.
class RecordingAction : public Koboru::IKBObjectAction {
public:
    static RecordingAction* create(b2Vec2 velocity) {
        auto* action = new RecordingAction(velocity);
        action->autorelease();
        return action;
    }
    b2Vec2 doAction(const Koboru::IReadOnlyKBObject* /*object*/, const engine::Vec2& /*playerPosition*/,
                    int time) override {
        times.push_back(time);
        return _velocity;
    }
    std::vector<int> times;

private:
    explicit RecordingAction(b2Vec2 velocity) : _velocity(velocity) {}
    b2Vec2 _velocity;
};

// A map object: a node with one box body, as a tile object or an event area has.
class FakeObject : public engine::Node, public IKBObject {
public:
    static FakeObject* create(std::string name, EventLog* log) {
        auto* object = new FakeObject(std::move(name), log);
        object->autorelease();
        return object;
    }

    const std::string& name() const { return _name; }

    // A box of size (w, h) pixels centred at (x, y) pixels. Without user data the body belongs to nobody.
    b2Body* makeBox(b2BodyType type, float x, float y, float w, float h, uint16_t category,
                    uint16_t mask = KBCategory::kAll, bool withUserData = true) {
        EXPECT_GT(w, 1.0f);
        EXPECT_GT(h, 1.0f);
        b2BodyDef def;
        def.type = type;
        def.position.Set(x / kPtm, y / kPtm);
        def.fixedRotation = true;
        if (withUserData) {
            def.userData = Koboru::toBodyUserData(this);
        }
        _body = KBWorld::getInstance().CreateBody(def);
        b2PolygonShape box;
        box.SetAsBox(w / kPtm * 0.5f, h / kPtm * 0.5f);
        addFixture(box, category, mask, 0.0f, type == b2_dynamicBody ? 1.0f : 0.0f);
        setPosition(x, y);
        return _body;
    }
    b2Fixture* addFixture(const b2Shape& shape, uint16_t category, uint16_t mask, float friction,
                          float density = 0.0f) {
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.friction = friction;
        fixture.restitution = 0.0f;
        fixture.density = density;
        fixture.filter.categoryBits = category;
        fixture.filter.maskBits = mask;
        return _body->CreateFixture(&fixture);
    }
    void setContact(Koboru::IKBObjectContact* contact) { _contact = contact; }
    void setAction(Koboru::IKBObjectAction* action) { _action = action; }

    // What the world did to the object.
    int contacts = 0;
    int removals = 0;
    bool removedDuringStep = false;
    std::vector<std::pair<engine::Vec2, float>> updates;

    // IReadOnlyKBObject
    b2Body* getB2Body() const override { return _body; }
    const engine::ValueMap& getActionMeta() const override { return _meta; }
    const engine::ValueMap& getDialogMeta() const override { return _meta; }
    engine::Vec2 getPosition() const override {
        return _body ? engine::Vec2{_body->GetPosition().x * kPtm, _body->GetPosition().y * kPtm} : Node::getPosition();
    }
    engine::Vec2 getWorldPosition() const override {
        return getPosition() + (getParent() ? getParent()->getPosition() : engine::Vec2{});
    }
    engine::Vec2 getOriPosition() const override { return _ori; }
    int getKBID() const override { return _kbid; }

    // IKBObject
    void SetXYSA(float x, float y, float /*speed*/, float /*angle*/) override { _ori = {x, y}; }
    void updateObject() override { setPosition(getPosition()); }
    void updateObject(const engine::Vec2& playerPosition, float time) override {
        updates.emplace_back(playerPosition, time);
        if (_action && _body) {
            _body->SetLinearVelocity(_action->doAction(this, playerPosition, static_cast<int>(time)));
        }
        updateObject();
    }
    bool CheckInMap() const override { return !_dead; }
    void ShowOnMap() override { setVisible(true); }
    void RemoveFromMap() override {
        ++removals;
        _log->push_back("remove " + _name);
        removedDuringStep = removedDuringStep || KBWorld::getInstance().getB2World()->IsLocked();
        setVisible(false);
        if (_body) {
            KBWorld::getInstance().DestroyBody(_body);
            _body = nullptr;
        }
        _dead = true;
    }
    void SetID(int kbid) override { _kbid = kbid; }
    void SetDialogEvent() override {}
    void SetID(int kbid, float width, float height, int /*categoryBits*/, int /*maskBits*/) override {
        _kbid = kbid;
        setContentSize({width, height});
    }
    void RunBounceAction() override {}
    void UpdateDialogPicture() override {}
    bool getIsDead() const override { return _dead; }
    void setIsDead(bool dead) override { _dead = dead; }
    void doContact(IPlayer* player) override {
        ++contacts;
        _log->push_back("contact " + _name);
        if (_contact) {
            _contact->doContact(player, this);
        }
    }

protected:
    FakeObject(std::string name, EventLog* log) : _name(std::move(name)), _log(log) {
        setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    }

    std::string _name;
    EventLog* _log;
    b2Body* _body = nullptr;
    bool _dead = false;
    int _kbid = 0;
    engine::Vec2 _ori;
    engine::ValueMap _meta;
    engine::RefPtr<Koboru::IKBObjectContact> _contact;
    engine::RefPtr<Koboru::IKBObjectAction> _action;
};

// The cat: tag 2, a dynamic body with the cat's five fixtures (or one test fixture instead), and the IPlayer
// operations the world and the contacts call, recorded.
class FakeCat : public FakeObject, public IPlayer {
public:
    static FakeCat* create(EventLog* log) {
        auto* cat = new FakeCat(log);
        cat->autorelease();
        return cat;
    }

    // The cat's body with its centre at (x, y) pixels: foot edge and foot circle (foot category), two side edges
    // and a head edge, all one-sided with ghost vertices, as the level's cat has them.
    b2Body* makeCatBody(float x, float y) {
        makeDynamicBody(x, y);
        addEdge({-0.2289375f, -0.9375f}, {0.2085625f, -0.9375f}, {-1.2601875f, -0.18596875f}, {1.2398125f, 1.8140312f},
                KBCategory::kFoot, 0.8f);
        addEdge({0.2398125f, -0.875f}, {0.2398125f, 0.8140312f}, {-1.2601875f, -1.9375f}, {-1.2601875f, 1.8140312f},
                KBCategory::kWall, 0.0f);
        addEdge({0.2398125f, 0.8140312f}, {-0.2601875f, 0.8140312f}, {0.2398125f, -0.9375f}, {-0.2601875f, -0.9375f},
                KBCategory::kWall, 0.0f);
        addEdge({-0.2601875f, 0.8140312f}, {-0.2601875f, -0.875f}, {1.2398125f, 1.8140312f}, {1.2398125f, -1.9375f},
                KBCategory::kWall, 0.0f);
        b2CircleShape circle;
        circle.m_radius = 0.09375f;
        circle.m_p.Set(0.0f, -0.84375f);
        addFixture(circle, KBCategory::kFoot, KBCategory::kAll, 0.0f);
        giveUnitMass();
        return _body;
    }
    // A dynamic body at (x, y) pixels with one box of the category whose bottom lies bottom metres above the
    // body origin (negative: below).
    b2Body* makeProbeBody(float x, float y, float bottom, uint16_t category) {
        makeDynamicBody(x, y);
        b2PolygonShape box;
        box.SetAsBox(0.25f, 0.25f, {0.0f, bottom + 0.25f}, 0.0f);
        addFixture(box, category, KBCategory::kAll, 0.0f);
        giveUnitMass();
        return _body;
    }

    int runs = 0;
    int injuries = 0;
    int checkPoint = 0;
    int ghosts = 0;

    b2Body* getB2Body() const override { return _body; }
    void jump() override {}
    void run() override {
        ++runs;
        _log->push_back("run");
    }
    void runLeft() override {}
    void runRight() override {}
    void runLeftStop() override {}
    void runRightStop() override {}
    void revive() override {}
    // As the cat does while it blinks: traps no longer collide.
    void injury(int /*damage*/) override {
        ++injuries;
        for (b2Fixture* fixture = _body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            b2Filter filter = fixture->GetFilterData();
            filter.maskBits = static_cast<uint16_t>(KBCategory::kAll & ~KBCategory::kTrap);
            fixture->SetFilterData(filter);
        }
    }
    void stop() override {}
    void setCheckPoint(int x) override { checkPoint = x; }
    void addGhost(int count) override { ghosts += count; }
    void setRunningMode(bool /*running*/) override {}

private:
    explicit FakeCat(EventLog* log) : FakeObject("cat", log) { setTag(Koboru::KBPhysics::kPlayerTag); }

    void makeDynamicBody(float x, float y) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(x / kPtm, y / kPtm);
        def.fixedRotation = true;
        def.userData = Koboru::toBodyUserData(this);
        _body = KBWorld::getInstance().CreateBody(def);
        setPosition(x, y);
    }
    // Box2D 2.4 leaves a dynamic body whose fixtures have no density without mass, so gravity would not move it;
    // the cat weighs the 1 kg that older Box2D gave such a body.
    void giveUnitMass() {
        b2MassData mass;
        mass.mass = 1.0f;
        mass.center.SetZero();
        mass.I = 0.0f;
        _body->SetMassData(&mass);
    }
    void addEdge(b2Vec2 v1, b2Vec2 v2, b2Vec2 ghost0, b2Vec2 ghost3, uint16_t category, float friction) {
        b2EdgeShape edge;
        edge.SetOneSided(ghost0, v1, v2, ghost3);
        edge.m_radius = 0.01f;
        addFixture(edge, category, KBCategory::kAll, friction);
    }
};

// Stands between Box2D and the world while it lives and records each pre-solve decision the world made.
class PreSolveRecorder : public b2ContactListener {
public:
    struct Decision {
        uint16_t moverCategory;
        std::string touched;
        float moverVy;
        bool enabled;
    };

    PreSolveRecorder() { KBWorld::getInstance().getB2World()->SetContactListener(this); }
    ~PreSolveRecorder() override { KBWorld::getInstance().getB2World()->SetContactListener(&KBWorld::getInstance()); }
    PreSolveRecorder(const PreSolveRecorder&) = delete;
    PreSolveRecorder& operator=(const PreSolveRecorder&) = delete;

    void BeginContact(b2Contact* contact) override { KBWorld::getInstance().BeginContact(contact); }
    void EndContact(b2Contact* contact) override { KBWorld::getInstance().EndContact(contact); }
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override {
        KBWorld::getInstance().PreSolve(contact, oldManifold);
        b2Fixture* mover = contact->GetFixtureA();
        b2Fixture* touched = contact->GetFixtureB();
        if (mover->GetBody()->GetType() != b2_dynamicBody) {
            std::swap(mover, touched);
        }
        auto* object = dynamic_cast<FakeObject*>(Koboru::objectOfBody(touched->GetBody()));
        decisions.push_back({mover->GetFilterData().categoryBits, object ? object->name() : std::string("none"),
                             mover->GetBody()->GetLinearVelocity().y, contact->IsEnabled()});
    }

    // Decisions about one touched object, in order.
    std::vector<Decision> about(const std::string& touched) const {
        std::vector<Decision> found;
        for (const Decision& decision : decisions) {
            if (decision.touched == touched) {
                found.push_back(decision);
            }
        }
        return found;
    }

    std::vector<Decision> decisions;
};

// A fresh world on a fresh world node for every test; objects stay inspectable after the world drops them.
class KBWorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testing::resetEngine();
        KBWorld::destroyInstance();
        _worldNode = engine::Node::create();
        world().setWorldNode(_worldNode.get());
    }
    void TearDown() override {
        world().ClearAll();
        world().setWorldNode(nullptr);
        KBWorld::destroyInstance();
        _objects.clear();
        _worldNode.reset();
        engine::testing::resetEngine();
    }

    static KBWorld& world() { return KBWorld::getInstance(); }
    engine::Node* worldNode() const { return _worldNode.get(); }

    // A kinematic box centred at (x, y) pixels, with a contact that records nothing beyond the object's count.
    FakeObject* addBox(const std::string& name, float x, float y, float w, float h, uint16_t category,
                       bool withUserData = true, b2BodyType type = b2_kinematicBody) {
        FakeObject* object = FakeObject::create(name, &log);
        object->makeBox(type, x, y, w, h, category, KBCategory::kAll, withUserData);
        adopt(object);
        return object;
    }
    // Wide ground whose top is at y pixels.
    FakeObject* addGround(float top = 0.0f) { return addBox("ground", 0.0f, top - 16.0f, 2000.0f, 32.0f, 0x0001); }
    // The cat with its centre at (x, y) pixels, registered with the world.
    FakeCat* addCat(float x, float y) {
        FakeCat* cat = FakeCat::create(&log);
        cat->makeCatBody(x, y);
        adopt(cat);
        world().setPlayer(cat);
        return cat;
    }
    FakeCat* addProbe(float x, float y, float bottom, uint16_t category) {
        FakeCat* cat = FakeCat::create(&log);
        cat->makeProbeBody(x, y, bottom, category);
        adopt(cat);
        world().setPlayer(cat);
        return cat;
    }
    void adopt(FakeObject* object) {
        worldNode()->addChild(object);
        _objects.emplace_back(object);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            world().update(kFrame);
        }
    }
    // Steps frames until the predicate holds or the limit passes; the frames it took, or -1.
    int framesUntil(const std::function<bool()>& done, int limit = 300) {
        for (int i = 1; i <= limit; ++i) {
            world().update(kFrame);
            if (done()) {
                return i;
            }
        }
        return -1;
    }

    static RecordingContact* markDead() {
        return RecordingContact::create([](IPlayer*, IKBObject* object) { object->setIsDead(true); });
    }

    EventLog log;

private:
    engine::RefPtr<engine::Node> _worldNode;
    std::vector<engine::RefPtr<FakeObject>> _objects;
};

} // namespace kbworld_test
