/*
 * Checks nodes as a tree: draw order, lookup, transforms, inherited colour and opacity, and how
 * lifecycle calls, schedules and references follow a node through it. Nodes come from create()
 * owned by the autorelease pool, so a node needs a parent or a RefPtr to outlive the pool's next
 * clearing. Enter, exit and schedules depend on the running scene, so those tests run a scene
 * through the Director and advance frames before they look.
 */
#include "engine/scene/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Frames.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

class NodeTest : public ::testing::Test {
protected:
    void TearDown() override { testing::resetEngine(); }
};

// Records lifecycle calls so enter/exit ordering can be checked.
class Probe : public Node {
public:
    // Hands the new node to the pool, as Node::create does, so the caller must attach or retain it
    // to keep it.
    static Probe* create(std::vector<std::string>* log, std::string name) {
        auto* p = new Probe();
        p->_log = log;
        p->setName(std::move(name));
        p->autorelease();
        return p;
    }
    // The base call comes first and enters the children, so a child is logged before its parent.
    // Exit and cleanup are logged in the same order.
    void onEnter() override {
        Node::onEnter();
        _log->push_back("enter " + getName());
    }
    void onExit() override {
        Node::onExit();
        _log->push_back("exit " + getName());
    }
    void cleanup() override {
        Node::cleanup();
        _log->push_back("cleanup " + getName());
    }

private:
    // Not owned: the vector has to outlive every enter, exit and cleanup of the probe.
    std::vector<std::string>* _log = nullptr;
};

std::vector<std::string> drawOrder(Node* parent) {
    // Sorted here because the child list is not relied on to be in draw order before this call.
    parent->sortAllChildren();
    std::vector<std::string> names;
    for (Node* child : parent->getChildren()) {
        names.push_back(child->getName());
    }
    return names;
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrival) {
    Node* parent = Node::create();
    // Sorted by z this gives b and e at -1, a and c at 0, then d at 2; equal values keep the order
    // in which they were added.
    const struct {
        const char* name;
        int z;
    } adds[] = {{"a", 0}, {"b", -1}, {"c", 0}, {"d", 2}, {"e", -1}};
    for (const auto& add : adds) {
        Node* child = Node::create();
        child->setName(add.name);
        parent->addChild(child, add.z);
    }
    EXPECT_EQ(drawOrder(parent), (std::vector<std::string>{"b", "e", "a", "c", "d"}));

    // Reordering counts as a new arrival among equal z-orders.
    parent->reorderChild(parent->getChildByName("a"), 0);
    EXPECT_EQ(drawOrder(parent), (std::vector<std::string>{"b", "e", "c", "a", "d"}));
}

TEST_F(NodeTest, LookupByTagAndNameAndRemoval) {
    Node* parent = Node::create();
    Node* tagged = Node::create();
    parent->addChild(tagged, 0, 7);
    Node* named = Node::create();
    parent->addChild(named, 0, std::string("label"));
    EXPECT_EQ(parent->getChildByTag(7), tagged);
    EXPECT_EQ(parent->getChildByName("label"), named);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(tagged->getParent(), parent);

    // The parent gives up its reference on removal, and the node is added again further down.
    RefPtr<Node> keep(tagged);
    parent->removeChildByTag(7);
    EXPECT_EQ(tagged->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    named->removeFromParent();
    EXPECT_EQ(parent->getChildrenCount(), 0u);

    // A child with a parent cannot be added elsewhere.
    Node* other = Node::create();
    parent->addChild(tagged);
    other->addChild(tagged);
    EXPECT_EQ(tagged->getParent(), parent);
}

TEST_F(NodeTest, TransformsAndSpaceConversions) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setContentSize(Size{20, 10});
    child->setAnchorPoint(Vec2{0.5f, 0.5f});
    child->setPosition(10, 5);
    parent->addChild(child);

    // Anchor at the centre: the child's centre sits at its position in the parent.
    const Vec2 centreWorld = child->convertToWorldSpace(Vec2{10, 5});
    // The parent is at (100, 50) with a scale of 2, so (10, 5) in its space becomes (100 + 20, 50
    // + 10).
    EXPECT_TRUE(centreWorld.fuzzyEquals(Vec2{120, 60}, 1e-4f)) << centreWorld.x << "," << centreWorld.y;
    EXPECT_TRUE(child->convertToNodeSpace(Vec2{120, 60}).fuzzyEquals(Vec2{10, 5}, 1e-4f));
    // The AR variant measures from the anchor point, here the centre, instead of the bottom left
    // corner.
    EXPECT_TRUE(child->convertToNodeSpaceAR(Vec2{120, 60}).fuzzyEquals(Vec2{0, 0}, 1e-4f));
    // Given in the parent's space, so the parent's scale of 2 does not show.
    EXPECT_EQ(child->getBoundingBox(), (Rect{0, 0, 20, 10}));

    // Rotation is clockwise in degrees, about the anchor.
    child->setRotation(90.0f);
    // This point lies 10 to the right of the anchor. A clockwise quarter turn puts it 10 below, at
    // (10, -5) in the parent, which is (120, 40) in the world.
    const Vec2 rightEdge = child->convertToWorldSpace(Vec2{20, 5});
    EXPECT_TRUE(rightEdge.fuzzyEquals(Vec2{120, 40}, 1e-3f)) << rightEdge.x << "," << rightEdge.y;
    const Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.size.width, 10.0f, 1e-4f);
    EXPECT_NEAR(box.size.height, 20.0f, 1e-4f);

    // Layers and scenes ignore the anchor for their position.
    Scene* scene = Scene::create();
    scene->setPosition(5, 5);
    EXPECT_TRUE(scene->convertToWorldSpace(Vec2::ZERO).fuzzyEquals(Vec2{5, 5}, 1e-4f));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(200);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);

    // Switching the cascade on reaches children already attached, with no new setOpacity call. The
    // division is on integers: 200 * 128 / 255 = 100.
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);
    parent->setOpacity(0);
    EXPECT_EQ(child->getDisplayedOpacity(), 0);
    // The child's own opacity is kept apart from the displayed one, so a parent at 0 does not wipe
    // it out.
    EXPECT_EQ(child->getOpacity(), 200);

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B{255, 0, 128});
    child->setColor(Color3B{128, 255, 255});
    // Each channel is multiplied and divided by 255: 128 * 255 / 255 = 128, 255 * 0 / 255 = 0 and
    // 255 * 128 / 255 = 128.
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 0, 128}));
}

TEST_F(NodeTest, EnterExitAndCleanupFollowTheRunningScene) {
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    Probe* a = Probe::create(&log, "a");
    Probe* b = Probe::create(&log, "b");
    a->addChild(b);
    scene->addChild(a);
    Director::getInstance().runWithScene(scene);
    EXPECT_TRUE(log.empty()) << "a scene starts with the next frame";
    testing::advanceFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"enter b", "enter a"}));
    EXPECT_TRUE(b->isRunning());
    EXPECT_EQ(b->getScene(), scene);

    log.clear();
    Probe* late = Probe::create(&log, "late");
    // The parent is already running, so the child enters during addChild and not at the next
    // frame.
    a->addChild(late);
    EXPECT_EQ(log, (std::vector<std::string>{"enter late"}));

    log.clear();
    // The whole subtree exits before any of it is cleaned up, so cleanup finds nodes that have all
    // stopped running. It also leaves no probe running when the log goes out of scope.
    a->removeFromParent();
    EXPECT_EQ(log,
              (std::vector<std::string>{"exit b", "exit late", "exit a", "cleanup b", "cleanup late", "cleanup a"}));
}

TEST_F(NodeTest, SchedulesRunOnlyWhileRunningAndStopAtCleanup) {
    // Frames drain the pool before the scene runs, and the node outlives its removal.
    RefPtr<Scene> scene(Scene::create());
    RefPtr<Node> node(Node::create());
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    scene->addChild(node);
    testing::advanceFrames(3);
    EXPECT_EQ(ticks, 0) << "a node that is not running is paused";

    Director::getInstance().runWithScene(scene);
    // The scene starts at the beginning of the first of these frames, which leaves three frames
    // for the timer to fire in.
    testing::advanceFrames(4);
    // The first running frame starts the timer's clock; each later frame fires it.
    EXPECT_EQ(ticks, 3);

    node->pause();
    testing::advanceFrames(2);
    EXPECT_EQ(ticks, 3);
    node->resume();
    // Pausing keeps the timer's clock started, so the first frame after resume already fires it.
    testing::advanceFrames(1);
    EXPECT_EQ(ticks, 4);

    node->removeFromParent();
    // The RefPtr still keeps the node alive, so the schedule ended through the removal and not
    // through destruction.
    EXPECT_FALSE(node->isScheduled("tick"));
}

TEST_F(NodeTest, RetainReleaseAndThePoolFreeEveryNode) {
    // Counted from here, as other objects may be alive before the test starts.
    const int before = Ref::liveCount();
    {
        Node* root = Node::create();
        RefPtr<Node> held(root);
        for (int i = 0; i < 10; ++i) {
            Node* child = Node::create();
            child->addChild(Node::create());
            root->addChild(child);
        }
        EXPECT_EQ(root->getReferenceCount(), 2u) << "one for the pool, one for the RefPtr";
        AutoreleasePool::getInstance().clear();
        EXPECT_EQ(root->getReferenceCount(), 1u);
        // The root, its 10 children and their 10 children make 21. With the pool empty, everything
        // below the root lives only through its parent.
        EXPECT_EQ(Ref::liveCount(), before + 21);
    }
    // The RefPtr ended with the block above; freeing the root releases its children, and they
    // release theirs.
    EXPECT_EQ(Ref::liveCount(), before);
}

} // namespace
} // namespace engine
