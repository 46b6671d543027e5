/*
 * Puts buttons into the fixture's scene, sends them touches by screen position, and checks the
 * events, the clicks and the picture left visible. A Recorder attached with record() collects the
 * events and clicks of one button, while the counter from touchesBehind() shows which touches
 * passed through to what lies behind. Touch tests depend on order: the button must be in the scene
 * and its listener attached before the first tap. Other tests check sizes, nine-slice geometry,
 * picture loading and the title without sending a touch.
 */
#include "engine/ui/Button.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::tap;
using testing::touchDown;
using testing::touchMove;
using testing::touchUp;
using ui::Button;
using ui::TextureResType;
using Type = ui::Widget::TouchEventType;

class ButtonTest : public testsupport::UiTest {
protected:
    // A 100 x 50 button centred at (200, 100).
    Button* framed() {
        // Each state gets its own picture here. Tests that need the fallback to the normal picture
        // pass "" for the other two instead.
        Button* button = Button::create("normal.png", "pressed.png", "disabled.png", TextureResType::PLIST);
        button->setPosition(200, 100);
        scene->addChild(button);
        return button;
    }
    // Tries normal, clicked, then disabled and returns the first visible one, so if two were
    // visible at once the earlier would be reported. The result is nullptr when none is visible.
    static Scale9Sprite* shown(Button* button) {
        for (Scale9Sprite* renderer :
             {button->getRendererNormal(), button->getRendererClicked(), button->getRendererDisabled()}) {
            if (renderer->isVisible()) {
                return renderer;
            }
        }
        return nullptr;
    }
};

TEST_F(ButtonTest, PressMoveAndReleaseShowTheStatesAndClickOnlyInside) {
    Button* button = framed();
    Recorder r;
    record(button, r);
    EXPECT_EQ(button->getContentSize(), (Size{100, 50}));
    EXPECT_EQ(shown(button), button->getRendererNormal());

    touchDown(200, 100);
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(shown(button), button->getRendererClicked());
    touchMove(400, 300); // off the button: back to normal, still its touch
    EXPECT_EQ(shown(button), button->getRendererNormal());
    touchMove(210, 110);
    EXPECT_EQ(shown(button), button->getRendererClicked());
    // The box covers x 150..250 and y 75..125, so (210, 110) is inside and the release counts as a
    // click although the finger had left the button in between.
    touchUp(210, 110);
    EXPECT_EQ(r.events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::MOVED, Type::ENDED}));
    EXPECT_EQ(r.clicks, 1);
    EXPECT_EQ(shown(button), button->getRendererNormal());

    // Only the events are cleared. The click count carries on, so the 1 expected below means that
    // this second touch added none.
    r.events.clear();
    touchDown(160, 80);
    // Released outside without a move first: the touch ends as CANCELED, with no MOVED reported.
    touchUp(400, 300);
    EXPECT_EQ(r.events, (std::vector<Type>{Type::BEGAN, Type::CANCELED}));
    EXPECT_EQ(r.clicks, 1);
}

TEST_F(ButtonTest, TakesNoTouchWhenItCannotBeSeenOrUsed) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can't capture anything and must
        // work through the two arguments.
        void (*change)(Button*, Node* holder);
    };
    const Case cases[] = {
        {"disabled", [](Button* b, Node*) { b->setEnabled(false); }},
        {"hidden", [](Button* b, Node*) { b->setVisible(false); }},
        {"hidden ancestor", [](Button*, Node* holder) { holder->setVisible(false); }},
        {"touch disabled", [](Button* b, Node*) { b->setTouchEnabled(false); }},
        {"removed", [](Button* b, Node*) { b->removeFromParent(); }},
    };
    int* behind = touchesBehind();
    for (const Case& c : cases) {
        // Each case gets a fresh holder and button, so a change made by one case can't affect the
        // next. The holder is there for the hidden ancestor case.
        Node* holder = Node::create();
        scene->addChild(holder);
        Button* button = Button::create("normal.png", "", "", TextureResType::PLIST);
        button->setPosition(200, 100);
        holder->addChild(button);
        Recorder r;
        record(button, r);
        c.change(button, holder);
        // The counter keeps running across the cases, so each one compares with the value just
        // before its own tap.
        const int before = *behind;
        // From here on the button pointer is left alone, because in the removed case its parent
        // has already let go of it.
        tap(200, 100);
        EXPECT_TRUE(r.events.empty()) << c.name;
        EXPECT_EQ(r.clicks, 0) << c.name;
        EXPECT_EQ(*behind, before + 1) << c.name << ": the touch goes on to what is behind";
        // Takes the button out of the scene before r, which record() tied to it, goes out of scope
        // at the end of the iteration.
        holder->removeFromParent();
    }
}

TEST_F(ButtonTest, SwallowsTouchesUnlessToldNot) {
    int* behind = touchesBehind();
    Button* button = framed();
    Recorder r;
    record(button, r);
    tap(200, 100);
    EXPECT_EQ(*behind, 0);
    button->setSwallowTouches(false);
    // With swallowing off, one tap counts twice over: the button clicks (2 in total) and the touch
    // also goes on behind (1).
    tap(200, 100);
    EXPECT_EQ(*behind, 1);
    EXPECT_EQ(r.clicks, 2);
    // x 260 is past the right edge at 250, so only the count behind rises.
    tap(260, 100); // outside the 100 x 50 box
    EXPECT_EQ(r.clicks, 2);
    EXPECT_EQ(*behind, 2);
}

TEST_F(ButtonTest, DisabledShowsItsPictureOrTheNormalOneGreyed) {
    Button* full = framed();
    full->setEnabled(false);
    EXPECT_EQ(shown(full), full->getRendererDisabled());
    full->setEnabled(true);
    EXPECT_EQ(shown(full), full->getRendererNormal());
    // Checks the tint as well as the picture, since a grey left over from the disabled state would
    // not show in the visibility test.
    EXPECT_EQ(full->getRendererNormal()->getColor(), Color3B::WHITE);

    Button* plain = Button::create("normal.png", "", "", TextureResType::PLIST);
    scene->addChild(plain);
    plain->setEnabled(false);
    EXPECT_EQ(shown(plain), plain->getRendererNormal());
    EXPECT_EQ(plain->getRendererNormal()->getColor(), Color3B::GRAY);
    // Without a pressed picture, a press keeps the normal one.
    plain->setEnabled(true);
    // Centred at x 400 the button covers 350..450, clear of the first one at 150..250, so the
    // press can only reach this one.
    plain->setPosition(400, 100);
    touchDown(400, 100);
    EXPECT_EQ(shown(plain), plain->getRendererNormal());
    touchUp(400, 100);
}

TEST_F(ButtonTest, NineSliceKeepsTheCapsAtAnySize) {
    // The dialog buttons: frame "frame-light.png", cap insets (15, 15, 150, 150), size 80 x 40.
    Button* button = Button::create("frame-light.png", "", "", TextureResType::PLIST);
    // Without nine-slice the button takes the picture's own size, 180 x 180, which the insets
    // divide as 15 + 150 + 15 each way.
    EXPECT_EQ(button->getContentSize(), (Size{180, 180}));
    button->setScale9Enabled(true);
    button->setCapInsets(Rect{15, 15, 150, 150});
    button->setContentSize(Size{80, 40});
    button->setAnchorPoint(Vec2::ZERO);
    EXPECT_EQ(button->getContentSize(), (Size{80, 40}));
    const auto& quads = button->getRendererNormal()->getQuads();
    // Stops the test here if the count is wrong, because the lines below index into the list. Quad
    // 0 is the bottom-left corner and quad 4 the centre of the 3 x 3 grid.
    ASSERT_EQ(quads.size(), 9u);
    // Bottom-left corner keeps 15 x 15; the middle stretches to 50 x 10.
    EXPECT_FLOAT_EQ(quads[0][3].x - quads[0][0].x, 15.0f);
    EXPECT_FLOAT_EQ(quads[0][3].y - quads[0][0].y, 15.0f);
    // The caps take 15 on both sides: 80 - 30 leaves 50 across and 40 - 30 leaves 10 up.
    EXPECT_FLOAT_EQ(quads[4][3].x - quads[4][0].x, 50.0f);
    EXPECT_FLOAT_EQ(quads[4][3].y - quads[4][0].y, 10.0f);
    // A picture loaded later keeps the set size (the level point's mission picture).
    button->loadTextureNormal("normal.png", TextureResType::PLIST);
    EXPECT_EQ(button->getContentSize(), (Size{80, 40}));
    // Touches follow the set size.
    scene->addChild(button);
    Recorder r;
    record(button, r);
    // With its anchor at the bottom-left and no position set, the button covers 0..80 by 0..40.
    // The first tap is just inside the far corner and the second is one unit past the right edge,
    // hence one click. The picture's own 100 x 50 would have let both in.
    tap(79, 39);
    tap(81, 20);
    EXPECT_EQ(r.clicks, 1);
}

TEST_F(ButtonTest, PicturesFromFilesAndMissingOnes) {
    const std::string dir = testing::makeTempDirectory("button");
    testimages::writeFile(dir + "start-tap.png", testimages::solidPNG(64, 32, Color4B::WHITE));
    // The search path lets the bare file name below resolve to the picture just written to the
    // temporary directory.
    FileUtils::getInstance().setSearchPaths({dir});
    Button* button = Button::create("start-tap.png");
    EXPECT_EQ(button->getContentSize(), (Size{64, 32}));
    EXPECT_FALSE(button->hasPressedPicture());

    std::vector<std::string> warnings;
    // The sink keeps a reference to the local warnings list, so it has to be replaced before this
    // test returns.
    setLogSink([&](LogLevel level, const std::string& line) {
        if (level >= LogLevel::Warning) {
            warnings.push_back(line);
        }
    });
    // Only the first name is a missing picture. The two empty names mean no picture and must not
    // warn, which is why exactly one warning is expected.
    Button* missing = Button::create("no-such.png", "", "", TextureResType::PLIST);
    setLogSink({});
    // A missing picture still yields a usable button, of zero size, so callers need not handle a
    // null result for it.
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), Size::ZERO);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(ButtonTest, TitleSitsInTheMiddleInItsFontAndColour) {
    Button* button = Button::create("frame-light.png", "", "", TextureResType::PLIST);
    button->setScale9Enabled(true);
    button->setContentSize(Size{80, 40});
    // The text comes before the font, size and colour, so the later setters must also take effect
    // on a title that already has its text.
    button->setTitleText("好");
    button->setTitleFontName(testsupport::kMicroHei);
    button->setTitleFontSize(17.5f);
    button->setTitleColor(Color3B{124, 115, 127});
    Label* title = button->getTitleLabel();
    EXPECT_EQ(button->getTitleText(), "好");
    EXPECT_TRUE(title->hasFont());
    // Half of the 80 x 40 set above, not of the picture's 180 x 180.
    EXPECT_EQ(title->getPosition(), (Vec2{40, 20}));
    EXPECT_EQ(title->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    // One em, in whole pixels of the atlas.
    EXPECT_NEAR(title->getContentSize().width, 17.5f, 0.5f);
    EXPECT_EQ(title->getLetter(0)->getColor(), (Color3B{124, 115, 127}));
}

TEST_F(ButtonTest, ClickMayRemoveTheButton) {
    // Dialog buttons remove their dialog, and with it the button, from the click callback.
    Layer* dialog = Layer::create();
    scene->addChild(dialog);
    Button* button = Button::create("normal.png", "", "", TextureResType::PLIST);
    button->setPosition(200, 100);
    dialog->addChild(button);
    int clicks = 0;
    button->addClickEventListener([&](Ref*) {
        // The dialog holds the button, so this removal happens while the button is still in the
        // middle of handling its own touch. The captured count and dialog pointer are locals of
        // the test and stay valid.
        ++clicks;
        dialog->removeFromParent();
    });
    tap(200, 100);
    // Lets frames pass after the removal, so that work put off to a later frame has run before the
    // second tap. That tap must find nothing to click.
    testing::advanceFrames(2);
    EXPECT_EQ(clicks, 1);
    tap(200, 100);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TakesTouchesAgainWhenAddedBackAfterACleanup) {
    Button* button = framed();
    // Leaving the parent drops the parent's reference. This extra one keeps the button alive until
    // the scene holds it again, and is given back right after.
    button->retain();
    button->removeFromParent();
    scene->addChild(button);
    button->release();
    Recorder r;
    record(button, r);
    tap(200, 100);
    EXPECT_EQ(r.clicks, 1);
}

} // namespace
} // namespace engine
