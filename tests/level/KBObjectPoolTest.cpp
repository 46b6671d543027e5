#include "KBObjectTestSupport.h"

#include <vector>

namespace kbobject_test {
namespace {

using KBObjectPoolTest = KBObjectFixture;

std::vector<KBObject*> used(const KBObjectPool& pool) {
    std::vector<KBObject*> list;
    for (const auto& object : pool.getUsedList()) {
        list.push_back(object.get());
    }
    return list;
}

TEST_F(KBObjectPoolTest, NewObjectsJoinTheParentAndTheFrontOfTheList) {
    EXPECT_EQ(pool->getParentNode(), worldNode);
    KBObject* a = pool->getResource(kind::kGround);
    KBObject* b = pool->getResource(kind::kCoin);
    KBObject* c = pool->getResource(kind::kGround);
    EXPECT_NE(a, c);
    EXPECT_EQ(used(*pool), (std::vector<KBObject*>{c, b, a}));
    for (KBObject* object : {a, b, c}) {
        EXPECT_EQ(object->getParent(), worldNode);
        EXPECT_EQ(object->getLocalZOrder(), 0);
        // The caller gives the kind.
        EXPECT_EQ(object->getKBID(), 0);
        EXPECT_EQ(object->getB2Body(), nullptr);
    }
    // Objects survive the frame's autorelease drain: the parent and the list hold them.
    frame();
    EXPECT_EQ(used(*pool).size(), 3u);
}

TEST_F(KBObjectPoolTest, CheckRemovesTheDeadWhoeverKilledThem) {
    KBObject* marked = makeShown(kind::kGround, 0.0f, 0.0f);
    KBObject* collected = makeShown(kind::kCoin, 100.0f, 0.0f);
    KBObject* alive = makeShown(kind::kTrap, 200.0f, 0.0f);
    ASSERT_EQ(bodyCount(), 3);
    const engine::RefPtr<KBObject> watchMarked = marked;
    const engine::RefPtr<KBObject> watchCollected = collected;

    // Marked by a behaviour: the pool removes it. Its body goes by RemoveFromMap, as the world would do it.
    marked->setIsDead(true);
    // Collected: the world removes the body during its update; the pool drops it next.
    collected->setIsDead(true);
    world().update(kFrame);
    EXPECT_EQ(collected->getB2Body(), nullptr);
    EXPECT_EQ(marked->getB2Body(), nullptr);
    EXPECT_EQ(coinSounds(), 1);

    pool->checkPool();
    EXPECT_EQ(used(*pool), (std::vector<KBObject*>{alive}));
    frame();
    EXPECT_EQ(marked->getParent(), nullptr);
    EXPECT_EQ(collected->getParent(), nullptr);
    EXPECT_EQ(alive->getParent(), worldNode);
    EXPECT_EQ(bodyCount(), 1);
    EXPECT_EQ(coinSounds(), 1);

    // A dead object whose body the world has not seen yet is removed by the check itself.
    alive->setIsDead(true);
    pool->checkPool();
    EXPECT_TRUE(used(*pool).empty());
    EXPECT_EQ(bodyCount(), 0);
    pool->checkPool();
}

TEST_F(KBObjectPoolTest, MarkingEveryObjectDeadClearsTheMap) {
    for (int i = 0; i < 20; ++i) {
        makeShown(i % 2 ? kind::kCoin : kind::kGround, 40.0f * static_cast<float>(i), 0.0f);
    }
    makeArea(0, 0, 10, 10, KBCategory::kFinish)->ShowOnMap();
    ASSERT_EQ(bodyCount(), 21);
    for (const auto& object : pool->getUsedList()) {
        object->setIsDead(true);
    }
    pool->checkPool();
    EXPECT_TRUE(pool->getUsedList().empty());
    EXPECT_EQ(bodyCount(), 0);
    frame();
    EXPECT_EQ(worldNode->getChildrenCount(), 0u);
    // Every coin rang once on its way out.
    EXPECT_EQ(coinSounds(), 10);
    // New objects can be made at once.
    KBObject* next = makeShown(kind::kGround);
    EXPECT_EQ(used(*pool), (std::vector<KBObject*>{next}));
    EXPECT_EQ(bodyCount(), 1);
}

TEST_F(KBObjectPoolTest, APoolWithoutParentStillHandsOutObjects) {
    KBObjectPool orphanPool(nullptr);
    KBObject* object = orphanPool.getResource(kind::kGround);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getParent(), nullptr);
    EXPECT_TRUE(logged("no parent node"));
    object->SetID(kind::kGround);
    object->ShowOnMap();
    object->setIsDead(true);
    orphanPool.checkPool();
    EXPECT_TRUE(orphanPool.getUsedList().empty());
    EXPECT_EQ(bodyCount(), 0);
}

} // namespace
} // namespace kbobject_test
