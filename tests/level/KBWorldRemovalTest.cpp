#include "KBWorldTestSupport.h"

#include <algorithm>

namespace kbworld_test {
namespace {

using KBWorldRemovalTest = KBWorldFixture;

TEST_F(KBWorldRemovalTest, DeadObjectIsRemovedAfterTheSubStepNeverDuring) {
    addGround(0.0f);
    FakeObject* coin = addBox("coin", 140.0f, 40.0f, 32.0f, 32.0f, KBCategory::kTreasure);
    coin->setContact(markDead());
    FakeCat* cat = addCat(100.0f, kCatFootDepth);
    cat->getB2Body()->SetLinearVelocity({3.0f, 0.0f});
    PreSolveRecorder recorder;

    const int touched = framesUntil([&] { return coin->contacts > 0; });
    ASSERT_GT(touched, 0);
    EXPECT_EQ(coin->contacts, 1);
    EXPECT_EQ(coin->removals, 1);
    EXPECT_FALSE(coin->removedDuringStep);
    // Touched in the first sub-step and gone before the second: one decision only, and it let the cat through.
    const auto decisions = recorder.about("coin");
    ASSERT_EQ(decisions.size(), 1u);
    EXPECT_FALSE(decisions.front().enabled);
    const auto contact = std::find(log.begin(), log.end(), "contact coin");
    const auto removal = std::find(log.begin(), log.end(), "remove coin");
    EXPECT_LT(contact, removal);
    // Updated on every frame before, not on the one that removed it.
    EXPECT_EQ(coin->updates.size(), static_cast<size_t>(touched - 1));

    frames(10);
    EXPECT_EQ(coin->contacts, 1);
    EXPECT_EQ(coin->removals, 1);
    EXPECT_GE(cat->runs, 1);
}

TEST_F(KBWorldRemovalTest, DeadObjectGetsNoContact) {
    for (const bool dead : {false, true}) {
        world().ClearAll();
        // The cat lands on the coin in the first sub-step.
        FakeObject* coin = addBox("coin", 100.0f, 40.0f, 32.0f, 32.0f, KBCategory::kTreasure);
        coin->setIsDead(dead);
        addCat(100.0f, 56.0f + kCatFootDepth + 0.5f);

        frames(1);
        EXPECT_EQ(coin->contacts, dead ? 0 : 1);
        EXPECT_EQ(coin->removals, dead ? 1 : 0);
    }
}

TEST_F(KBWorldRemovalTest, BodyDestroyedDuringTheStepWaitsForTheSubStepToEnd) {
    addGround(0.0f);
    // A contact that removes its object at once instead of marking it dead.
    FakeObject* wall = addBox("wall", 150.0f, 40.0f, 32.0f, 80.0f, KBCategory::kWall);
    wall->setContact(RecordingContact::create([](IPlayer*, IKBObject* object) { object->RemoveFromMap(); }));
    FakeCat* cat = addCat(100.0f, kCatFootDepth);
    cat->getB2Body()->SetLinearVelocity({3.0f, 0.0f});
    const int bodies = world().getB2World()->GetBodyCount();
    PreSolveRecorder recorder;

    ASSERT_GT(framesUntil([&] { return wall->contacts > 0; }), 0);
    EXPECT_TRUE(wall->removedDuringStep);
    EXPECT_EQ(world().getB2World()->GetBodyCount(), bodies - 1);
    // From the moment it was destroyed the body had no owner, so it no longer stopped the cat.
    for (const auto& decision : recorder.decisions) {
        EXPECT_NE(decision.touched, "wall");
    }
    frames(60);
    EXPECT_GT(cat->getPosition().x, 200.0f);
    EXPECT_EQ(wall->contacts, 1);
}

TEST_F(KBWorldRemovalTest, NoBodyIsMadeDuringTheStep) {
    addGround(0.0f);
    FakeObject* spawner = addBox("spawner", 140.0f, 40.0f, 32.0f, 32.0f, KBCategory::kTreasure);
    b2Body* made = reinterpret_cast<b2Body*>(1);
    spawner->setContact(RecordingContact::create([&made](IPlayer*, IKBObject*) {
        b2BodyDef def;
        made = KBWorld::getInstance().CreateBody(def);
    }));
    FakeCat* cat = addCat(100.0f, kCatFootDepth);
    cat->getB2Body()->SetLinearVelocity({3.0f, 0.0f});
    const int bodies = world().getB2World()->GetBodyCount();

    ASSERT_GT(framesUntil([&] { return spawner->contacts > 0; }), 0);
    EXPECT_EQ(spawner->contacts, 1);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(world().getB2World()->GetBodyCount(), bodies);
}

TEST_F(KBWorldRemovalTest, DestroyBodyIgnoresForeignBodies) {
    b2World other(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    b2Body* foreign = other.CreateBody(&def);
    EXPECT_FALSE(world().DestroyBody(foreign));
    EXPECT_FALSE(world().DestroyBody(nullptr));
    EXPECT_EQ(other.GetBodyCount(), 1);

    b2Body* own = world().CreateBody(def);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(world().DestroyBody(own));
    EXPECT_EQ(world().getB2World()->GetBodyCount(), 0);
}

} // namespace
} // namespace kbworld_test
