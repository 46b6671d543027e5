/*
 * Checks the movement behaviours of map objects, first as single answers and then as paths over
 * many frames. The table test calls doAction directly with a chosen frame counter, cat position
 * and current velocity. The later tests let the world run, where a velocity chosen in one frame
 * shows in the position one frame later, so starts and turns appear a frame after the counter
 * value that caused them. Properties are in pixels and bodies in metres, at 32 pixels to the
 * metre; at 60 frames a second, V 60 means 1 px a frame.
 */
#include "KBWorldTestSupport.h"

#include "level/KBObjectActions.h"
#include "level/LevelMapHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace kbworld_test;
using Koboru::KBObjectActions;

// A map object whose behaviour properties a test sets.
class MovingObject : public FakeObject {
public:
    // Returned autoreleased, as is usual for the engine's create functions, so the caller does not
    // release it.
    static MovingObject* create(const std::string& name, EventLog* log) {
        auto* object = new MovingObject(name, log);
        object->autorelease();
        return object;
    }
    void setMeta(engine::ValueMap meta) { _meta = std::move(meta); }

private:
    MovingObject(const std::string& name, EventLog* log) : FakeObject(name, log) {}
};

// V is the speed in pixels per second, A the direction in degrees, Period a number of frames, and
// both distances are in pixels. Values left out become 0, which has a meaning of its own: a
// patroller with Period 0 stands still, and a PlayerDistance of 0 selects the default of 240.
engine::ValueMap props(float v, float a, int period = 0, float distance = 0.0f, float playerDistance = 0.0f) {
    return {{"V", engine::Value(v)},
            {"A", engine::Value(a)},
            {"Period", engine::Value(period)},
            {"Distance", engine::Value(distance)},
            {"PlayerDistance", engine::Value(playerDistance)}};
}

class KBObjectActionsTest : public KBWorldFixture {
protected:
    // A kinematic 32 x 32 box centred at (x, y) pixels, placed there, with the behaviour of the type.
    MovingObject* addMover(int type, const engine::ValueMap& meta, float x = 500.0f, float y = 100.0f) {
        MovingObject* object = MovingObject::create("mover", &log);
        object->makeBox(b2_kinematicBody, x, y, 32.0f, 32.0f, KBCategory::kWall);
        // Distance movers measure how far they have come from this placement, which stays the same
        // when a test later shifts the body.
        object->SetXYSA(x, y, 0.0f, 0.0f);
        object->setMeta(meta);
        object->setAction(KBObjectActions::create(type));
        adopt(object);
        return object;
    }
    // The cat, floating far above the movers so it touches none of them.
    FakeCat* addFloatingCat(float x) {
        FakeCat* cat = addCat(x, 3000.0f);
        // Without gravity the cat keeps its height through hundreds of frames instead of falling
        // towards the movers.
        cat->getB2Body()->SetGravityScale(0.0f);
        return cat;
    }
    static void moveCat(FakeCat* cat, float x) {
        b2Body* body = cat->getB2Body();
        // The x is given in pixels and has to be converted to metres; the y is read back from the
        // body and already is in metres.
        body->SetTransform({x / kPtm, body->GetPosition().y}, 0.0f);
    }
    // The x (or y) of the object after each of count frames.
    std::vector<float> track(const FakeObject* object, int count, bool vertical = false) {
        // Entry 0 is the position after the first frame of this call. The world's counter runs on
        // between calls, so a second call continues where the first ended.
        std::vector<float> positions;
        for (int i = 0; i < count; ++i) {
            frames(1);
            positions.push_back(vertical ? object->getPosition().y : object->getPosition().x);
        }
        return positions;
    }
};

TEST_F(KBObjectActionsTest, EachMovementAnswersWithItsVelocity) {
    using namespace Koboru;
    // One question to doAction. No frame is run, so the answer follows from these values and not
    // from earlier movement.
    struct Case {
        const char* name;
        int type;
        engine::ValueMap meta;
        engine::Vec2 position; // the object's centre; it was placed at (500, 100)
        float playerX;
        int time;
        b2Vec2 current;
        b2Vec2 expected;
    };
    // Distance is measured in a straight line from here. A body at (560, 180) is 60 and 80 away,
    // exactly 100, and still moves; at (560, 181) it is about 100.8 away and stops.
    const engine::Vec2 placed{500.0f, 100.0f};
    // The 0.3 in y is a mark: an answer that carries it is the old velocity handed back, while a
    // newly computed horizontal one has 0 there.
    const b2Vec2 resting{0.0f, 0.3f}; // x at rest, so patrollers keep it
    // An x other than 0 makes a patroller count as under way. It then follows the phase of its
    // period at once, without looking for the cat or waiting for a multiple of Period.
    const b2Vec2 moving{1.0f, 0.0f};
    // 60 px a second divided by 32 px per metre, 1.875 metres a second.
    const float patrol = 60.0f / 32.0f;
    // The phase is time modulo Period. With Period 120, time 300 gives 60, the first frame of the
    // second half, so left; 59 is the last one to the right. Period 5 halves to 2, so time 2
    // already goes left. The start distances are strict: a cat at 81 is 419 px from 500 and starts
    // the mover, one at 80 is 420 px away and does not.
    const Case cases[] = {
        {"mover starts once the cat is less than 420 px left",
         KBObjectActionsMove,
         props(64, 0),
         placed,
         81,
         7,
         resting,
         {2.0f, 0.0f}},
        {"mover keeps its velocity while the cat is 420 px away", KBObjectActionsMove, props(64, 0), placed, 80, 7,
         resting, resting},
        {"mover up at 90 degrees", KBObjectActionsMove, props(32, 90), placed, 400, 0, resting, {0.0f, 1.0f}},
        {"waiting patroller rests while the cat is far", KBObjectActionsPatrolWaitPlayer, props(60, 0, 120), placed, 79,
         240, resting, resting},
        {"waiting patroller already moving goes on though the cat is far",
         KBObjectActionsPatrolWaitPlayer,
         props(60, 0, 120),
         placed,
         0,
         30,
         moving,
         {patrol, 0.0f}},
        {"waiting patroller starts on a multiple of Period",
         KBObjectActionsPatrolWaitPlayer,
         props(60, 0, 120),
         placed,
         100,
         240,
         resting,
         {patrol, 0.0f}},
        {"waiting patroller rests on a frame between", KBObjectActionsPatrolWaitPlayer, props(60, 0, 120), placed, 100,
         241, resting, resting},
        {"second half of the period goes left",
         KBObjectActionsPatrolWaitPlayer,
         props(60, 0, 120),
         placed,
         100,
         300,
         moving,
         {-patrol, 0.0f}},
        {"last frame of the period still goes left",
         KBObjectActionsPatrolNoWaitPlayer,
         props(60, 0, 120),
         placed,
         100,
         119,
         moving,
         {-patrol, 0.0f}},
        {"last frame of the first half goes right",
         KBObjectActionsPatrolNoWaitPlayer,
         props(60, 0, 120),
         placed,
         100,
         59,
         moving,
         {patrol, 0.0f}},
        {"patroller that does not wait starts with the cat far",
         KBObjectActionsPatrolNoWaitPlayer,
         props(60, 0, 120),
         placed,
         -5000,
         120,
         resting,
         {patrol, 0.0f}},
        {"odd Period halves by whole-number division",
         KBObjectActionsPatrolNoWaitPlayer,
         props(60, 0, 5),
         placed,
         0,
         2,
         moving,
         {-patrol, 0.0f}},
        {"vertical patroller goes down first",
         KBObjectActionsPatrolNoWaitPlayer,
         props(64, 90, 120),
         placed,
         0,
         0,
         resting,
         {0.0f, -2.0f}},
        {"vertical patroller goes up in the second half",
         KBObjectActionsPatrolNoWaitPlayer,
         props(64, 90, 120),
         placed,
         0,
         60,
         moving,
         {0.0f, 2.0f}},
        {"other angles do not patrol",
         KBObjectActionsPatrolNoWaitPlayer,
         props(64, 45, 120),
         placed,
         0,
         0,
         moving,
         {0.0f, 0.0f}},
        {"a Period of 0 does not move",
         KBObjectActionsPatrolNoWaitPlayer,
         props(64, 0, 0),
         placed,
         0,
         0,
         moving,
         {0.0f, 0.0f}},
        {"a negative Period does not move",
         KBObjectActionsPatrolWaitPlayer,
         props(64, 0, -120),
         placed,
         0,
         0,
         moving,
         {0.0f, 0.0f}},
        {"distance mover starts within 240 px by default",
         KBObjectActionsMoveDistance,
         props(32, 0, 0, 100),
         {550, 100},
         311,
         0,
         resting,
         {1.0f, 0.0f}},
        {"distance mover keeps its velocity 240 px away",
         KBObjectActionsMoveDistance,
         props(32, 0, 0, 100),
         {550, 100},
         310,
         0,
         resting,
         resting},
        {"PlayerDistance sets the start distance",
         KBObjectActionsMoveDistance,
         props(32, 0, 0, 100, 400),
         {550, 100},
         151,
         0,
         resting,
         {1.0f, 0.0f}},
        {"distance mover at exactly Distance still moves",
         KBObjectActionsMoveDistance,
         props(32, 0, 0, 100),
         {560, 180},
         500,
         0,
         moving,
         {1.0f, 0.0f}},
        {"distance mover past Distance stops whatever the cat does",
         KBObjectActionsMoveDistance,
         props(32, 0, 0, 100),
         {560, 181},
         500,
         0,
         moving,
         {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Movers of earlier rows stay in the world at the same place, which does no harm because
        // no frame runs in this test.
        MovingObject* object = addMover(c.type, c.meta);
        // Moves the body alone, so that its distance from the placement is what the row asks for.
        object->getB2Body()->SetTransform({c.position.x / kPtm, c.position.y / kPtm}, 0.0f);
        object->getB2Body()->SetLinearVelocity(c.current);
        // The cat is passed 2900 px above the object and still counts as near, so just the
        // horizontal distance decides. A newly created action is asked, which keeps the rows
        // independent of one another.
        const b2Vec2 velocity = KBObjectActions::create(c.type)->doAction(object, {c.playerX, 3000.0f}, c.time);
        EXPECT_NEAR(velocity.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(velocity.y, c.expected.y, 1e-5f);
    }
}

TEST_F(KBObjectActionsTest, TypesAndBehaviourIdsOutsideTheTablesMakeNothing) {
    using namespace Koboru;
    // Valid types run from 0 to 3; these two lie just past either end.
    EXPECT_EQ(KBObjectActions::create(-1), nullptr);
    EXPECT_EQ(KBObjectActions::create(4), nullptr);
    const std::pair<int, int> bids[] = {{LevelMapConfig::kBidPatrolWaitPlayer, KBObjectActionsPatrolWaitPlayer},
                                        {LevelMapConfig::kBidMove, KBObjectActionsMove},
                                        {LevelMapConfig::kBidPatrolNoWaitPlayer, KBObjectActionsPatrolNoWaitPlayer},
                                        {LevelMapConfig::kBidMoveDistance, KBObjectActionsMoveDistance}};
    for (const auto& [bid, type] : bids) {
        SCOPED_TRACE(bid);
        KBObjectActions* action = KBObjectActions::createForBID(bid);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->getType(), type);
    }
    // An id can be named in the map configuration and still have no movement; the result is then
    // null, as for 0, and a caller has to expect that.
    EXPECT_EQ(KBObjectActions::createForBID(LevelMapConfig::kBidDialog), nullptr);
    EXPECT_EQ(KBObjectActions::createForBID(LevelMapConfig::kBidNone), nullptr);
    EXPECT_EQ(KBObjectActions::createForBID(0), nullptr);
}

// V 60, A 0, Period 120: from the first frame counter that is a multiple of 120, 60 frames right at 1 px a frame,
// then 60 frames left, and again.
TEST_F(KBObjectActionsTest, HorizontalPatrollerGoesRightThenLeftEachPeriod) {
    for (int type : {Koboru::KBObjectActionsPatrolNoWaitPlayer, Koboru::KBObjectActionsPatrolWaitPlayer}) {
        SCOPED_TRACE(type);
        // The start depends on the world's frame counter, so each type gets a new world. Had the
        // counter run on from 361, the second patroller would start at 480, on its 119th frame
        // instead of its 120th. The new instance needs its node before anything is added.
        KBWorld::destroyInstance();
        world().setWorldNode(worldNode());
        // 200 px from the patroller, within the 420 px the waiting type needs, so both types start
        // on the same frame.
        FakeCat* cat = addFloatingCat(300.0f);
        MovingObject* object = addMover(type, props(60, 0, 120));
        // Frame 360 begins the third round, and one frame more is needed to see it move from 500
        // to 501.
        const std::vector<float> x = track(object, 361);
        // Frame n (1-based) is x[n - 1]; the velocity chosen on frame n moves the object during frame n + 1.
        const std::pair<int, float> expected[] = {{1, 500},   {120, 500}, {121, 501}, {150, 530},
                                                  {180, 560}, {181, 559}, {210, 530}, {240, 500},
                                                  {270, 530}, {300, 560}, {360, 500}, {361, 501}};
        for (const auto& [frame, value] : expected) {
            EXPECT_NEAR(x[frame - 1], value, 0.01f) << "frame " << frame;
        }
        EXPECT_NEAR(object->getPosition().y, 100.0f, 0.01f);
        world().ClearAll();
        (void)cat;
    }
}

TEST_F(KBObjectActionsTest, WaitingPatrollerStartsOnlyOnceTheCatIsNearAndOnAPeriodFrame) {
    FakeCat* cat = addFloatingCat(0.0f); // 500 px left of the patroller
    MovingObject* object = addMover(Koboru::KBObjectActionsPatrolWaitPlayer, props(60, 0, 120));
    // 250 frames pass two possible starts, 120 and 240, and the cat's distance alone holds the
    // patroller back.
    const std::vector<float> far = track(object, 250);
    EXPECT_NEAR(far.back(), 500.0f, 0.01f);
    moveCat(cat, 200.0f); // 300 px: near, but frame 251 is not a multiple of 120
    const std::vector<float> near = track(object, 120);
    // near[0] is frame 251, so subtracting 251 turns a frame number into an index.
    EXPECT_NEAR(near[360 - 251], 500.0f, 0.01f); // frame 360 chose the velocity
    EXPECT_NEAR(near[361 - 251], 501.0f, 0.01f);
    // Once moving it no longer waits for the cat.
    moveCat(cat, -2000.0f);
    const std::vector<float> later = track(object, 50);
    // It began to move on frame 361, so frame 420 is the last of its 60 frames to the right, 60 px
    // from the start.
    EXPECT_NEAR(later.back(), 560.0f, 0.01f); // frame 420
}

TEST_F(KBObjectActionsTest, VerticalPatrollerGoesDownDuringTheFirstHalf) {
    addFloatingCat(300.0f);
    MovingObject* object = addMover(Koboru::KBObjectActionsPatrolNoWaitPlayer, props(60, 90, 120), 500.0f, 300.0f);
    const std::vector<float> y = track(object, 240, true);
    EXPECT_NEAR(y[119], 300.0f, 0.01f);
    // Frame 150: 30 frames at 1 px downwards. The lowest point, 240, comes at frame 180, and frame
    // 240 is back at the start.
    EXPECT_NEAR(y[149], 270.0f, 0.01f);
    EXPECT_NEAR(y[179], 240.0f, 0.01f);
    EXPECT_NEAR(y[209], 270.0f, 0.01f);
    EXPECT_NEAR(y[239], 300.0f, 0.01f);
    EXPECT_NEAR(object->getPosition().x, 500.0f, 0.01f);
}

TEST_F(KBObjectActionsTest, MoverStartsWhenTheCatComesAndKeepsGoing) {
    // 500 px away, beyond the 420 px at which a mover starts.
    FakeCat* cat = addFloatingCat(0.0f);
    MovingObject* object = addMover(Koboru::KBObjectActionsMove, props(120, 0));
    EXPECT_NEAR(track(object, 30).back(), 500.0f, 0.01f);
    moveCat(cat, 100.0f);
    const std::vector<float> x = track(object, 31);
    // The first of the 31 frames chooses the velocity and the other 30 move the object, 60 px in
    // all.
    EXPECT_NEAR(x.back(), 560.0f, 0.01f); // 2 px a frame from the second frame on
    moveCat(cat, -5000.0f);
    // Ten more frames add 20 px although the cat is far off again: once started, a mover keeps the
    // velocity it has.
    EXPECT_NEAR(track(object, 10).back(), 580.0f, 0.01f);
}

// V 90 moves 1.5 px a frame, so the mover is 100.5 px from its place when it first exceeds Distance 100.
TEST_F(KBObjectActionsTest, DistanceMoverStopsForGoodPastItsDistance) {
    // The cat is 100 px away, inside the default 240 px, so the mover starts on the first frame.
    addFloatingCat(400.0f);
    MovingObject* object = addMover(Koboru::KBObjectActionsMoveDistance, props(90, 0, 0, 100));
    const std::vector<float> x = track(object, 200);
    // Index 30 is frame 31, after 30 moves of 1.5 px.
    EXPECT_NEAR(x[30], 545.0f, 0.01f);
    const auto stop = std::find_if(x.begin(), x.end(), [](float value) { return value > 600.0f; });
    // Ends the test here if the mover never got that far, because the next line reads through the
    // iterator.
    ASSERT_NE(stop, x.end());
    // After 66 moves it is 99 px out and still within Distance; the 67th takes it to 100.5, where
    // it is given zero velocity.
    EXPECT_NEAR(*stop, 600.5f, 0.01f);
    // The cat is now 200.5 px away, still near enough to start a mover, yet this one stays where
    // it stopped until the last frame.
    EXPECT_NEAR(x.back(), 600.5f, 0.01f);
    EXPECT_EQ(object->getB2Body()->GetLinearVelocity(), b2Vec2_zero);
}

} // namespace
