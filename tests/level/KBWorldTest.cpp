/*
 * Runs the physics world through whole frames with fake objects and a fake cat, and checks what a
 * level sees of it: landings, contact reports, screen shake, the clear flag, object updates and
 * clean-up. Tests place bodies in pixels, step until a contact or for a fixed number of frames,
 * then read the counters that the fakes keep. The world is a singleton that the fixture recreates
 * for each test, so its counters start afresh, while ClearAll within a test keeps the same
 * instance.
 */
#include "KBWorldTestSupport.h"

#include <algorithm>
#include <cmath>

namespace kbworld_test {
namespace {

using KBWorldTest = KBWorldFixture;

TEST_F(KBWorldTest, WorldSettings) {
    b2World* box2d = world().getB2World();
    ASSERT_NE(box2d, nullptr);
    EXPECT_EQ(box2d->GetGravity(), b2Vec2(0.0f, -10.0f));
    EXPECT_TRUE(box2d->GetAllowSleeping());
    EXPECT_FALSE(box2d->GetContinuousPhysics());
    EXPECT_EQ(&KBWorld::getInstance(), &world());
}

TEST_F(KBWorldTest, TheLevelWorldCounterFollowsTheBodiesInTheWorld) {
    const auto held = [] { return engine::MemoryCounters::held(engine::MemoryOwner::LevelWorld); };
    // The baseline is taken on a cleared world, so that the comparison after the second ClearAll
    // is like with like.
    world().ClearAll();
    const int64_t empty = held();
    addGround(0.0f);
    for (int i = 0; i < 20; ++i) {
        addBox("box", 40.0f * static_cast<float>(i), 100.0f, 16.0f, 16.0f, KBCategory::kWall);
    }
    // Recounted every few updates, not at each body.
    frames(Koboru::KBWorldConfig::kMemoryRecountFrames + 1);
    // The 21 bodies are the ground and the 20 boxes, with one polygon fixture apiece. This is a
    // lower bound, so the counter may include other memory of the world.
    EXPECT_GE(held() - empty, 21 * static_cast<int64_t>(sizeof(b2Body) + sizeof(b2Fixture) + sizeof(b2PolygonShape)));
    world().ClearAll();
    EXPECT_EQ(held(), empty);
}

TEST_F(KBWorldTest, CatLandsAndStandsOnGround) {
    FakeObject* ground = addGround(0.0f);
    FakeCat* cat = addCat(100.0f, 130.0f);

    // The world signals a landing by calling run() on the player. A timeout gives -1, which the
    // assertion below turns into a failure.
    const int landed = framesUntil([&] { return cat->runs > 0; });
    ASSERT_GT(landed, 0);
    EXPECT_GE(ground->contacts, 1);
    frames(60);
    const float standing = cat->getPosition().y;
    EXPECT_NEAR(standing, kCatFootDepth, 1.5f);
    EXPECT_NEAR(cat->getB2Body()->GetLinearVelocity().y, 0.0f, 0.01f);
    // A second of standing still must neither sink the cat nor make it creep sideways.
    frames(60);
    EXPECT_NEAR(cat->getPosition().y, standing, 0.1f);
    EXPECT_FLOAT_EQ(cat->getPosition().x, 100.0f);
}

TEST_F(KBWorldTest, OnlyAFootContactIsALanding) {
    addGround(0.0f);
    // A wall touching the cat's right side edge all the way down.
    FakeObject* wall = addBox("wall", 124.0f, 150.0f, 32.0f, 300.0f, KBCategory::kWall);
    // The cat's side edge lies 0.24 m, about 7.7 px, right of its centre, so at x = 100 it reaches
    // the wall's face at 108 within Box2D's collision skin. The feet start at 170 px, which leaves
    // time for the wall contact to come well before the ground.
    FakeCat* cat = addCat(100.0f, 200.0f);

    ASSERT_GT(framesUntil([&] { return wall->contacts > 0; }), 0);
    EXPECT_EQ(cat->runs, 0);
    ASSERT_GT(framesUntil([&] { return cat->runs > 0; }), 0);
    EXPECT_NEAR(cat->getPosition().y, kCatFootDepth, 1.5f);
}

// The cat falls from above onto a floating box of each category, with ground further down.
struct CategoryCase {
    const char* name;
    uint16_t category;
    // When false, the body has no owner that the world could report a contact to.
    bool withUserData;
    // Whether the cat comes to rest on the box; otherwise it must fall through to the ground.
    bool solid;
    bool reported;
    bool shakes;
    // Whether the touch sets the world's clear flag.
    bool clears;
};

class KBWorldCategoryTest : public KBWorldFixture, public ::testing::WithParamInterface<CategoryCase> {};

TEST_P(KBWorldCategoryTest, FallingOntoBox) {
    const CategoryCase& param = GetParam();
    constexpr float kBoxTop = 100.0f;
    addGround(0.0f);
    FakeObject* box = addBox("box", 100.0f, kBoxTop - 8.0f, 64.0f, 16.0f, param.category, param.withUserData);
    FakeCat* cat = addCat(100.0f, 200.0f);

    // The shake has run out long before the 180 frames end, so its peak is sampled after each
    // frame.
    float maxShake = 0.0f;
    for (int i = 0; i < 180; ++i) {
        frames(1);
        maxShake = std::max(maxShake, world().getShakeCounter());
    }
    const float restingFoot = cat->getPosition().y - kCatFootDepth;
    EXPECT_NEAR(restingFoot, param.solid ? kBoxTop : 0.0f, 1.5f);
    EXPECT_EQ(box->contacts > 0, param.reported);
    // The peak must be the full shake length exactly; a box that does not shake leaves it at 0.
    EXPECT_EQ(maxShake == Koboru::KBWorldConfig::kShakeFrames, param.shakes);
    EXPECT_EQ(world().getClear(), param.clears);
    EXPECT_GE(cat->runs, 1);
}

// Category 0 shares no bit with the cat's mask, so Box2D's mask test rejects that pair outright.
// The last case is a wall by category, yet without an owner it neither holds the cat nor reports
// anything.
INSTANTIATE_TEST_SUITE_P(
    Categories, KBWorldCategoryTest,
    ::testing::Values(CategoryCase{"wall", KBCategory::kWall, true, true, true, false, false},
                      CategoryCase{"bounce", KBCategory::kBounce, true, true, true, false, false},
                      CategoryCase{"dialog", KBCategory::kDialog, true, true, true, false, false},
                      CategoryCase{"oneway", KBCategory::kOneWay, true, true, true, false, false},
                      CategoryCase{"treasure", KBCategory::kTreasure, true, false, true, false, false},
                      CategoryCase{"trap", KBCategory::kTrap, true, false, true, true, false},
                      CategoryCase{"finish", KBCategory::kFinish, true, false, true, false, true},
                      CategoryCase{"used_trigger", 0, true, false, false, false, false},
                      CategoryCase{"no_owner", KBCategory::kWall, false, false, false, false, false}),
    [](const ::testing::TestParamInfo<CategoryCase>& info) { return std::string(info.param.name); });

TEST_F(KBWorldTest, TrapShakesTheScreenForTenFrames) {
    addGround(0.0f);
    FakeObject* trap = addBox("trap", 100.0f, 60.0f, 64.0f, 16.0f, KBCategory::kTrap);
    // The fake's injury() clears the trap bit in the masks of the cat's fixtures, so the cat stops
    // colliding with the trap while the shake runs down.
    trap->setContact(RecordingContact::create([](IPlayer* player, IKBObject*) { player->injury(100); }));
    FakeCat* cat = addCat(100.0f, 120.0f);

    ASSERT_GT(framesUntil([&] { return world().getShakeCounter() > 0.0f; }), 0);
    EXPECT_GE(cat->injuries, 1);
    const float x = -50.0f;
    // The frame of the touch still shows the full 10, and each turn of the loop takes one off. The
    // offset is -2 * sin(left) with left in radians: about 1.09 px at 10 and 0 at 0. The last turn
    // steps a frame at 0, after which the counter must not have gone negative.
    for (int left = 10; left >= 0; --left) {
        EXPECT_FLOAT_EQ(world().getShakeCounter(), static_cast<float>(left));
        world().updatePosition({x, 0.0f});
        EXPECT_FLOAT_EQ(worldNode()->getPositionX(), x);
        EXPECT_FLOAT_EQ(worldNode()->getPositionY(), -2.0f * std::sin(static_cast<float>(left)));
        frames(1);
    }
    EXPECT_EQ(world().getShakeCounter(), 0.0f);
    frames(60);
    // The cat fell through the trap and stands on the ground.
    EXPECT_NEAR(cat->getPosition().y, kCatFootDepth, 1.5f);
}

TEST_F(KBWorldTest, FinishAreaSetsClearInTheFrameOfItsFirstContact) {
    addGround(0.0f);
    FakeObject* finish = addBox("finish", 200.0f, 40.0f, 32.0f, 80.0f, KBCategory::kFinish);
    finish->setContact(markDead());
    FakeCat* cat = addCat(100.0f, kCatFootDepth);
    // The ground has zero friction, and Box2D mixes friction as a geometric mean, so the cat keeps
    // its 3 m/s, or 96 px per second. It needs some 48 frames to reach the finish's left side at
    // 184.
    cat->getB2Body()->SetLinearVelocity({3.0f, 0.0f});

    const int touched = framesUntil([&] { return finish->contacts > 0; });
    ASSERT_GT(touched, 0);
    // The flag must be set even though the finish is removed within the same frame.
    EXPECT_TRUE(world().getClear());
    // The finish's own contact marked it dead; the world removed it after the sub-step.
    EXPECT_EQ(finish->removals, 1);
    EXPECT_EQ(finish->getB2Body(), nullptr);
    frames(60);
    // The finish spans 184 to 216 px, so a cat beyond 240 has passed right through the place where
    // it stood.
    EXPECT_GT(cat->getPosition().x, 240.0f);
    // Clear stays set until the level resets it.
    EXPECT_TRUE(world().getClear());
    world().setClear(false);
    EXPECT_FALSE(world().getClear());
}

TEST_F(KBWorldTest, ObjectsUpdateOncePerFrameWithCatPositionAndFrameCounter) {
    addGround(0.0f);
    FakeObject* mover = addBox("mover", 300.0f, 200.0f, 32.0f, 32.0f, KBCategory::kWall);
    RecordingAction* action = RecordingAction::create({1.0f, 0.0f});
    mover->setAction(action);
    FakeObject* dead = addBox("dead", 400.0f, 200.0f, 32.0f, 32.0f, KBCategory::kWall);
    FakeCat* cat = addCat(100.0f, kCatFootDepth);
    cat->getB2Body()->SetLinearVelocity({2.0f, 0.0f});

    std::vector<engine::Vec2> catPositions;
    for (int i = 0; i < 3; ++i) {
        if (i == 1) {
            // Marked between frames 1 and 2, the object gets its update in frame 1 and is removed
            // in frame 2 without another.
            dead->setIsDead(true);
        }
        frames(1);
        catPositions.push_back(cat->getPosition());
    }
    ASSERT_EQ(mover->updates.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(mover->updates[i].second, static_cast<float>(i + 1));
        // Positions are read after the frame, so a match shows that objects are given the cat's
        // place after the physics step, not before it.
        EXPECT_NEAR(mover->updates[i].first.x, catPositions[i].x, 1e-3f);
        EXPECT_NEAR(mover->updates[i].first.y, catPositions[i].y, 1e-3f);
    }
    // The behaviour's velocity of frames 1 and 2 moved the body for frames 2 and 3 (32/60 px each), and the
    // node followed it.
    EXPECT_EQ(action->times, (std::vector<int>{1, 2, 3}));
    // The qualified call reads the node's own position; the fake's override would read the body
    // and hide a node that lagged behind. The velocity set in frame 3 has moved nothing yet, hence
    // two steps: 300 + 64 / 60 = 301.07.
    EXPECT_NEAR(mover->Node::getPosition().x, 300.0f + 2.0f * kPtm / 60.0f, 1e-3f);
    EXPECT_EQ(cat->updates.size(), 3u);
    EXPECT_EQ(dead->updates.size(), 1u);
    EXPECT_EQ(dead->removals, 1);
    EXPECT_FLOAT_EQ(world().getFrameCounter(), 3.0f);
}

TEST_F(KBWorldTest, ContactsWithoutTheCatProduceNothing) {
    FakeObject* ground = addGround(0.0f);
    FakeObject* coin = addBox("coin", 100.0f, 100.0f, 32.0f, 32.0f, KBCategory::kTreasure);
    FakeObject* trap = addBox("trap", 200.0f, 100.0f, 32.0f, 32.0f, KBCategory::kTrap);
    FakeObject* finish = addBox("finish", 300.0f, 100.0f, 32.0f, 32.0f, KBCategory::kFinish);
    // Two kinematic bodies that overlap never make a contact.
    FakeObject* buried = addBox("buried", 400.0f, -8.0f, 32.0f, 32.0f, KBCategory::kTreasure);
    // Dynamic bodies that are not the cat, one of them even with a foot fixture.
    std::vector<FakeObject*> fallers;
    for (float x : {100.0f, 200.0f, 300.0f}) {
        FakeObject* faller = FakeObject::create("faller", &log);
        faller->makeBox(b2_dynamicBody, x, 160.0f, 16.0f, 16.0f, x == 100.0f ? KBCategory::kFoot : KBCategory::kWall);
        // Any tag other than the player's will do; the foot category alone must not make a body
        // count as the cat.
        faller->setTag(7);
        adopt(faller);
        fallers.push_back(faller);
    }

    float maxShake = 0.0f;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        maxShake = std::max(maxShake, world().getShakeCounter());
    }
    for (FakeObject* object : {ground, coin, trap, finish, buried}) {
        EXPECT_EQ(object->contacts, 0) << object->name();
    }
    for (FakeObject* faller : fallers) {
        // A faller is 16 px high, so on ground at 0 its centre rests at 8.
        EXPECT_EQ(faller->contacts, 0);
        // Pass-through areas stay so for any body; the ground holds them.
        EXPECT_NEAR(faller->getPosition().y, 8.0f, 1.5f);
    }
    EXPECT_EQ(maxShake, 0.0f);
    EXPECT_FALSE(world().getClear());
    // An empty log also rules out removals and landings, which the fakes would have written there.
    EXPECT_TRUE(log.empty());
}

TEST_F(KBWorldTest, ClearAllLeavesAnEmptyWorld) {
    FakeObject* ground = addGround(0.0f);
    FakeCat* cat = addCat(100.0f, 100.0f);
    b2DistanceJointDef joint;
    // The joint ties the ground to the cat, so the clean-up has to cope with bodies that are still
    // linked.
    joint.Initialize(ground->getB2Body(), cat->getB2Body(), ground->getB2Body()->GetPosition(),
                     cat->getB2Body()->GetPosition());
    world().getB2World()->CreateJoint(&joint);
    frames(5);
    // Copied before ClearAll, so the later check has the destroyed body's address whatever the
    // object itself holds by then.
    b2Body* stale = ground->getB2Body();

    world().ClearAll();
    EXPECT_EQ(world().getB2World()->GetBodyCount(), 0);
    EXPECT_EQ(world().getB2World()->GetJointCount(), 0);
    // The fixture keeps its own references, so the fakes outlive their removal from the node.
    EXPECT_EQ(worldNode()->getChildrenCount(), 0u);
    EXPECT_EQ(world().getPlayer(), nullptr);
    // The counter runs on across levels.
    EXPECT_FLOAT_EQ(world().getFrameCounter(), 5.0f);
    // An object that still holds its old body cannot destroy it twice.
    EXPECT_FALSE(world().DestroyBody(stale));

    // The next level builds on the same world.
    addGround(0.0f);
    FakeCat* next = addCat(100.0f, 100.0f);
    frames(120);
    EXPECT_NEAR(next->getPosition().y, kCatFootDepth, 1.5f);
    EXPECT_EQ(world().getPlayer(), next);
}

TEST_F(KBWorldTest, UpdatePositionWithoutShakeIsThePoint) {
    world().updatePosition({-123.0f, 4.0f});
    EXPECT_EQ(worldNode()->getPosition(), engine::Vec2(-123.0f, 4.0f));
    // Without a node the call must do nothing, and the node that was detached must keep its last
    // position.
    world().setWorldNode(nullptr);
    world().updatePosition({5.0f, 5.0f});
    EXPECT_EQ(worldNode()->getPosition(), engine::Vec2(-123.0f, 4.0f));
}

} // namespace
} // namespace kbworld_test
