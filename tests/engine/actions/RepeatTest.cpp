/*
 * Drives Repeat and RepeatForever through the fixture's frame steps and observes them by counting
 * callbacks and reading the probe's position. An action's first step only starts it at time 0, so
 * tests that need exact times spend a frame(0) before they advance. The cases cover steps shorter
 * and longer than one run, zero-length inner actions and a loop long enough to show drift.
 */
#include "ActionFixture.h"

#include "engine/actions/Actions.h"

namespace engine::actiontest {
namespace {

using RepeatTest = ActionFixture;

TEST_F(RepeatTest, RunsTheInnerActionExactlyNTimesWhateverTheStep) {
    for (float dt : {1.0f / 60.0f, 0.1f, 0.25f, 0.3f, 100.0f}) {
        SCOPED_TRACE(dt);
        int calls = 0;
        Probe* probe = addProbe();
        // Four runs of 0.25 s make 1 s, and each moves the probe by 1, so x goes from 100 to 104.
        // With dt = 100 the second frame must complete all four runs by itself.
        Repeat* repeat =
            Repeat::create(Sequence::create(MoveBy::create(0.25f, {1, 0}), CallFunc::create([&] { ++calls; })), 4);
        EXPECT_FLOAT_EQ(repeat->getDuration(), 1.0f);
        probe->runAction(repeat);
        for (int i = 0; i < 200 && probe->getNumberOfRunningActions() > 0; ++i) {
            frame(dt);
        }
        EXPECT_EQ(calls, 4);
        EXPECT_NEAR(probe->getPositionX(), 104.0f, 1e-4f);
        EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
        probe->removeFromParent();
    }
}

TEST_F(RepeatTest, CountsOfInstantsAndZero) {
    int calls = 0;
    Probe* probe = addProbe();
    // The three instant runs finish inside the first step. The zero-count repeat ends there too,
    // without applying its move, so x stays at 100.
    probe->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 3));
    probe->runAction(Repeat::create(MoveBy::create(1, {5, 0}), 0));
    frame(1.0f / 60.0f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(probe->getPositionX(), 100.0f);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
}

TEST_F(RepeatTest, MidwayThroughARun) {
    Probe* probe = addProbe();
    probe->runAction(Repeat::create(MoveTo::create(1, {200, 50}), 3));
    frame(0);
    frame(0.5f);
    EXPECT_NEAR(probe->getPositionX(), 150.0f, 1e-4f);
    // At 1.5 s the second run is halfway from 200 to 200. Had it kept the first run's start of
    // 100, x would read 150 here.
    frame(1.0f); // the second run starts from where the first ended
    EXPECT_NEAR(probe->getPositionX(), 200.0f, 1e-4f);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 1u);
}

TEST_F(RepeatTest, ForeverCarriesOvershootAndNeverEnds) {
    int calls = 0;
    Probe* probe = addProbe();
    probe->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; }))));
    frame(0);
    frame(1.0f); // four runs end inside this one frame
    EXPECT_EQ(calls, 4);
    frame(0.125f);
    EXPECT_EQ(calls, 4);
    frame(0.125f);
    EXPECT_EQ(calls, 5);
    // These 62 steps take the time from 1.25 s to about 2.28 s, past the run ends at 1.5, 1.75,
    // 2.0 and 2.25 s. The two extra steps keep rounding from hiding the last one.
    for (int i = 0; i < 62; ++i) { // a little over 1 s at the fixed step
        frame(1.0f / 60.0f);
    }
    EXPECT_EQ(calls, 9);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 1u);

    // A huge step (a long stall) completes a bounded number of runs and keeps going.
    frame(1e6f);
    // A million seconds would hold four million runs of 0.25 s, so the upper limit shows that the
    // loop caps the runs it completes in one step.
    EXPECT_GE(calls, 9 + 100);
    EXPECT_LT(calls, 9 + 200);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 1u);
}

TEST_F(RepeatTest, ForeverOfAZeroLengthActionRunsOncePerFrame) {
    int calls = 0;
    Probe* probe = addProbe();
    probe->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; }))));
    // The starting frame counts as a run as well, hence five calls for five frames.
    for (int i = 0; i < 5; ++i) {
        frame(1.0f / 60.0f);
    }
    EXPECT_EQ(calls, 5);
}

TEST_F(RepeatTest, ForeverKeepsAFlickerInPlace) {
    // The exhaust flicker: up 3 in 0.1 s and back, for ever.
    Probe* probe = addProbe();
    probe->runAction(
        RepeatForever::create(Sequence::create(MoveBy::create(0.1f, {0, 3}), MoveBy::create(0.1f, {0, -3}), nullptr)));
    frame(0);
    for (int i = 0; i < 600; ++i) {
        // The range is asserted after each step, since an error carried from run to run would push
        // the probe out of its 3-unit band.
        frame(1.0f / 60.0f);
        ASSERT_GE(probe->getPositionY(), 50.0f - 1e-3f);
        ASSERT_LE(probe->getPositionY(), 53.0f + 1e-3f);
    }
    EXPECT_NEAR(probe->getPositionY(), 50.0f, 0.05f) << "10 s is a whole number of 0.2 s runs";
}

} // namespace
} // namespace engine::actiontest
