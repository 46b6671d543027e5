/*
 * Runs actions on nodes of a live scene and checks how the action manager finds, stops, pauses and
 * releases them, also when a callback changes things in the middle of a pass. Several tests begin
 * with frame(0), because an action's first step only starts it and time counts from the second.
 * The lifetime tests compare Ref::liveCount() with an earlier value or watch the flag that a Probe
 * sets in its destructor. They rely on the autorelease pool being drained within a frame.
 */
#include "engine/actions/ActionManager.h"

#include "ActionFixture.h"

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"

#include <string>
#include <vector>

namespace engine::actiontest {
namespace {

using ActionManagerTest = ActionFixture;

// Hands back the pointer it was given, so an action can be tagged inside the runAction call that
// starts it.
Action* tagged(Action* action, int tag) {
    action->setTag(tag);
    return action;
}

TEST_F(ActionManagerTest, TagsFindAndStopActions) {
    Probe* probe = addProbe();
    Action* first = probe->runAction(tagged(MoveBy::create(1, {10, 0}), 1));
    Action* second = probe->runAction(tagged(RotateBy::create(1, 10), 1));
    Action* other = probe->runAction(tagged(ScaleBy::create(1, 2), 2));
    probe->runAction(FadeOut::create(1));
    EXPECT_EQ(probe->getNumberOfRunningActions(), 4u);
    EXPECT_EQ(probe->getActionByTag(1), first);
    EXPECT_EQ(probe->getActionByTag(2), other);
    EXPECT_EQ(probe->getActionByTag(3), nullptr);
    EXPECT_EQ(probe->getActionByTag(Action::INVALID_TAG), nullptr);

    probe->stopActionByTag(1);
    EXPECT_EQ(probe->getActionByTag(1), second) << "stop by tag takes the first one";
    probe->stopActionByTag(Action::INVALID_TAG);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 3u) << "untagged actions are not matched by the invalid tag";

    Action* third = probe->runAction(tagged(MoveBy::create(1, {0, 10}), 1));
    // Takes both second and third. Of the four actions running at this point, only the scale and
    // the fade remain.
    probe->stopAllActionsByTag(1);
    EXPECT_EQ(probe->getActionByTag(1), nullptr);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 2u);
    (void)third;

    probe->stopAction(other);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 1u);
    probe->stopAllActions();
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);

    // Stopped actions no longer act.
    frame(0);
    // Each stopped action lasts 1 s, so a single one left running would have reached its end here
    // and changed a value checked below.
    frame(1);
    EXPECT_EQ(probe->getPosition(), (Vec2{100, 50}));
    EXPECT_EQ(probe->getRotation(), 30.0f);
    EXPECT_EQ(probe->getOpacity(), 200);
}

// Each row stops things from the middle callback of a three-part sequence that carries tag 7,
// while a separate, untagged move runs on the same node.
TEST_F(ActionManagerTest, StoppingFromInsideAStepIsSafe) {
    const struct {
        const char* name;
        void (*stop)(Node* node, Action* self);
    } rows[] = {
        {"stop all", [](Node* n, Action*) { n->stopAllActions(); }},
        {"stop itself", [](Node* n, Action* self) { n->stopAction(self); }},
        {"stop by tag", [](Node* n, Action*) { n->stopActionByTag(7); }},
        {"remove the node with cleanup", [](Node* n, Action*) { n->removeFromParentAndCleanup(true); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> log;
        bool destroyed = false;
        Probe* probe = addProbe(&destroyed);
        // The callback needs a pointer that exists only once runAction has returned. It captures
        // self by reference and reads it during the frame, when the value is set.
        Action* self = nullptr;
        probe->runAction(MoveBy::create(1, {10, 0}));
        self = probe->runAction(tagged(Sequence::create(CallFunc::create([&] { log.push_back("before"); }),
                                                        CallFuncN::create([&](Node* n) { row.stop(n, self); }),
                                                        CallFunc::create([&] { log.push_back("after"); })),
                                       7));
        // One frame is enough for the whole sequence, since its parts take no time. For the move
        // it is only the starting step.
        frame(0.5f);
        EXPECT_EQ(log, std::vector<std::string>{"before"}) << "nothing of a stopped sequence runs after the stop";
        if (std::string(row.name) == "remove the node with cleanup") {
            EXPECT_TRUE(destroyed) << "the node goes once the frame is over";
            // probe points at a destroyed node here, so the row has to end before the checks that
            // read from it.
            continue;
        }
        EXPECT_FALSE(destroyed);
        frame(0.5f);
        EXPECT_EQ(log, std::vector<std::string>{"before"});
        const bool moveStopped = std::string(row.name) == "stop all";
        EXPECT_EQ(probe->getNumberOfRunningActions(), moveStopped ? 0u : 1u);
        // The first frame only started the move, so the second one brings it halfway, to 100 + 5.
        // "stop all" took it away before it had moved.
        EXPECT_EQ(probe->getPositionX(), moveStopped ? 100.0f : 105.0f);
        probe->removeFromParent();
    }
}

TEST_F(ActionManagerTest, AddingFromInsideAStepRunsInTheSamePass) {
    Probe* probe = addProbe();
    Probe* other = addProbe();
    probe->runAction(CallFuncN::create([other](Node* n) {
        n->runAction(MoveBy::create(1, {10, 0}));
        n->runAction(Place::create({0, 0}));
        other->runAction(Hide::create()); // a target the pass has already visited
    }));
    frame(1.0f / 60.0f);
    EXPECT_EQ(probe->getPosition(), (Vec2{0, 0})) << "instants added in the pass act in it";
    // The callback and Place are done, which leaves only the move.
    EXPECT_EQ(probe->getNumberOfRunningActions(), 1u);
    frame(0.5f);
    // The move was added ahead of Place, yet x is 5 and not 105: a relative move adds to the
    // position the node has now, not to the one it started from.
    EXPECT_EQ(probe->getPosition(), (Vec2{5, 0}));
    // Asked only after the second frame, which leaves open which of the two passes ran Hide.
    EXPECT_FALSE(other->isVisible());
}

TEST_F(ActionManagerTest, RemovingAnotherNodeDuringThePassIsSafe) {
    // The victim's actions come before or after the remover's in the pass.
    for (bool victimFirst : {true, false}) {
        SCOPED_TRACE(victimFirst);
        bool destroyed = false;
        Probe* victim = nullptr;
        Probe* remover = addProbe();
        if (victimFirst) {
            victim = addProbe(&destroyed);
            victim->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        }
        // victim is captured by reference because in the second case it is still null here and
        // gets its node a few lines below. A copy would keep the null.
        remover->runAction(CallFunc::create([&] { victim->removeFromParentAndCleanup(true); }));
        if (!victimFirst) {
            victim = addProbe(&destroyed);
            victim->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        }
        frame(0.5f);
        EXPECT_TRUE(destroyed);
        // The victim's rotation never ends by itself, so this extra frame would step it again if
        // the manager still held the destroyed node.
        frame(0.5f);
        remover->removeFromParent();
    }
}

TEST_F(ActionManagerTest, PausedTargetsWait) {
    Probe* probe = addProbe();
    probe->runAction(MoveBy::create(1, {10, 0}));
    frame(0);
    probe->pause();
    frame(0.5f);
    EXPECT_EQ(probe->getPositionX(), 100.0f);
    probe->resume();
    frame(0.5f);
    // Paused time is not made up for: 0.5 s has passed since the resume, so the move is at 105 and
    // not at 110.
    EXPECT_EQ(probe->getPositionX(), 105.0f);

    // Leaving the scene without cleanup pauses the actions; coming back resumes them.
    RefPtr<Probe> keep(probe);
    // keep owns the node while it has no parent. The move stays halfway and needs no new starting
    // step later, so the 0.5 s after the return finishes it at 110.
    probe->removeFromParentAndCleanup(false);
    frame(0.5f);
    EXPECT_EQ(probe->getPositionX(), 105.0f);
    scene->addChild(probe);
    frame(0.5f);
    EXPECT_EQ(probe->getPositionX(), 110.0f);

    // A node that is not running starts its actions when it enters.
    Probe* later = Probe::create();
    // Nothing but the manager holds this node across the pool drains of the next two frames, since
    // it has no parent yet.
    later->runAction(MoveBy::create(1, {10, 0}));
    frame(0);
    frame(0.5f);
    EXPECT_EQ(later->getPositionX(), 0.0f);
    scene->addChild(later);
    frame(0);
    frame(0.5f);
    EXPECT_EQ(later->getPositionX(), 5.0f);
}

TEST_F(ActionManagerTest, AnActionRunsOnOneTargetAtATime) {
    Probe* a = addProbe();
    Probe* b = addProbe();
    Action* move = a->runAction(MoveBy::create(1, {10, 0}));
    // An action that already has a target is not added again, neither to the same node nor to
    // another one. A second node needs a clone, as below.
    a->runAction(move);
    b->runAction(move);
    EXPECT_EQ(a->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    b->runAction(move->clone());
    frame(0);
    frame(1);
    EXPECT_EQ(a->getPositionX(), 110.0f);
    EXPECT_EQ(b->getPositionX(), 110.0f);

    // Null actions and targets are ignored.
    a->runAction(nullptr);
    Director::getInstance().getActionManager()->addAction(MoveBy::create(1, {1, 1}), nullptr, false);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, TheManagerHoldsTargetsWhileTheyHaveActions) {
    const int before = Ref::liveCount();
    bool destroyed = false;
    ActionManager* manager = Director::getInstance().getActionManager();
    Probe* loose = Probe::create(&destroyed); // in no tree: only the manager will hold it
    RefPtr<Action> kept = MoveBy::create(0.5f, {1, 0});
    manager->addAction(kept.get(), loose, false);
    // Drops the references left by the create calls. If the manager did not retain its target, the
    // node would be destroyed right here.
    AutoreleasePool::getInstance().clear();
    EXPECT_FALSE(destroyed);
    frame(0);
    frame(0.5f);
    EXPECT_TRUE(destroyed) << "released in the frame its last action ended";
    EXPECT_EQ(kept->getTarget(), nullptr) << "a stopped action keeps no pointer to its old target";
    // kept still counts as a live object, so it has to go before the count is compared.
    kept.reset();
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(ActionManagerTest, RemoveSelfAndCleanupFreeTheNodeAndItsActions) {
    const int before = Ref::liveCount();
    bool destroyed = false;
    Probe* probe = addProbe(&destroyed);
    Probe* child = Probe::create();
    probe->addChild(child);
    child->runAction(RepeatForever::create(Sequence::create(FadeOut::create(0.1f), FadeIn::create(0.1f))));
    probe->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    // The endless rotation and the child's endless fades can end only through the cleanup that
    // RemoveSelf does. It runs when the 0.5 s delay is over, which is in the second of the two
    // 0.25 s frames after the starting one.
    probe->runAction(Sequence::create(DelayTime::create(0.5f), RemoveSelf::create(), nullptr));
    EXPECT_GT(Ref::liveCount(), before);
    frame(0);
    frame(0.25f);
    EXPECT_FALSE(destroyed);
    frame(0.25f);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST_F(ActionManagerTest, EndingTheDirectorReleasesEverything) {
    const int before = Ref::liveCount();
    Probe* probe = addProbe();
    probe->runAction(RepeatForever::create(MoveBy::create(1, {1, 0})));
    Probe* loose = Probe::create();
    loose->runAction(RepeatForever::create(RotateBy::create(1, 1))); // paused: never entered a scene
    frame(1.0f / 60.0f);
    testing::resetEngine();
    // Only the fixture's scene was alive before.
    EXPECT_EQ(Ref::liveCount(), before - 1);
    // The reset has already released the scene, so the fixture must not keep a pointer to it.
    // TearDown then resets the engine a second time.
    scene = nullptr;
}

} // namespace
} // namespace engine::actiontest
