/*
 * Checks the dialogs without looking at pixels: it opens them, reads positions, sizes, texts and
 * sprite frames back from the nodes, and compares them with written-out numbers. The layout shared
 * by the six kinds runs as one parameterised test over a table of LayoutCase rows; the tests after
 * it cover what single kinds add or change. DialogTest's open() takes a new dialog and returns it
 * with its own type, and several tests then advance a frame so that the state is drawn as well.
 * Pictures are compared by looking their names up in the sprite frame cache.
 */
#include "ui/Dialog.h"
#include "ui/BagViewDialog.h"
#include "ui/CraftViewDialog.h"
#include "ui/DressViewDialog.h"
#include "ui/EditBoxDialog.h"
#include "ui/LevelViewDialog.h"

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/sprites/Sprite.h"
#include "tests/ui/DialogTestSupport.h"

#include <functional>
#include <ostream>

namespace {

using engine::Size;
using engine::Vec2;
using ui_test::DialogTest;

const engine::Color3B kText{124, 115, 127};

// One row of the table. Positions are relative to the frame's lower left corner; yes and no are
// the buttons' lower left corners, since their anchor is zero, while info is the centre of the
// text.
struct LayoutCase {
    const char* name;
    // A factory rather than a dialog, because the table is built when the tests are registered,
    // before a fixture has set anything up.
    std::function<Dialog*()> make;
    Size frame;
    Vec2 yes;
    const char* yesTitle;
    Vec2 no;
    const char* noTitle;
    Vec2 info;
    float infoSize;
};

// GoogleTest finds this by argument lookup and prints the name for a failing row instead of the
// struct's raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds just the parameter, since DialogTest already brings ::testing::Test as a
// base.
class DialogLayoutTest : public DialogTest, public ::testing::WithParamInterface<LayoutCase> {};

// On a null button the ASSERT leaves this helper alone, so the calling test goes on with its next
// check.
void expectButton(engine::ui::Button* button, const Vec2& position, const char* title) {
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getPosition(), position);
    EXPECT_EQ(button->getTitleText(), title);
    EXPECT_EQ(button->getContentSize(), (Size{80, 40}));
    EXPECT_EQ(button->getAnchorPoint(), Vec2::ZERO);
    EXPECT_FLOAT_EQ(button->getTitleFontSize(), 17.5f);
    EXPECT_EQ(button->getTitleColor(), kText);
    EXPECT_EQ(button->getTitleFontName(), "fonts/default.ttf");
    EXPECT_TRUE(button->isScale9Enabled());
    // The stretchable middle starts 15 in and is 150 wide, so on a 180 x 180 picture a border of
    // 15 keeps its size on all sides.
    EXPECT_EQ(button->getCapInsets(), (engine::Rect{15, 15, 150, 150}));
    EXPECT_EQ(button->getRendererNormal()->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance().getSpriteFrameByName("frame-light.png"));
}

TEST_P(DialogLayoutTest, PartsSitWhereTheLayoutPutsThem) {
    const LayoutCase& c = GetParam();
    Dialog* dialog = open(c.make());

    engine::Sprite* mask = dialog->getMask();
    ASSERT_EQ(mask->getParent(), dialog);
    EXPECT_EQ(mask->getLocalZOrder(), 0);
    EXPECT_EQ(mask->getBoundingBox(), (engine::Rect{0, 0, 640, 360}));
    EXPECT_EQ(mask->getOpacity(), 200);

    engine::Scale9Sprite* frame = dialog->getFrame();
    ASSERT_EQ(frame->getParent(), dialog);
    EXPECT_EQ(frame->getLocalZOrder(), 1);
    EXPECT_EQ(frame->getSpriteFrame(), engine::SpriteFrameCache::getInstance().getSpriteFrameByName("frame-gray.png"));
    EXPECT_EQ(frame->getCapInsets(), (engine::Rect{15, 15, 150, 150}));
    EXPECT_EQ(frame->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    // The middle of 640 x 360 for all six kinds, so the size alone fixes the span: 300 wide runs
    // from 320 - 150 = 170 to 470.
    EXPECT_EQ(frame->getPosition(), (Vec2{320, 180}));
    EXPECT_EQ(frame->getContentSize(), c.frame);

    engine::Label* info = dialog->getInfoLabel();
    // The text and the buttons hang in the frame, not in the dialog, so the rows' positions count
    // from the frame's corner: for the plain dialog, yes at 181.5 lands at 170 + 181.5 = 351.5 on
    // the screen.
    ASSERT_EQ(info->getParent(), frame);
    EXPECT_EQ(info->getString(), "test");
    EXPECT_EQ(info->getPosition(), c.info);
    EXPECT_FLOAT_EQ(info->getFontSize(), c.infoSize);
    EXPECT_EQ(info->getTTFConfig().fontFilePath, "fonts/default.ttf");
    EXPECT_TRUE(info->hasFont());
    EXPECT_EQ(info->getColor(), kText);
    EXPECT_EQ(info->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(info->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(info->getVerticalAlignment(), engine::TextVAlignment::CENTER);

    expectButton(dialog->getYesButton(), c.yes, c.yesTitle);
    expectButton(dialog->getNoButton(), c.no, c.noTitle);
    EXPECT_EQ(dialog->getYesButton()->getParent(), frame);
    EXPECT_EQ(dialog->getPicture()->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);

    engine::testing::advanceFrames(1); // and it draws
}

// Braces fill the rows in the order of the fields: name, make, frame, yes, yesTitle, no, noTitle,
// info, infoSize, so a field moved in LayoutCase shifts the meaning here. The closing lambda turns
// the name into the test's suffix, as in
// Kinds/DialogLayoutTest.PartsSitWhereTheLayoutPutsThem/Dress; GoogleTest wants it unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, DialogLayoutTest,
                         ::testing::Values(LayoutCase{"Dialog",
                                                      [] { return Dialog::create(); },
                                                      {300, 150},
                                                      {181.5f, 18.5f},
                                                      "Yes!",
                                                      {46.5f, 18.5f},
                                                      "No!",
                                                      {150, 100},
                                                      17.5f},
                                           LayoutCase{"Dress",
                                                      [] { return DressViewDialog::create(); },
                                                      {350, 220},
                                                      {242.5f, 18.5f},
                                                      "Buy!",
                                                      {27.5f, 18.5f},
                                                      "Cancel!",
                                                      {245, 174},
                                                      15.0f},
                                           LayoutCase{"Craft",
                                                      [] { return CraftViewDialog::create(); },
                                                      {310, 220},
                                                      {181.5f, 18.5f},
                                                      "Buy!",
                                                      {46.5f, 18.5f},
                                                      "Cancel!",
                                                      {225, 170},
                                                      15.0f},
                                           LayoutCase{"Level",
                                                      [] { return LevelViewDialog::create(); },
                                                      {310, 220},
                                                      {181.5f, 18.5f},
                                                      "Go!",
                                                      {46.5f, 18.5f},
                                                      "Later!",
                                                      {155, 182.5f},
                                                      20.0f},
                                           LayoutCase{"Bag",
                                                      [] { return BagViewDialog::create(); },
                                                      {310, 220},
                                                      {181.5f, 18.5f},
                                                      "Yes!",
                                                      {46.5f, 18.5f},
                                                      "No!",
                                                      {155, 79},
                                                      17.5f},
                                           LayoutCase{"EditBox",
                                                      [] { return EditBoxDialog::create(); },
                                                      {240, 180},
                                                      {138, 25},
                                                      "Yes!",
                                                      {32, 25},
                                                      "No!",
                                                      {120, 150},
                                                      17.5f}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// The anchor decides which way a text grows from its position: {0, 0.5} to the right, {0.5, 1}
// downward and to both sides, so it is checked along with the point.
void expectSmallLabel(engine::Label* label, const Vec2& position, const Vec2& anchor, engine::TextHAlignment h,
                      engine::TextVAlignment v) {
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getPosition(), position);
    EXPECT_EQ(label->getAnchorPoint(), anchor);
    EXPECT_FLOAT_EQ(label->getFontSize(), 12.5f);
    EXPECT_EQ(label->getColor(), kText);
    EXPECT_EQ(label->getHorizontalAlignment(), h);
    EXPECT_EQ(label->getVerticalAlignment(), v);
}

TEST_F(DialogTest, ShopBoxesAddTheirCaptionDescriptionAndPicturePlaces) {
    using H = engine::TextHAlignment;
    using V = engine::TextVAlignment;
    DressViewDialog* dress = open(DressViewDialog::create());
    EXPECT_EQ(dress->getCraftInfoLabel()->getString(), "Needs:");
    expectSmallLabel(dress->getCraftInfoLabel(), {200, 148.5f}, {0, 0.5f}, H::LEFT, V::CENTER);
    expectSmallLabel(dress->getDescLabel(), {238, 135}, {0.5f, 1}, H::CENTER, V::TOP);
    // With 80 wide buttons at 27.5, 135 and 242.5, the gaps and both margins of the 350 frame come
    // to 27.5: 107.5 to 135, 215 to 242.5, 322.5 to 350.
    expectButton(dress->getTryButton(), {135, 18.5f}, "Try!");
    EXPECT_EQ(dress->getPicture()->getPosition(), (Vec2{100, 134}));

    CraftViewDialog* craft = open(CraftViewDialog::create());
    EXPECT_EQ(craft->getCraftInfoLabel()->getString(), "Needs:");
    expectSmallLabel(craft->getCraftInfoLabel(), {180, 144.5f}, {0, 0.5f}, H::LEFT, V::CENTER);
    expectSmallLabel(craft->getDescLabel(), {224, 135}, {0.5f, 1}, H::CENTER, V::TOP);
    EXPECT_EQ(craft->getPicture()->getPosition(), (Vec2{90, 130}));

    LevelViewDialog* level = open(LevelViewDialog::create());
    expectSmallLabel(level->getDescLabel(), {155, 140}, Vec2::ANCHOR_MIDDLE, H::CENTER, V::CENTER);
    const Vec2 places[] = {{71, 101}, {155, 101}, {239, 101}};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(level->getPictureAt(i), nullptr);
        EXPECT_EQ(level->getPictureAt(i)->getParent(), level->getFrame());
        EXPECT_EQ(level->getPictureAt(i)->getPosition(), places[i]);
    }
    // The first of the three places is the picture that the base accessor returns, so code going
    // through getPicture() reaches place 0.
    EXPECT_EQ(level->getPictureAt(0), level->getPicture());

    BagViewDialog* bag = open(BagViewDialog::create());
    EXPECT_EQ(bag->getPicture()->getPosition(), (Vec2{155, 151.5f}));

    // The title goes into the info label and the description into the small one; the line break in
    // it must give two lines.
    dress->setTitleAndDesc("Hat", "Coins x 20\nBolt x 1");
    EXPECT_EQ(dress->getInfoLabel()->getString(), "Hat");
    EXPECT_EQ(dress->getDescLabel()->getString(), "Coins x 20\nBolt x 1");
    EXPECT_EQ(dress->getDescLabel()->getStringNumLines(), 2);
    level->setTitleAndDesc("Forest", "A walk");
    EXPECT_EQ(level->getInfoLabel()->getString(), "Forest");
    EXPECT_EQ(level->getDescLabel()->getString(), "A walk");
}

TEST_F(DialogTest, InfoTextsWiderThan280AreScaledDown) {
    Dialog* dialog = open(Dialog::create());
    engine::Label* info = dialog->getInfoLabel();
    dialog->setInfo("A question far too long to stand on one line of this small box");
    // Confirms that the text really is too wide before its scaling is judged. Content size is
    // unscaled, so the width seen is size times scale: a width of 560 would need 0.5.
    ASSERT_GT(info->getContentSize().width, 280.0f);
    EXPECT_NEAR(info->getContentSize().width * info->getScale(), 280.0f, 0.01f);

    dialog->setInfo("Sure?");
    EXPECT_EQ(info->getString(), "Sure?");
    // A short text after a long one must return to full size, or the shrink would stay behind.
    EXPECT_FLOAT_EQ(info->getScale(), 1.0f);
    dialog->setInfoScale(0.5f);
    EXPECT_FLOAT_EQ(info->getScale(), 0.5f);

    dialog->setYesString("Fine");
    dialog->setNoString("Never");
    EXPECT_EQ(dialog->getYesButton()->getTitleText(), "Fine");
    EXPECT_EQ(dialog->getNoButton()->getTitleText(), "Never");
}

TEST_F(DialogTest, PicturesAreFittedIntoTheirBoxesAndUnknownNamesChangeNothing) {
    ui_test::addFrame("wide.png", 200, 50);
    ui_test::addFrame("small.png", 20, 20);
    auto* frames = &engine::SpriteFrameCache::getInstance();
    BagViewDialog* bag = open(BagViewDialog::create());
    DressViewDialog* dress = open(DressViewDialog::create());
    CraftViewDialog* craft = open(CraftViewDialog::create());
    // Each fits into 100 x 100: 200 x 50 shrinks to half, 20 x 20 grows five times.
    const struct {
        const char* name;
        // Wraps the dialog's own setFrameName, so the loop can treat three types alike. The
        // picture is fetched once, so the sprite has to stay the same through the changes.
        std::function<void(const std::string&)> set;
        engine::Sprite* picture;
    } cases[] = {
        {"Bag", [bag](const std::string& n) { bag->setFrameName(n); }, bag->getPicture()},
        {"Dress", [dress](const std::string& n) { dress->setFrameName(n); }, dress->getPicture()},
        {"Craft", [craft](const std::string& n) { craft->setFrameName(n); }, craft->getPicture()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set("wide.png");
        EXPECT_EQ(c.picture->getSpriteFrame(), frames->getSpriteFrameByName("wide.png"));
        // The smaller ratio wins: min(100 / 200, 100 / 50) = 0.5.
        EXPECT_FLOAT_EQ(c.picture->getScale(), 0.5f);
        c.set("small.png");
        EXPECT_FLOAT_EQ(c.picture->getScale(), 5.0f);
        // An unknown name keeps both the frame and the scale that fitted it; the small frame's 5.0
        // shows that neither was touched.
        c.set("no-such-picture.png");
        EXPECT_EQ(c.picture->getSpriteFrame(), frames->getSpriteFrameByName("small.png"));
        EXPECT_FLOAT_EQ(c.picture->getScale(), 5.0f);
    }

    // The level box: 65 x 40 each; an empty name leaves its picture as it was.
    LevelViewDialog* level = open(LevelViewDialog::create());
    level->setFrameName("wide.png", "", "");
    EXPECT_EQ(level->getPictureAt(0)->getSpriteFrame(), frames->getSpriteFrameByName("wide.png"));
    // min(65 / 200, 40 / 50) = min(0.325, 0.8), so the width decides.
    EXPECT_FLOAT_EQ(level->getPictureAt(0)->getScale(), 0.325f);
    // Places that have not had a name yet stay without texture and with no size, so they show
    // nothing.
    for (int i : {1, 2}) {
        EXPECT_EQ(level->getPictureAt(i)->getTexture(), nullptr);
        EXPECT_EQ(level->getPictureAt(i)->getContentSize(), Size::ZERO);
    }
    level->setFrameName("", "small.png", "wide.png");
    EXPECT_EQ(level->getPictureAt(0)->getSpriteFrame(), frames->getSpriteFrameByName("wide.png"));
    // Here the height decides: min(65 / 20, 40 / 20) = min(3.25, 2).
    EXPECT_FLOAT_EQ(level->getPictureAt(1)->getScale(), 2.0f);
    EXPECT_FLOAT_EQ(level->getPictureAt(2)->getScale(), 0.325f);
    engine::testing::advanceFrames(1);
}

TEST_F(DialogTest, UnknownRewardsAreBlackSilhouettes) {
    // The asset is written before setBlackFrame needs it, and the search below looks for this very
    // assignment, so the two texts must change together.
    writeAsset("shader/BlackShader.fsh", "void main() { gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0); }\n");
    ui_test::addFrame("reward.png", 40, 40);
    LevelViewDialog* level = open(LevelViewDialog::create());
    level->setFrameName("reward.png", "reward.png", "reward.png");
    // All three places hold the same frame, so the flags are the one difference; the false in the
    // middle shows that they are matched to places and not merged.
    level->setBlackFrame(true, false, true);
    for (int i : {0, 2}) {
        engine::GLProgramState* state = level->getPictureAt(i)->getGLProgramState();
        ASSERT_NE(state, nullptr);
        EXPECT_NE(state->getGLProgram()->getFragmentSource().find("gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0)"),
                  std::string::npos);
    }
    EXPECT_EQ(level->getPictureAt(1)->getGLProgramState(), nullptr);
    // The two darkened pictures have a state each, though both come from the same shader text.
    EXPECT_NE(level->getPictureAt(0)->getGLProgramState(), level->getPictureAt(2)->getGLProgramState());
    engine::testing::advanceFrames(1);

    // Clearing the flags drops the states again, after a frame was drawn with them, and leaves the
    // pictures as the unflagged one was.
    level->setBlackFrame(false, false, false);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(level->getPictureAt(i)->getGLProgramState(), nullptr);
    }
}

TEST_F(DialogTest, GoNextRetitlesAndRepaintsTheYesButton) {
    LevelViewDialog* level = open(LevelViewDialog::create());
    level->setGoNext();
    EXPECT_EQ(level->getYesButton()->getTitleText(), "Next!");
    EXPECT_EQ(level->getYesButton()->getRendererNormal()->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance().getSpriteFrameByName("frame-light3.png"));
    EXPECT_EQ(level->getYesButton()->getContentSize(), (Size{80, 40}));

    // Without that picture the button keeps its plain one rather than going blank.
    engine::SpriteFrameCache::getInstance().removeSpriteFrameByName("frame-light3.png");
    // The first dialog was repainted before the frame was removed, so a second one is opened to
    // meet the gap; its title still changes.
    LevelViewDialog* other = open(LevelViewDialog::create());
    other->setGoNext();
    EXPECT_EQ(other->getYesButton()->getTitleText(), "Next!");
    EXPECT_EQ(other->getYesButton()->getRendererNormal()->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance().getSpriteFrameByName("frame-light.png"));
}

} // namespace
