/*
 * Sends touches through the engine's test helpers, or through a locally built TouchInput, and
 * checks what a one-by-one listener receives. The fixture's listener copies every callback into
 * one list, and the tests compare that list with the expected phases, ids and locations. Indexes
 * into the list count from its last clear, so a test that makes several gestures clears it in
 * between. The engine is reset after each test.
 */
#include "engine/events/TouchInput.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/testing/Input.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// What a listener saw of one call: the phase and the touch as it was then.
struct Seen {
    std::string phase;
    int id;
    Vec2 location, previous, start, delta;
};

class TouchInputTest : public ::testing::Test {
protected:
    void SetUp() override { listenOn(*Director::getInstance().getEventDispatcher()); }
    void TearDown() override { testing::resetEngine(); }

    // Takes the dispatcher as a parameter because one test uses its own. Listeners on different
    // dispatchers still append to the same list. They capture the fixture, so they must not be
    // called once it is gone.
    void listenOn(EventDispatcher& dispatcher) {
        auto* listener = EventListenerTouchOneByOne::create();
        auto note = [this](const char* phase) {
            return [this, phase](Touch* t, Event*) {
                seen.push_back({phase, t->getId(), t->getLocation(), t->getPreviousLocation(), t->getStartLocation(),
                                t->getDelta()});
            };
        };
        listener->onTouchBegan = [note](Touch* t, Event* e) {
            note("began")(t, e);
            // Claims the touch. The tests count on the later phases reaching this same listener.
            return true;
        };
        listener->onTouchMoved = note("moved");
        listener->onTouchEnded = note("ended");
        listener->onTouchCancelled = note("cancelled");
        dispatcher.addEventListenerWithFixedPriority(listener, 1);
    }

    std::vector<Seen> seen;
};

TEST_F(TouchInputTest, TracksStartPreviousAndCurrentLocations) {
    testing::touchDown(10, 20);
    testing::touchMove(15, 20);
    testing::touchMove(15, 32);
    testing::touchUp(40, 32);
    // Must stop the test on failure: the loop below indexes the table by the number of calls seen,
    // and a fifth call would read past its four rows.
    ASSERT_EQ(seen.size(), 4u);
    const struct {
        const char* phase;
        Vec2 location, previous, delta;
    } expected[] = {
        {"began", {10, 20}, {10, 20}, {0, 0}},
        {"moved", {15, 20}, {10, 20}, {5, 0}},
        {"moved", {15, 32}, {15, 20}, {0, 12}},
        {"ended", {40, 32}, {15, 32}, {25, 0}},
    };
    // In each row the previous location is the location of the row before, and the delta is their
    // difference. The release moves too: (40,32) minus (15,32) gives (25,0). The start stays at
    // (10,20) throughout.
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].phase, expected[i].phase);
        EXPECT_EQ(seen[i].id, 0);
        EXPECT_EQ(seen[i].location, expected[i].location);
        EXPECT_EQ(seen[i].previous, expected[i].previous);
        EXPECT_EQ(seen[i].delta, expected[i].delta);
        EXPECT_EQ(seen[i].start, (Vec2{10, 20}));
    }
    EXPECT_FALSE(testing::isTouchDown());
}

TEST_F(TouchInputTest, TestHelpersCoverTapDragAndCancel) {
    testing::tap(5, 6);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].phase, "ended");
    EXPECT_EQ(seen[1].location, (Vec2{5, 6}));

    seen.clear();
    testing::drag({0, 0}, {100, 40}, 4);
    ASSERT_EQ(seen.size(), 6u); // began, four moves, ended
    // Four equal steps over (100,40) are (25,10) each, so the first move is already one step away
    // from the start and the fourth lands on the end point.
    EXPECT_EQ(seen[1].location, (Vec2{25, 10}));
    EXPECT_EQ(seen[4].location, (Vec2{100, 40}));
    EXPECT_EQ(seen[5].phase, "ended");
    EXPECT_EQ(seen[5].start, (Vec2{0, 0}));

    seen.clear();
    testing::touchDown(1, 1);
    testing::touchCancel();
    testing::touchMove(2, 2); // nothing is down any more
    testing::touchUp(2, 2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].phase, "cancelled");
    EXPECT_EQ(seen[1].location, (Vec2{1, 1}));
}

TEST_F(TouchInputTest, PointersGetTheSmallestFreeIdAndALostReleaseIsCancelled) {
    EventDispatcher own;
    // Declared after the dispatcher it points to, so it is destroyed first.
    TouchInput input(&own);
    listenOn(own);
    input.pointerDown(77, {1, 1});
    input.pointerDown(12, {2, 2});
    input.pointerUp(77, {1, 1});
    input.pointerDown(5, {3, 3});  // takes id 0 again
    input.pointerDown(12, {4, 4}); // 12 never came up: its touch is cancelled, a new one begins
    EXPECT_EQ(input.getActiveCount(), 2u);
    input.cancelAll();
    EXPECT_EQ(input.getActiveCount(), 0u);

    std::vector<std::string> got;
    for (const Seen& s : seen) {
        got.push_back(s.phase + "#" + std::to_string(s.id));
    }
    // Ids follow the order of presses, not the pointer numbers: 77 gets 0 and 12 gets 1. The lost
    // release of 12 must show as a cancel before the new begin, and that frees id 1 for reuse.
    // cancelAll then ends both touches, id 0 first.
    EXPECT_EQ(got, (std::vector<std::string>{"began#0", "began#1", "ended#0", "began#0", "cancelled#1", "began#1",
                                             "cancelled#0", "cancelled#1"}));
}

TEST_F(TouchInputTest, ATouchLeftDownDoesNotReachTheNextEngine) {
    testing::touchDown(1, 1);
    EXPECT_TRUE(testing::isTouchDown());
    testing::resetEngine();
    EXPECT_FALSE(testing::isTouchDown());
    seen.clear();
    // A new listener is needed here: without one on the current dispatcher, an empty list would
    // prove nothing about the release that follows.
    listenOn(*Director::getInstance().getEventDispatcher());
    testing::touchUp(1, 1);
    EXPECT_TRUE(seen.empty());
}

} // namespace
} // namespace engine
