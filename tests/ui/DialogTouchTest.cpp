/*
 * Taps the buttons and surroundings of the dialog boxes in a running scene and checks what closes,
 * what gets called and where the touch ends up. The shared fixture opens each box and keeps a
 * reference, so it can still be examined once it has left the scene. A tap makes the recorders on
 * its callbacks append to the shared call list, and the assertions read that list together with
 * the box's parent. Where a backstop is added, it shows whether a touch got past the box.
 */
#include "ui/BagViewDialog.h"
#include "ui/CraftViewDialog.h"
#include "ui/Dialog.h"
#include "ui/DressViewDialog.h"
#include "ui/LevelViewDialog.h"

#include "engine/io/FileUtils.h"
#include "engine/sprites/Sprite.h"
#include "tests/ui/DialogTestSupport.h"

#include <functional>
#include <ostream>

namespace {

using engine::Vec2;
using ui_test::DialogTest;

// One row of the button table. The box is made by a function because the table is built when the
// tests are registered, before a scene has been set up; button then picks the part to tap from the
// box that make returned.
struct ButtonCase {
    const char* name;
    std::function<Dialog*()> make;
    std::function<engine::ui::Button*(Dialog*)> button;
    const char* expected;
};

// GoogleTest finds this by its name and argument type when it prints a parameter; without it the
// row would show up as raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

engine::ui::Button* yesOf(Dialog* d) {
    return d->getYesButton();
}
engine::ui::Button* noOf(Dialog* d) {
    return d->getNoButton();
}

class DialogButtonTest : public DialogTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(DialogButtonTest, AButtonRemovesTheBoxAndThenCallsItsCallbackOnce) {
    const ButtonCase& c = GetParam();
    addBackstop();
    Dialog* dialog = open(c.make());
    recordAll(dialog);
    if (auto* dress = dynamic_cast<DressViewDialog*>(dialog)) {
        dress->setTryButtonCallBack(recorder("try"));
    }
    engine::testing::advanceFrames(1);

    tapOn(c.button(dialog));
    ASSERT_EQ(callNames(), std::vector<std::string>{c.expected});
    EXPECT_EQ(calls[0].dialog, dialog);
    // The recorder took these values during the callback, so they show that the box was removed
    // and hidden before it was called.
    EXPECT_FALSE(calls[0].hadParent);
    EXPECT_FALSE(calls[0].wasVisible);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_TRUE(backstopTouches.empty());

    // Gone for good: the same spot now reaches the scene and calls nothing more.
    tapOn(c.button(dialog));
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(backstopTouches.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, DialogButtonTest,
    ::testing::Values(ButtonCase{"DialogYes", [] { return Dialog::create(); }, yesOf, "yes"},
                      ButtonCase{"DialogNo", [] { return Dialog::create(); }, noOf, "no"},
                      ButtonCase{"DressYes", [] { return DressViewDialog::create(); }, yesOf, "yes"},
                      ButtonCase{"DressNo", [] { return DressViewDialog::create(); }, noOf, "no"},
                      ButtonCase{"DressTry", [] { return DressViewDialog::create(); },
                                 [](Dialog* d) -> engine::ui::Button* {
                                     return static_cast<DressViewDialog*>(d)->getTryButton();
                                 },
                                 "try"},
                      ButtonCase{"CraftYes", [] { return CraftViewDialog::create(); }, yesOf, "yes"},
                      ButtonCase{"LevelNo", [] { return LevelViewDialog::create(); }, noOf, "no"},
                      ButtonCase{"BagYes", [] { return BagViewDialog::create(); }, yesOf, "yes"}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST_F(DialogTest, ATouchOutsideTheFrameClosesSilentlyAndOneInsideDoesNothing) {
    addBackstop();
    Dialog* dialog = open(Dialog::create());
    recordAll(dialog);
    engine::testing::advanceFrames(1);

    // Inside the 300 x 150 frame centred on (320, 180), off the buttons: taken, nothing happens.
    for (const Vec2 inside : {Vec2{320, 200}, Vec2{171, 106}, Vec2{469, 254}}) {
        // The frame spans x 170 to 470 and y 105 to 255, so the last two points lie one unit
        // inside opposite corners.
        tap(inside.x, inside.y);
    }
    EXPECT_EQ(dialog->getParent(), scene);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(backstopTouches.empty());

    // Left of x 170 and above y 255. The box takes this touch too, so the backstop stays empty
    // even though the box closes.
    tap(100, 300);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(backstopTouches.empty());
    EXPECT_TRUE(dialog->isClosed());
}

TEST_F(DialogTest, ADisabledYesButtonDoesNothing) {
    Dialog* dialog = open(Dialog::create());
    recordAll(dialog);
    dialog->setYesButtonEnable(false);
    engine::testing::advanceFrames(1);
    tapOn(dialog->getYesButton());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(dialog->getParent(), scene);

    dialog->setYesButtonEnable(true);
    // The same tap now works, which shows that the first one was aimed at the button and did
    // nothing because it was disabled.
    tapOn(dialog->getYesButton());
    EXPECT_EQ(callNames(), std::vector<std::string>{"yes"});
}

TEST_F(DialogTest, ACallbackMayOpenTheNextBoxAtOnce) {
    Dialog* first = open(Dialog::create());
    Dialog* second = nullptr;
    first->setYesButtonCallBack([&](Dialog*) {
        second = open(Dialog::create());
        // The recorders go on while the opening tap is still being handled; if that tap carried on
        // into the new box's buttons, calls would not be empty below.
        recordAll(second);
    });
    engine::testing::advanceFrames(1);
    tapOn(first->getYesButton());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), scene);
    EXPECT_TRUE(calls.empty()); // the tap that opened it is not its own

    tapOn(second->getNoButton());
    EXPECT_EQ(callNames(), std::vector<std::string>{"no"});
    EXPECT_EQ(calls[0].dialog, second);
}

TEST_F(DialogTest, OnlyTheTopmostOfTwoStackedBoxesHearsTouches) {
    Dialog* below = open(Dialog::create());
    recordAll(below);
    Dialog* above = open(Dialog::create());
    above->setYesButtonCallBack(recorder("above"));
    engine::testing::advanceFrames(1);

    tap(100, 300); // outside both frames: only the top box closes
    EXPECT_EQ(above->getParent(), nullptr);
    EXPECT_EQ(below->getParent(), scene);
    // Both boxes come from the same factory and so share their layout: had the upper one stayed,
    // it would have covered this button.
    tapOn(below->getYesButton());
    EXPECT_EQ(callNames(), std::vector<std::string>{"yes"});
}

TEST_F(DialogTest, MissingFramesTextsAndFontStillMakeWorkingBoxes) {
    // Drops the frames, texts and fonts already loaded and points the file search at an empty
    // directory, so that they can't be loaded again.
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    LanguageHelper::Reset();
    engine::FileUtils::getInstance().setSearchPaths({engine::testing::makeTempDirectory("empty-assets")});
    engine::FontAtlasCache::destroyInstance();

    const std::function<Dialog*()> makers[] = {
        [] { return Dialog::create(); },          [] { return DressViewDialog::create(); },
        [] { return CraftViewDialog::create(); }, [] { return LevelViewDialog::create(); },
        [] { return BagViewDialog::create(); },
    };
    for (const auto& make : makers) {
        Dialog* dialog = open(make());
        recordAll(dialog);
        EXPECT_EQ(dialog->getFrame()->getContentSize().width > 0, true);
        EXPECT_EQ(dialog->getYesButton()->getTitleText(), "no value");
        if (auto* level = dynamic_cast<LevelViewDialog*>(dialog)) {
            level->setFrameName("a.png", "b.png", "c.png");
            level->setBlackFrame(true, true, true); // no shader file: plain pictures
            level->setGoNext();
        }
        if (auto* bag = dynamic_cast<BagViewDialog*>(dialog)) {
            bag->setFrameName("missing.png");
        }
        engine::testing::advanceFrames(1);
        // Closes this box before the next is made, so each of the five boxes adds one call.
        tapOn(dialog->getYesButton());
    }
    EXPECT_EQ(calls.size(), std::size(makers));
}

} // namespace
