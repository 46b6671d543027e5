/*
 * Steps actions through frames of chosen length and compares what they did to a node with numbers
 * worked out by hand. Many cases are table rows that pair a factory with a way to read the result,
 * and one loop treats them alike, each on a fresh probe that starts at (100, 50), scale 2,
 * rotation 30 and opacity 200. Small reader functions turn the node into a list of floats, so that
 * one comparison serves every kind of value. Interval actions get one frame to start before their
 * time is counted.
 */
#include "ActionFixture.h"

#include "engine/actions/Actions.h"

#include <functional>
#include <vector>

namespace engine::actiontest {
namespace {

using ActionTableTest = ActionFixture;

// What a row looks at: position, scale, rotation, opacity or the tween value.
using Probed = std::vector<float>;
Probed position(const Probe* p) {
    return {p->getPositionX(), p->getPositionY()};
}
Probed scale(const Probe* p) {
    return {p->getScaleX(), p->getScaleY()};
}
Probed rotation(const Probe* p) {
    return {p->getRotation()};
}
// Midway, FadeIn would be at 200 + 55 / 2 = 227.5, and its row expects this rounded up to 228.
Probed opacity(const Probe* p) {
    return {static_cast<float>(p->getOpacity())};
}
// tweenValue is -1 until the first update, so the expected start of 0 shows that the starting step
// already delivers a value.
Probed tween(const Probe* p) {
    return {p->tweenValue};
}

void expectNear(const Probed& actual, const Probed& expected, const char* what) {
    // A failed ASSERT leaves only this function. That keeps the loop from reading past the end of
    // the shorter list, while the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-3f) << what << " [" << i << "]";
    }
}

// Every row lasts 2 s and starts from the probe's start state; t = 0.5 is 1 s in.
TEST_F(ActionTableTest, IntervalActionsStartMidwayAndEnd) {
    // The first point is the end, the other two are the control points. Midway, a cubic curve adds
    // 3/8 of each control point and 1/8 of the end. For relative that is x = 0 + 37.5 + 12.5 = 50
    // and y = 37.5 + 37.5 + 0 = 75, which puts the node at (150, 125). Measured from the start
    // (100, 50), absolute is the same curve at twice the size, hence (200, 200).
    const BezierConfig relative{{100.0f, 0.0f}, {0.0f, 100.0f}, {100.0f, 100.0f}};
    const BezierConfig absolute{{300.0f, 50.0f}, {100.0f, 250.0f}, {300.0f, 250.0f}};
    const struct {
        const char* name;
        // A factory and not a finished action: actions made together with the table would be freed
        // by the pool drain of the first frame, before their row came up.
        std::function<Action*()> make;
        Probed (*probe)(const Probe*);
        Probed start, mid, end;
    } rows[] = {
        {"MoveBy",
         [] {
             return MoveBy::create(2, {40, -20});
         },
         position,
         {100, 50},
         {120, 40},
         {140, 30}},
        {"MoveTo",
         [] {
             return MoveTo::create(2, {300, 150});
         },
         position,
         {100, 50},
         {200, 100},
         {300, 150}},
        {"ScaleTo", [] { return ScaleTo::create(2, 4); }, scale, {2, 2}, {3, 3}, {4, 4}},
        {"ScaleTo xy", [] { return ScaleTo::create(2, 1, 3); }, scale, {2, 2}, {1.5f, 2.5f}, {1, 3}},
        {"ScaleBy", [] { return ScaleBy::create(2, 3); }, scale, {2, 2}, {4, 4}, {6, 6}},
        {"ScaleBy xy", [] { return ScaleBy::create(2, 0.5f, 2); }, scale, {2, 2}, {1.5f, 3}, {1, 4}},
        {"RotateTo", [] { return RotateTo::create(2, 90); }, rotation, {30}, {60}, {90}},
        // 30 to 300 is a turn of 270 one way or -90 the other: the short way ends at -60, the same angle.
        {"RotateTo short way", [] { return RotateTo::create(2, 300); }, rotation, {30}, {-15}, {-60}},
        {"RotateTo from 390", [] { return RotateTo::create(2, 0); }, rotation, {30}, {15}, {0}},
        {"RotateBy", [] { return RotateBy::create(2, 90); }, rotation, {30}, {75}, {120}},
        {"FadeTo", [] { return FadeTo::create(2, 100); }, opacity, {200}, {150}, {100}},
        {"FadeIn", [] { return FadeIn::create(2); }, opacity, {200}, {228}, {255}},
        {"FadeOut", [] { return FadeOut::create(2); }, opacity, {200}, {100}, {0}},
        {"BezierBy", [=] { return BezierBy::create(2, relative); }, position, {100, 50}, {150, 125}, {200, 50}},
        {"BezierTo", [=] { return BezierTo::create(2, absolute); }, position, {100, 50}, {200, 200}, {300, 50}},
        {"DelayTime", [] { return DelayTime::create(2); }, position, {100, 50}, {100, 50}, {100, 50}},
        {"ActionTween", [] { return ActionTween::create(2, "volume", 0, 0.5f); }, tween, {0}, {0.25f}, {0.5f}},
        {"EaseIn",
         [] {
             // With rate 2 the eased time is 0.5 squared = 0.25, so the move has covered 25 of its
             // 100.
             return EaseIn::create(MoveBy::create(2, {100, 0}), 2);
         },
         position,
         {100, 50},
         {125, 50},
         {200, 50}},
        {"EaseOut",
         [] {
             // The inverse power of EaseIn: 0.5 to the power 1/2 is 0.7071.
             return EaseOut::create(MoveBy::create(2, {100, 0}), 2);
         },
         position,
         {100, 50},
         {170.7107f, 50},
         {200, 50}},
        {"EaseSineIn",
         [] {
             // 1 - cos(45 degrees) = 0.2929 of the way.
             return EaseSineIn::create(MoveTo::create(2, {200, 50}));
         },
         position,
         {100, 50},
         {129.2893f, 50},
         {200, 50}},
        {"EaseSineOut",
         [] {
             // sin(45 degrees) = 0.7071 of the way, the same midpoint as EaseOut with rate 2.
             return EaseSineOut::create(MoveTo::create(2, {200, 50}));
         },
         position,
         {100, 50},
         {170.7107f, 50},
         {200, 50}},
        {"EaseBounceOut",
         [] {
             // Time 0.5 lies in the second arc of the bounce, between 1/2.75 and 2/2.75: 7.5625 *
             // (0.5 - 1.5/2.75)^2 + 0.75 = 0.765625.
             return EaseBounceOut::create(MoveTo::create(2, {200, 50}));
         },
         position,
         {100, 50},
         {176.5625f, 50},
         {200, 50}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Probe* probe = addProbe();
        if (std::string(row.name) == "RotateTo from 390") {
            probe->setRotation(390.0f); // brought into (-360, 360) first: 30
        }
        probe->runAction(row.make());
        frame(0.5f); // the first step only starts the action, whatever dt
        expectNear(row.probe(probe), row.start, "start");
        // 1 s of the 2 s, so t is 0.5. The 0.5 s of the frame before does not count.
        frame(1.0f);
        expectNear(row.probe(probe), row.mid, "mid-way");
        EXPECT_EQ(probe->getNumberOfRunningActions(), 1u);
        frame(1.0f);
        expectNear(row.probe(probe), row.end, "end");
        EXPECT_EQ(probe->getNumberOfRunningActions(), 0u) << "a finished action goes in the frame it finishes";
        probe->removeFromParent();
    }
}

TEST_F(ActionTableTest, InstantActionsActOnTheirFirstStepAndGo) {
    // The rows capture these two by reference, so they have to outlive the table.
    int calls = 0;
    Node* calledWith = nullptr;
    const struct {
        const char* name;
        std::function<Action*()> make;
        std::function<bool(Probe*)> done;
    } rows[] = {
        {"Place",
         [] {
             return Place::create({7, 8});
         },
         [](Probe* p) {
             return p->getPosition() == Vec2{7, 8};
         }},
        {"Hide", [] { return Hide::create(); }, [](Probe* p) { return !p->isVisible(); }},
        {"Show", [] { return Show::create(); }, [](Probe* p) { return p->isVisible(); }},
        {"CallFunc", [&] { return CallFunc::create([&] { ++calls; }); }, [&](Probe*) { return calls == 1; }},
        {"CallFuncN", [&] { return CallFuncN::create([&](Node* n) { calledWith = n; }); },
         [&](Probe* p) { return calledWith == p; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The CallFunc row asks for exactly one call, so the count starts anew for each row.
        calls = 0;
        Probe* probe = addProbe();
        // Show needs a hidden node, or its check would hold before the action has run. The other
        // rows start visible, which Hide needs.
        probe->setVisible(std::string(row.name) != "Show");
        probe->runAction(row.make());
        EXPECT_FALSE(row.done(probe)) << "nothing happens before the frame";
        frame(1.0f / 60.0f);
        EXPECT_TRUE(row.done(probe));
        EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
        // A callback that ran again here would bring calls to 2 and fail the check below.
        frame(1.0f / 60.0f);
        EXPECT_TRUE(row.done(probe)) << "and only once";
    }
}

// At the fixed 1/60 s step a 1 s action ends on the 60th frame after the one that started it, not before.
TEST_F(ActionTableTest, FrameCountAtTheFixedStep) {
    Probe* probe = addProbe();
    probe->runAction(MoveTo::create(1.0f, {160, 50}));
    // One frame starts the move and 30 more make 0.5 s, half of the way from 100 to 160.
    testing::advanceFrames(31);
    EXPECT_NEAR(probe->getPositionX(), 130.0f, 0.01f);
    // Now 60 frames have passed, but only 59 of them counted as time, so the action must still be
    // running.
    testing::advanceFrames(29);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 1u);
    testing::advanceFrames(1);
    // Compared exactly, although sixty float steps of 1/60 s need not add up to exactly 1 s: the
    // last step has to land on the target itself.
    EXPECT_EQ(probe->getPosition(), (Vec2{160, 50}));
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTableTest, RelativeActionsStackAndAbsoluteOnesReadTheirStartAtStart) {
    Probe* probe = addProbe();
    probe->runAction(MoveBy::create(1, {100, 0}));
    probe->runAction(MoveBy::create(1, {0, 40}));
    probe->runAction(ScaleBy::create(1, 2));
    probe->runAction(ScaleBy::create(1, 3));
    probe->runAction(RotateBy::create(1, 90));
    probe->runAction(RotateBy::create(1, -30));
    // Ends at (0, 10) with control points (0, 0) and (0, 10), so midway it adds 3/8 * 10 + 1/8 *
    // 10 = 5 to y.
    probe->runAction(BezierBy::create(1, BezierConfig{{0, 10}, {0, 0}, {0, 10}}));
    frame(0);
    frame(0.5f);
    EXPECT_NEAR(probe->getPositionX(), 150.0f, 1e-3f);
    EXPECT_NEAR(probe->getPositionY(), 50.0f + 20.0f + 5.0f, 1e-3f);
    // Scales multiply where moves add. Halfway, the factor 2 has grown from 1 to 1.5 and the
    // factor 3 from 1 to 2, which gives 2 * 1.5 * 2 = 6. At the end it is 2 * 2 * 3 = 12.
    EXPECT_NEAR(probe->getScaleX(), 2.0f * 1.5f * 2.0f, 1e-3f);
    EXPECT_NEAR(probe->getRotation(), 30.0f + 45.0f - 15.0f, 1e-3f);
    frame(0.5f);
    EXPECT_NEAR(probe->getPositionX(), 200.0f, 1e-3f);
    EXPECT_NEAR(probe->getPositionY(), 100.0f, 1e-3f);
    EXPECT_NEAR(probe->getScaleX(), 12.0f, 1e-3f);
    EXPECT_NEAR(probe->getRotation(), 90.0f, 1e-3f);

    // A MoveTo made earlier starts from where the node is when it runs, and still ends at its point.
    Probe* other = addProbe();
    MoveTo* moveTo = MoveTo::create(1, {0, 0});
    other->setPosition(40, 20);
    other->runAction(moveTo);
    frame(0);
    frame(0.5f);
    EXPECT_EQ(other->getPosition(), (Vec2{20, 10}));
    // A drag in the middle does not stop it ending on its point.
    other->setPosition(500, 500);
    frame(0.5f);
    // Adding the remaining half of the way to the dragged position would give (480, 490), so the
    // end must not depend on where the node was put.
    EXPECT_EQ(other->getPosition(), (Vec2{0, 0}));
}

TEST_F(ActionTableTest, ReversesUndoAndClonesRunOnTheirOwn) {
    const struct {
        const char* name;
        std::function<FiniteTimeAction*()> make;
    } rows[] = {
        {"MoveBy",
         [] {
             return MoveBy::create(1, {30, -70});
         }},
        {"ScaleBy", [] { return ScaleBy::create(1, 3, 0.5f); }},
        {"RotateBy", [] { return RotateBy::create(1, 250); }},
        {"BezierBy",
         [] {
             return BezierBy::create(1, BezierConfig{{80, 10}, {10, 90}, {60, -40}});
         }},
        {"EaseIn",
         [] {
             return EaseIn::create(MoveBy::create(1, {30, 0}), 3);
         }},
        {"EaseSineOut", [] { return EaseSineOut::create(RotateBy::create(1, 45)); }},
        {"Sequence",
         [] {
             return Sequence::create(MoveBy::create(1, {5, 5}), RotateBy::create(0.5f, 10));
         }},
        {"Spawn",
         [] {
             return Spawn::create(MoveBy::create(1, {5, 5}), ScaleBy::create(0.5f, 2));
         }},
        {"Repeat",
         [] {
             return Repeat::create(MoveBy::create(0.25f, {3, 0}), 3);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Probe* probe = addProbe();
        FiniteTimeAction* action = row.make();
        // Taken before the action has run on a node, so the reverse can rest only on the values
        // given to create.
        FiniteTimeAction* back = action->reverse();
        ASSERT_NE(back, nullptr);
        EXPECT_FLOAT_EQ(back->getDuration(), action->getDuration());
        // A clone is an independent action of the same length (it runs on a node of its own below).
        FiniteTimeAction* copy = action->clone();
        EXPECT_NE(copy, action);
        EXPECT_FLOAT_EQ(copy->getDuration(), action->getDuration());
        // Runs the action and its reverse one after the other, so the probe has to come back to
        // its start state, while twin gets the forward copy alone.
        probe->runAction(Sequence::create(action, back));
        Probe* twin = addProbe();
        twin->runAction(copy);
        frame(0);
        // A single step longer than any row needs; the longest, Sequence, takes 1.5 s each way.
        // The sequence must therefore bring the first half to its end and run the second half
        // within the same step.
        frame(10);
        EXPECT_NEAR(probe->getPositionX(), 100.0f, 1e-3f);
        EXPECT_NEAR(probe->getPositionY(), 50.0f, 1e-3f);
        EXPECT_NEAR(probe->getScaleX(), 2.0f, 1e-4f);
        EXPECT_NEAR(probe->getScaleY(), 2.0f, 1e-4f);
        EXPECT_NEAR(probe->getRotation(), 30.0f, 1e-3f);
        EXPECT_EQ(twin->getNumberOfRunningActions(), 0u);
        // The probe is back at its start, so a twin that equals it in all three values was never
        // changed by its copy.
        EXPECT_TRUE(twin->getPosition() != probe->getPosition() || twin->getScaleX() != probe->getScaleX() ||
                    twin->getRotation() != probe->getRotation())
            << "the clone acted";
        probe->removeFromParent();
        twin->removeFromParent();
    }
    // Absolute actions have no natural reverse.
    EXPECT_EQ(MoveTo::create(1, {0, 0})->reverse(), nullptr);
    EXPECT_EQ(FadeTo::create(1, 9)->reverse(), nullptr);
    // One part without a reverse leaves the whole sequence without one.
    EXPECT_EQ(Sequence::create(MoveBy::create(1, {1, 1}), MoveTo::create(1, {0, 0}))->reverse(), nullptr);
    // Undoing a scale by 0 would take a factor of 1 / 0.
    EXPECT_EQ(ScaleBy::create(1, 0)->reverse(), nullptr);
}

TEST_F(ActionTableTest, FadeInAndOutReverseEachOtherAndTweensKeepTheirKey) {
    Probe* probe = addProbe();
    probe->setOpacity(0);
    FadeTo* in = FadeIn::create(1);
    // Three parts of 1 s each: opacity 0 to 255, back to 0, then the tween from 0.5 to 0. At 2.5 s
    // the tween is halfway, at 0.25.
    probe->runAction(Sequence::create(in, in->reverse(), ActionTween::create(1, "music_fadeout", 0.5f, 0.0f)));
    frame(0);
    frame(1);
    EXPECT_EQ(probe->getOpacity(), 255);
    frame(1);
    EXPECT_EQ(probe->getOpacity(), 0);
    frame(0.5f);
    EXPECT_EQ(probe->tweenKey, "music_fadeout");
    EXPECT_NEAR(probe->tweenValue, 0.25f, 1e-5f);
    frame(0.5f);
    EXPECT_FLOAT_EQ(probe->tweenValue, 0.0f);

    // A target that takes no tween values is left alone.
    Node* plain = Node::create();
    scene->addChild(plain);
    // A plain Node is no ActionTweenDelegate. The action has nobody to give its values to, but it
    // still runs out and is removed.
    plain->runAction(ActionTween::create(0.5f, "volume", 0, 1));
    frame(0);
    frame(1);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

} // namespace
} // namespace engine::actiontest
