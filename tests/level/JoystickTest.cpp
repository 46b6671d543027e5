/*
 * Drives the joystick and the level controls with simulated touches and keys, and compares the
 * names of the resulting calls in order. ControlsFixture prepares the pictures, a null renderer
 * and a running scene; the derived fixtures add either a joystick whose callbacks note their names
 * or controls bound to a player that does. The joystick callbacks and the listener behind write to
 * one shared list, so a test can see which of them took a touch. The fake player keeps a list of
 * its own, which is emptied between steps.
 */
#include "level/Joystick.h"

#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/testing/Frames.h"
#include "engine/testing/Input.h"
#include "engine/testing/TestEnvironment.h"
#include "level/IPlayer.h"
#include "level/LevelControls.h"
#include "tests/engine/render/TestImages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Vec2;
using Koboru::Joystick;
using Koboru::LevelControls;
using Calls = std::vector<std::string>;
using KeyCode = engine::EventKeyboard::KeyCode;

// The base picture is 100 x 60 design units (at content scale 2): knob home (50, 30), knob travel 40 either way.
// On screen the base covers (35, 40)-(135, 100) inside the 180 x 140 joystick area.
constexpr float kHomeX = 50.0f;
constexpr float kTravel = 40.0f;
// Where the drags go down: on the base, but 5 units left of its centre at x 85. A joystick that
// measured from the centre instead of from the touch would fail the drag cases.
const Vec2 kStart{80.0f, 70.0f};

class ControlsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Scale 2 halves the pixel sizes of the pictures written below: the 200 x 120 base becomes
        // 100 x 60 units and the 60 x 60 knob 30 x 30.
        engine::Director::getInstance().setContentScaleFactor(2.0f);
        engine::testing::useNullRenderer();
        // The paths below are joined to dir without a separator, so it has to end in a slash.
        const std::string dir = engine::testing::makeTempDirectory("controls");
        std::filesystem::create_directories(dir + "images/controll-button");
        using engine::testimages::solidPNG;
        engine::testimages::writeFile(dir + "images/controll-button/controll-button-rf.png",
                                      solidPNG(200, 120, engine::Color4B{90, 90, 90, 255}));
        engine::testimages::writeFile(dir + "images/controll-button/controll-button-dot.png",
                                      solidPNG(60, 60, engine::Color4B{200, 200, 200, 255}));
        engine::testimages::writeFile(dir + "images/controll-button/controll-button-up.png",
                                      solidPNG(100, 100, engine::Color4B{200, 200, 200, 255}));
        engine::FileUtils::getInstance().setSearchPaths({dir});

        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        engine::testing::advanceFrames(1);
    }
    // SetUp changes singletons that outlive the test, so the engine is reset to keep the next test
    // from inheriting them.
    void TearDown() override { engine::testing::resetEngine(); }

    // A full-screen listener behind everything that notes the touches nothing in front took.
    void listenBehind() {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            calls.push_back("behind");
            // Returning true claims the touch. Since just the beginning is noted, a whole down,
            // move and up adds a single entry.
            return true;
        };
        // Priority 1 puts this listener after the joystick and the button: it hears of a touch if
        // neither of them swallowed it.
        engine::Director::getInstance().getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }

    engine::Scene* scene = nullptr;
    Calls calls;
};

class JoystickTest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        joystick = Joystick::create();
        // The three callbacks compare the joystick they are handed with the fixture's own. A
        // different one would be noted with a question mark and fail the comparison of lists.
        joystick->setPressLeft([this](Joystick* j) { calls.push_back(j == joystick ? "left" : "left?"); });
        joystick->setPressRight([this](Joystick* j) { calls.push_back(j == joystick ? "right" : "right?"); });
        joystick->setPressStop([this](Joystick* j) { calls.push_back(j == joystick ? "stop" : "stop?"); });
        // With its bottom left corner at the origin, the joystick's own coordinates equal screen
        // coordinates, so the tests can use touch points without converting them.
        joystick->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        joystick->setPosition(0, 0);
        scene->addChild(joystick);
    }

    // Measured in the coordinates of the base, where home is x 50; negative means left.
    float knobOffset() const { return joystick->getKnob()->getPositionX() - kHomeX; }

    Joystick* joystick = nullptr;
};

TEST_F(JoystickTest, Layout) {
    EXPECT_EQ(joystick->getContentSize(), (engine::Size{180, 140}));
    EXPECT_EQ(joystick->getBoundingBox(), (engine::Rect{0, 0, 180, 140}));
    engine::Sprite* base = joystick->getBase();
    EXPECT_EQ(base->getParent(), joystick);
    EXPECT_EQ(base->getLocalZOrder(), -1);
    EXPECT_EQ(base->getAnchorPoint(), Vec2::ANCHOR_BOTTOM_LEFT);
    EXPECT_EQ(base->getPosition(), (Vec2{35, 40}));
    EXPECT_EQ(joystick->getKnob()->getParent(), base);
    // Half of the 100 x 60 base. If the content scale were ignored, this would come out as (100,
    // 60).
    EXPECT_EQ(joystick->getKnobHome(), (Vec2{50, 30}));
    EXPECT_EQ(joystick->getKnob()->getPosition(), (Vec2{50, 30}));
}

struct DragCase {
    const char* name;
    std::vector<float> offsets; // x of each move, from where the touch went down
    Calls reports;              // before the finger is lifted
    float knob;                 // knob offset from home after the last move
};

// GoogleTest finds this overload through the argument's type and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class JoystickDragTest : public JoystickTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDragTest, ReportsDirectionsOnceAndStopsOnLift) {
    const DragCase& c = GetParam();
    engine::testing::touchDown(kStart.x, kStart.y);
    EXPECT_TRUE(joystick->isActive());
    for (float dx : c.offsets) {
        engine::testing::touchMove(kStart.x + dx, kStart.y + 7.0f); // vertical motion plays no part
    }
    EXPECT_EQ(calls, c.reports);
    EXPECT_FLOAT_EQ(knobOffset(), c.knob);
    EXPECT_FLOAT_EQ(joystick->getKnob()->getPositionY(), 30.0f);

    // The finger is lifted at the starting point, not where the last move ended. The lift must add
    // one stop and no direction, even after drags that never left the dead zone.
    engine::testing::touchUp(kStart.x, kStart.y);
    Calls withStop = c.reports;
    withStop.push_back("stop");
    EXPECT_EQ(calls, withStop);
    EXPECT_EQ(joystick->getKnob()->getPosition(), joystick->getKnobHome());
    EXPECT_FALSE(joystick->isActive());
}

// A move counts from 3 px on: -2.9 does nothing, 3 reports and shifts the knob by 3. A direction
// is reported when it differs from the last one: {10, 2, -4} gives right at 10, nothing at 2,
// where the knob stays at 10, and left at -4. Beyond 40 px the knob stops but the report stands,
// as 200 shows.
INSTANTIATE_TEST_SUITE_P(
    Drags, JoystickDragTest,
    ::testing::Values(DragCase{"TwoPixelsIsDeadZone", {1, 2, -2}, {}, 0},
                      DragCase{"JustShortOfThreeLeft", {-2.9f}, {}, 0}, DragCase{"ThreeRightCounts", {3}, {"right"}, 3},
                      DragCase{"ThreeLeftCounts", {-3}, {"left"}, -3},
                      DragCase{"RightOnceWhileDraggingOn", {5, 12, 20}, {"right"}, 20},
                      DragCase{"RightThenBackLeft", {10, 2, -4}, {"right", "left"}, -4},
                      DragCase{"BackIntoDeadZoneKeepsKnob", {10, 1}, {"right"}, 10},
                      DragCase{"EveryCrossingReports", {10, -10, 10, -10}, {"right", "left", "right", "left"}, -10},
                      DragCase{"KnobTravelIsLimited", {200}, {"right"}, kTravel},
                      DragCase{"KnobTravelIsLimitedLeft", {-200}, {"left"}, -kTravel}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(JoystickTest, TouchesOutsideItsAreaAreLeftToOthers) {
    listenBehind();
    // The first two points lie one unit past the right edge at 180 and the top edge at 140; the
    // third is far away.
    for (const Vec2 start : {Vec2{181, 70}, Vec2{80, 141}, Vec2{400, 20}}) {
        // The sum is merely a label: 251, 221 and 420 tell the three starts apart.
        SCOPED_TRACE(start.x + start.y);
        calls.clear();
        engine::testing::touchDown(start.x, start.y);
        // From (181, 70) this ends at (121, 70), inside the area. A touch the joystick did not
        // claim when it went down must stay ignored even then.
        engine::testing::touchMove(start.x - 60, start.y);
        engine::testing::touchUp(start.x - 60, start.y);
        EXPECT_EQ(calls, Calls{"behind"});
        EXPECT_EQ(joystick->getKnob()->getPosition(), joystick->getKnobHome());
    }
    // Inside the area but off the base picture still counts, and the touch is swallowed.
    calls.clear();
    engine::testing::touchDown(5, 5);
    // 4 px to the left, just past the 3 px threshold.
    engine::testing::touchMove(1, 5);
    engine::testing::touchUp(1, 5);
    EXPECT_EQ(calls, (Calls{"left", "stop"}));
}

TEST_F(JoystickTest, CancelledTouchStopsAndNextDragReportsAfresh) {
    engine::testing::touchDown(kStart.x, kStart.y);
    engine::testing::touchMove(kStart.x + 15, kStart.y);
    engine::testing::touchCancel();
    EXPECT_EQ(calls, (Calls{"right", "stop"}));
    EXPECT_EQ(joystick->getKnob()->getPosition(), joystick->getKnobHome());

    // The same drag again. If the cancelled one left its direction remembered, this right would
    // count as already reported and be missing from the list.
    engine::testing::touchDown(kStart.x, kStart.y);
    engine::testing::touchMove(kStart.x + 15, kStart.y);
    engine::testing::touchUp(kStart.x + 15, kStart.y);
    EXPECT_EQ(calls, (Calls{"right", "stop", "right", "stop"}));
}

TEST_F(JoystickTest, MissingPicturesLeaveAJoystickThatReportsNoDirection) {
    engine::FileUtils::getInstance().setSearchPaths({engine::testing::makeTempDirectory("no-art")});
    // The joystick from SetUp already has its pictures, so it is replaced by one created after the
    // search path has changed. No left callback is set on the new one, as the test drags to the
    // right.
    joystick->removeFromParent();
    joystick = Joystick::create();
    joystick->setPressRight([this](Joystick*) { calls.push_back("right"); });
    joystick->setPressStop([this](Joystick*) { calls.push_back("stop"); });
    scene->addChild(joystick);
    EXPECT_EQ(joystick->getKnobHome(), (Vec2{0, 0}));

    engine::testing::touchDown(kStart.x, kStart.y);
    engine::testing::touchMove(kStart.x + 50, kStart.y);
    engine::testing::touchUp(kStart.x + 50, kStart.y);
    // 50 px to the right would normally report right. Without pictures the touch is still taken
    // and its end still reported, so a player already running would be told to stop.
    EXPECT_EQ(calls, Calls{"stop"});
    EXPECT_EQ(joystick->getKnob()->getPosition(), (Vec2{0, 0}));
}

// The cat as the controls see it: every operation is noted by name.
class FakePlayer : public Koboru::IPlayer {
public:
    // There is no body behind this player, so these tests hold as long as the controls steer
    // through the operations below and never through physics.
    b2Body* getB2Body() const override { return nullptr; }
    void jump() override { calls.push_back("jump"); }
    void run() override { calls.push_back("run"); }
    void runLeft() override { calls.push_back("runLeft"); }
    void runRight() override { calls.push_back("runRight"); }
    void runLeftStop() override { calls.push_back("runLeftStop"); }
    void runRightStop() override { calls.push_back("runRightStop"); }
    void revive() override { calls.push_back("revive"); }
    void injury(int) override { calls.push_back("injury"); }
    void stop() override { calls.push_back("stop"); }
    void setCheckPoint(int) override { calls.push_back("setCheckPoint"); }
    void addGhost(int) override { calls.push_back("addGhost"); }
    void setRunningMode(bool) override { calls.push_back("setRunningMode"); }

    Calls calls;
};

class LevelControlsTest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        controls = LevelControls::create(&player);
        scene->addChild(controls, 2);
    }

    // Hands over what was noted and leaves an empty list, so an expectation covers just the input
    // since the previous take.
    Calls take() { return std::exchange(player.calls, {}); }

    // The controls are given a pointer to this member. It outlives their use of it, because
    // TearDown resets the engine before the fixture's members are destroyed.
    FakePlayer player;
    LevelControls* controls = nullptr;
};

TEST_F(LevelControlsTest, JoystickSteersTheCat) {
    Joystick* joystick = controls->getJoystick();
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(joystick->getParent(), controls);
    EXPECT_EQ(joystick->getPosition(), (Vec2{0, 0}));

    engine::testing::touchDown(kStart.x, kStart.y);
    engine::testing::touchMove(kStart.x + 2, kStart.y);
    EXPECT_EQ(take(), Calls{});
    engine::testing::touchMove(kStart.x + 8, kStart.y);
    // The second move in the same direction must not call runRight again.
    engine::testing::touchMove(kStart.x + 20, kStart.y);
    EXPECT_EQ(take(), Calls{"runRight"});
    engine::testing::touchMove(kStart.x - 5, kStart.y);
    EXPECT_EQ(take(), Calls{"runLeft"});
    engine::testing::touchUp(kStart.x - 5, kStart.y);
    // The joystick's stop callback names no direction, so the controls end both, left first,
    // although the cat was last running left.
    EXPECT_EQ(take(), (Calls{"runLeftStop", "runRightStop"}));
}

TEST_F(LevelControlsTest, JumpButtonJumpsWhenATouchBeginsOnIt) {
    engine::Node* button = controls->getJumpButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getBoundingBox(), (engine::Rect{500, 0, 140, 130}));
    ASSERT_EQ(button->getChildrenCount(), 1u);
    EXPECT_EQ(button->getChildren()[0]->getPosition(), (Vec2{45, 40}));
    EXPECT_EQ(button->getChildren()[0]->getLocalZOrder(), -1);

    listenBehind();
    engine::testing::touchDown(560, 60);
    EXPECT_EQ(take(), Calls{"jump"});
    engine::testing::touchMove(600, 100); // moving, lifting: nothing more
    engine::testing::touchUp(600, 100);
    EXPECT_EQ(take(), Calls{});
    engine::testing::tap(500, 0);   // the corner is on the button
    engine::testing::tap(639, 130); // and so is the opposite one
    EXPECT_EQ(take(), (Calls{"jump", "jump"}));
    // This is the fixture's list, not the player's: empty means that the listener behind saw none
    // of the touches on the button.
    EXPECT_EQ(calls, Calls{});

    // One unit left of the button's edge at 500, one above its top at 130, and a point between the
    // joystick area and the button. The tap at y 130 counted, so the top edge itself belongs to
    // the button.
    for (const Vec2 off : {Vec2{499, 60}, Vec2{560, 131}, Vec2{300, 60}}) {
        engine::testing::tap(off);
    }
    EXPECT_EQ(take(), Calls{});
    EXPECT_EQ(calls, (Calls{"behind", "behind", "behind"}));
}

TEST_F(LevelControlsTest, ArrowsRunAndSpaceJumps) {
    // The steps run in order on the same controls. Left goes down while right is still held, and
    // releasing left yields runLeftStop alone: the key events are passed on one by one, and the
    // held arrow does not start the cat again.
    const struct {
        KeyCode key;
        bool down;
        Calls expected;
    } steps[] = {
        {KeyCode::KEY_RIGHT_ARROW, true, {"runRight"}},
        {KeyCode::KEY_LEFT_ARROW, true, {"runLeft"}},
        {KeyCode::KEY_LEFT_ARROW, false, {"runLeftStop"}},
        {KeyCode::KEY_RIGHT_ARROW, false, {"runRightStop"}},
        {KeyCode::KEY_SPACE, true, {"jump"}},
        {KeyCode::KEY_SPACE, false, {}},
        {KeyCode::KEY_UP_ARROW, true, {}},
        {KeyCode::KEY_UP_ARROW, false, {}},
        {KeyCode::KEY_A, true, {}},
        {KeyCode::KEY_DOWN_ARROW, false, {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(engine::EventKeyboard::getKeyName(step.key)) + (step.down ? " down" : " up"));
        if (step.down) {
            engine::testing::keyDown(step.key);
        } else {
            engine::testing::keyUp(step.key);
        }
        EXPECT_EQ(take(), step.expected);
    }
}

TEST_F(LevelControlsTest, NothingSteersOnceTheControlsLeaveTheStageOrTheCatIsGone) {
    // Keeps the controls alive while they have no parent, since they are added to the scene again
    // further down.
    engine::RefPtr<LevelControls> held(controls);
    controls->removeFromParentAndCleanup(false);
    engine::testing::keyDown(KeyCode::KEY_SPACE);
    engine::testing::tap(560, 60);
    EXPECT_EQ(take(), Calls{});

    scene->addChild(controls, 2);
    // With no player set, a key, a tap on the button and a drag on the joystick each have to be
    // dropped without a call.
    controls->setPlayer(nullptr);
    engine::testing::keyDown(KeyCode::KEY_LEFT_ARROW);
    engine::testing::tap(560, 60);
    // 30 px is well past the threshold, so with a player set this would call runRight.
    engine::testing::drag(kStart, kStart + Vec2{30, 0});
    controls->setPlayer(&player);
    engine::testing::keyDown(KeyCode::KEY_SPACE);
    // A single jump shows that input works again and that nothing from the time without a player
    // was saved up.
    EXPECT_EQ(take(), Calls{"jump"});
}

} // namespace
