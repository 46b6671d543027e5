/*
 * Verifies how Sequence and Spawn divide time among their parts, using callbacks that log their
 * order and a probe whose position, opacity and rotation show how far each part has come. Probes
 * start at (100, 50), and the first frame only starts an action at time 0, whatever its length.
 * The same sequence is replayed with several frame lengths, because instants must neither be
 * skipped by a long step nor repeated by short ones. Creation from argument lists, vectors and
 * null entries is checked through the resulting durations.
 */
#include "ActionFixture.h"

#include "engine/actions/Actions.h"

#include <string>
#include <vector>

namespace engine::actiontest {
namespace {

using SequenceTest = ActionFixture;

// The callback holds the log by reference and the text as a bare pointer, so both must outlive the
// action. Callers pass string literals and a log local to the test.
CallFunc* note(std::vector<std::string>& log, const char* text) {
    return CallFunc::create([&log, text] { log.push_back(text); });
}

TEST_F(SequenceTest, InstantsRunOnceAndInOrderWhateverTheStep) {
    // Frame lengths from finer than the fixed step to one frame covering everything.
    for (float dt : {1.0f / 60.0f, 0.1f, 0.25f, 0.5f, 0.7f, 100.0f}) {
        SCOPED_TRACE(dt);
        std::vector<std::string> log;
        Probe* probe = addProbe();
        // Records where the probe stands when the instant runs, since the later Place overwrites
        // the position.
        Vec2 seenByB;
        probe->runAction(Sequence::create(note(log, "a"), MoveBy::create(1, {10, 0}), CallFuncN::create([&](Node* n) {
                                              log.push_back("b");
                                              seenByB = n->getPosition();
                                          }),
                                          DelayTime::create(0.5f), note(log, "c"), Place::create({0, 0}),
                                          note(log, "d"), nullptr));
        // Even with dt = 100 this frame may only run "a"; the move, the delay and the other
        // instants wait for the next one.
        frame(dt);
        EXPECT_EQ(log, std::vector<std::string>{"a"}) << "the first step is time 0";
        // The cap stops a sequence that never finishes from hanging the test. The finest step
        // needs about 90 frames for the 1.5 s.
        for (int i = 0; i < 200 && probe->getNumberOfRunningActions() > 0; ++i) {
            frame(dt);
        }
        EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
        // The move was finished before the instant after it ran.
        EXPECT_EQ(seenByB, (Vec2{110, 50}));
        EXPECT_EQ(probe->getPosition(), (Vec2{0, 0}));
        EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
        probe->removeFromParent();
    }
}

TEST_F(SequenceTest, TimeIsSplitExactlyAtBoundaries) {
    Probe* probe = addProbe();
    probe->runAction(Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {0, 10})));
    frame(0);
    // The first move uses 0.5 s and the remaining 0.25 s is half of the second, giving y = 50 + 5.
    frame(0.75f); // all of the first move and half of the second
    EXPECT_EQ(probe->getPosition(), (Vec2{110, 55}));
    frame(0.25f);
    EXPECT_EQ(probe->getPosition(), (Vec2{110, 60}));
}

TEST_F(SequenceTest, OnlyInstantsFinishOnTheFirstStep) {
    std::vector<std::string> log;
    Probe* probe = addProbe();
    Sequence* sequence = Sequence::create(note(log, "a"), Hide::create(), note(log, "b"));
    // Instants add nothing to the duration, so the whole sequence completes in its starting step.
    EXPECT_EQ(sequence->getDuration(), 0.0f);
    probe->runAction(sequence);
    frame(1.0f / 60.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(probe->isVisible());
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, AnEasingThatSwingsBackDoesNotRerunInstants) {
    // The bounce passes 0.9 on its way up, falls back below it and rises past it again.
    int calls = 0;
    Probe* probe = addProbe();
    // The inner sequence lasts 1 s, so eased progress 0.9 is where the callback sits. The bounce
    // climbs past it, drops to about 0.75 and climbs again, so the sequence is driven backwards
    // over the callback and then forwards once more.
    probe->runAction(EaseBounceOut::create(
        Sequence::create(DelayTime::create(0.9f), CallFunc::create([&] { ++calls; }), MoveBy::create(0.1f, {10, 0}))));
    for (int i = 0; i < 120; ++i) {
        frame(0.01f);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(probe->getPositionX(), 110.0f, 1e-3f);
}

TEST_F(SequenceTest, CreationFromListsVectorsAndNulls) {
    auto* a = MoveBy::create(1, {1, 0});
    auto* b = DelayTime::create(0.5f);
    // A sequence adds the lengths, 1 + 0.5, while the spawn below takes the longest, 1.
    EXPECT_FLOAT_EQ(Sequence::create(a, b)->getDuration(), 1.5f);
    EXPECT_FLOAT_EQ(Sequence::create(a, b, nullptr)->getDuration(), 1.5f);
    EXPECT_FLOAT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{a, nullptr, b})->getDuration(), 1.5f);
    EXPECT_EQ(Sequence::create(a, nullptr, b)->getActions().size(), 2u) << "a null step is dropped";
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{})->getDuration(), 0.0f);
    EXPECT_FLOAT_EQ(Spawn::create(a, b, nullptr)->getDuration(), 1.0f);

    // An empty sequence or spawn is harmless and done at once.
    Probe* probe = addProbe();
    probe->runAction(Sequence::create(std::vector<FiniteTimeAction*>{}));
    probe->runAction(Spawn::create(std::vector<FiniteTimeAction*>{}));
    frame(0);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, SpawnRunsTogetherAndFinishesEachPartOnce) {
    int calls = 0;
    Probe* probe = addProbe();
    // The longest part, the 2 s fade, sets the spawn's length. The plain callback fires in the
    // starting step and the delayed one at 1.5 s, which is why calls goes from 1 to 2.
    Spawn* spawn = Spawn::create(MoveBy::create(1, {20, 0}), FadeTo::create(2, 0), CallFunc::create([&] { ++calls; }),
                                 Sequence::create(DelayTime::create(1.5f), CallFunc::create([&] { ++calls; })));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 2.0f);
    probe->runAction(spawn);
    frame(0);
    EXPECT_EQ(calls, 1);
    frame(0.5f);
    EXPECT_EQ(probe->getPosition(), (Vec2{110, 50}));
    // A quarter of the fade from 200 to 0 has passed, leaving 150.
    EXPECT_EQ(probe->getOpacity(), 150);
    frame(1.0f);
    EXPECT_EQ(probe->getPosition(), (Vec2{120, 50})) << "the shorter part ended on its point";
    EXPECT_EQ(probe->getOpacity(), 50);
    EXPECT_EQ(calls, 2);
    frame(1.0f);
    EXPECT_EQ(probe->getOpacity(), 0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceTest, ReversedSpawnDelaysTheShorterParts) {
    Probe* probe = addProbe();
    Spawn* spawn = Spawn::create(MoveBy::create(2, {20, 0}), RotateBy::create(1, 60));
    // The 1 s turn is shorter than the 2 s move, so played backwards it must start after 1 s to
    // mirror the forward run. Rotation stays at its initial 30 until then and ends at 30 - 60 =
    // -30.
    probe->runAction(spawn->reverse());
    frame(0);
    frame(1.0f);
    EXPECT_NEAR(probe->getRotation(), 30.0f, 1e-4f) << "the turn waits for the last second";
    EXPECT_NEAR(probe->getPositionX(), 90.0f, 1e-4f);
    frame(1.0f);
    EXPECT_NEAR(probe->getRotation(), -30.0f, 1e-4f);
    EXPECT_NEAR(probe->getPositionX(), 80.0f, 1e-4f);
}

} // namespace
} // namespace engine::actiontest
