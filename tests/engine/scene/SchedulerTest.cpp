/*
 * Drives a Scheduler by hand with fixed steps and counts the callbacks, without a Director or
 * nodes. Targets are plain local integers, as just their addresses serve as keys. A timer uses its
 * first update to start its clock and can fire from the second on, while a per-frame update
 * already runs in the first; the expected counts rest on that difference.
 */
#include "engine/scene/Scheduler.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace engine {
namespace {

// A step that is exact in binary, so interval arithmetic has no rounding.
constexpr float kDt = 0.125f;

void run(Scheduler& s, int frames, float dt = kDt) {
    for (int i = 0; i < frames; ++i) {
        s.update(dt);
    }
}

TEST(SchedulerTest, IntervalRepeatAndDelayTable) {
    // The repeat value counts the calls after the first, so 2 gives three calls. Of ten frames
    // nine are timed: 9 * 0.125 = 1.125 s, which holds three intervals of 0.375 s. With an
    // interval of 0.0625 s, two timed frames give two calls each.
    const struct {
        const char* name;
        float interval;
        unsigned int repeat;
        float delay;
        int frames;
        int expectedCalls;
    } cases[] = {
        {"every frame, first frame only starts the clock", 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, 5, 4},
        {"interval of three frames", 0.375f, Scheduler::REPEAT_FOREVER, 0.0f, 10, 3},
        {"once after a delay", 0.0f, 0, 0.25f, 10, 1},
        {"delay then two repeats", 0.25f, 2, 0.25f, 20, 3},
        {"interval smaller than dt catches up", 0.0625f, Scheduler::REPEAT_FOREVER, 0.0f, 3, 4},
        {"not yet past the delay", 0.0f, 0, 1.0f, 5, 0},
    };
    for (const auto& c : cases) {
        Scheduler s;
        int target = 0;
        int calls = 0;
        s.schedule([&](float) { ++calls; }, &target, c.interval, c.repeat, c.delay, false, "k");
        run(s, c.frames);
        EXPECT_EQ(calls, c.expectedCalls) << c.name;
    }
}

TEST(SchedulerTest, ADelayedTimerFiresInTheFrameItsDelayEndsWithTheDelayAsItsTime) {
    struct Call {
        int frame;
        float dt;
    };
    // In the second case 0.075 s is left at frame 4; two more frames bring it to 0.325 s, past the
    // interval of 0.3 s, so the next call comes at frame 6.
    const struct {
        const char* name;
        float interval;
        unsigned int repeat;
        float delay;
        std::vector<Call> expected;
    } cases[] = {
        // Frame 1 starts the clock; 0.25 s have passed at the end of frame 3.
        {"delay ends exactly on a frame", 0.0f, 0, 0.25f, {{3, 0.25f}}},
        // 0.375 s have passed at frame 4; the first call is given the delay, and the 0.075 s left over count
        // towards the next interval.
        {"delay ends between frames", 0.3f, 1, 0.3f, {{4, 0.3f}, {6, 0.3f}}},
        {"delay then two repeats", 0.25f, 2, 0.25f, {{3, 0.25f}, {5, 0.25f}, {7, 0.25f}}},
        {"delay shorter than a frame", 0.0f, 0, 0.0625f, {{2, 0.0625f}}},
    };
    for (const auto& c : cases) {
        Scheduler s;
        int target = 0;
        int frame = 0;
        std::vector<Call> calls;
        s.schedule([&](float dt) { calls.push_back({frame, dt}); }, &target, c.interval, c.repeat, c.delay, false, "k");
        // The loop counts in the variable the callback captured, so each call records the frame it
        // fired in. It starts at 1 to match the table.
        for (frame = 1; frame <= 10; ++frame) {
            s.update(kDt);
        }
        // Stops the test on a wrong count, because the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(calls.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].frame, c.expected[i].frame) << c.name << ", call " << i;
            EXPECT_FLOAT_EQ(calls[i].dt, c.expected[i].dt) << c.name << ", call " << i;
        }
    }
}

TEST(SchedulerTest, PausingTargetsHoldsUpdatesAndTimers) {
    Scheduler s;
    int a = 0, b = 0;
    int updatesA = 0, updatesB = 0, timerA = 0;
    s.scheduleUpdate(&a, 0, false, [&](float) { ++updatesA; });
    // Scheduled as paused, so it does not run until resumeTarget is called.
    s.scheduleUpdate(&b, 0, true, [&](float) { ++updatesB; });
    s.schedule([&](float) { ++timerA; }, &a, 0.0f, false, "t");
    run(s, 3);
    EXPECT_EQ(updatesA, 3);
    EXPECT_EQ(updatesB, 0);
    // One less than the updates, because the timer's first frame only started its clock.
    EXPECT_EQ(timerA, 2);

    // Pausing goes by target, so one call stops both the update and the timer of a.
    s.pauseTarget(&a);
    s.resumeTarget(&b);
    run(s, 2);
    EXPECT_EQ(updatesA, 3);
    EXPECT_EQ(timerA, 2);
    EXPECT_EQ(updatesB, 2);
    EXPECT_TRUE(s.isTargetPaused(&a));
}

TEST(SchedulerTest, UpdatesRunInPriorityOrderAndMayUnscheduleThemselves) {
    Scheduler s;
    int t1 = 0, t2 = 0, t3 = 0;
    std::vector<int> order;
    s.scheduleUpdate(&t1, 5, false, [&](float) { order.push_back(5); });
    s.scheduleUpdate(&t2, -3, false, [&](float) { order.push_back(-3); });
    // Lower priorities run first: -3, 0, 5. This callback removes itself and the one at 5 before
    // its turn comes, so 5 is missing even from the first frame and the second has just -3.
    s.scheduleUpdate(&t3, 0, false, [&](float) {
        order.push_back(0);
        s.unscheduleUpdate(&t3);
        s.unscheduleUpdate(&t1);
    });
    run(s, 2);
    EXPECT_EQ(order, (std::vector<int>{-3, 0, -3}));
}

TEST(SchedulerTest, CallbacksMayRescheduleAndUnscheduleDuringUpdate) {
    Scheduler s;
    int target = 0;
    int fired = 0, added = 0;
    s.schedule(
        [&](float) {
            ++fired;
            // The callback goes on using its captures after removing its own timer, so the
            // scheduler must keep the function alive until it returns.
            s.unschedule("self", &target);
            s.schedule([&](float) { ++added; }, &target, 0.0f, false, "added");
        },
        &target, 0.0f, false, "self");
    run(s, 5);
    EXPECT_EQ(fired, 1);
    // Frame 2 fires the first timer and adds the second, frame 3 starts the new clock, and frames
    // 4 and 5 fire it.
    EXPECT_EQ(added, 2) << "a timer added in a frame starts its clock in the next one";
    EXPECT_FALSE(s.isScheduled("self", &target));
    EXPECT_TRUE(s.isScheduled("added", &target));
    s.unscheduleAllForTarget(&target);
    EXPECT_FALSE(s.isScheduled("added", &target));
}

TEST(SchedulerTest, PerformInMainThreadRunsQueuedFunctionsOnUpdate) {
    Scheduler s;
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            // The index is captured by value because the function runs long after the loop has
            // moved on.
            s.performFunctionInMainThread([&seen, i] { seen.push_back(i); });
        }
    });
    // The worker has finished before the list is read, and it only queued functions, so the list
    // is touched by this thread alone.
    worker.join();
    EXPECT_TRUE(seen.empty());
    s.update(kDt);
    // One update runs the whole queue, in the order in which the functions were added.
    ASSERT_EQ(seen.size(), 100u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 99);
}

} // namespace
} // namespace engine
