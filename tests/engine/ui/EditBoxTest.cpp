/*
 * Taps and types into an edit box and checks its text, its events, its labels and who receives the
 * typed text. A tap inside the box makes it the single receiver of TextInput; from then on
 * insertText, deleteBackward and key presses change its text until Enter, a line break, a tap
 * elsewhere or removal from the scene ends the editing. Typing therefore has to follow a tap,
 * while setText works at any time. The fixture builds one box for each test and logs its events.
 */
#include "engine/ui/EditBox.h"

#include "engine/events/TextInput.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::keyPress;
using testing::tap;
using ui::Button;
using ui::EditBox;
using ui::TextureResType;
using Type = EditBox::EventType;

// The name-entry box: 200 x 40 on a nine-slice background, centred at (320, 180), at most 10 characters.
class EditBoxTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        // The base runs first because the box is added to its scene below.
        UiTest::SetUp();
        box = EditBox::create(Size{200, 40}, "frame-light.png", TextureResType::PLIST);
        box->setPosition(320, 180);
        box->setMaxLength(10);
        box->setPlaceHolder("enter text");
        box->setPlaceholderFont("Arial", 24);
        box->setPlaceholderFontColor(Color3B::GRAY);
        box->setFont("Arial", 24);
        box->setFontColor(Color3B{124, 115, 127});
        box->addEventListener([this](EditBox*, Type type) { events.push_back(type); });
        scene->addChild(box);
    }
    void TearDown() override {
        // Checked after every test: the receiver is this box while it is being edited and nobody
        // otherwise. It has to run before the base teardown, while the box can still be asked.
        EXPECT_EQ(TextInput::getReceiver(), box->isEditing() ? box : nullptr);
        UiTest::TearDown();
    }

    EditBox* box = nullptr;
    std::vector<Type> events;
};

TEST_F(EditBoxTest, LimitsTheTextToMaxLengthCharacters) {
    tap(320, 180);
    ASSERT_TRUE(box->isEditing());
    ASSERT_EQ(TextInput::getReceiver(), box);
    TextInput::insertText("一二三四五六七");
    // Seven characters are in, so three more fit: "abc" is kept and "def" dropped. The part that
    // fits goes in rather than the whole insert being refused.
    TextInput::insertText("abcdef");
    EXPECT_EQ(box->getText(), "一二三四五六七abc");
    TextInput::insertText("x");
    EXPECT_EQ(box->getText(), "一二三四五六七abc");
    // Four deletions remove "cba" and then the whole of "七", three bytes in UTF-8, leaving six
    // characters.
    TextInput::deleteBackward();
    TextInput::deleteBackward();
    TextInput::deleteBackward();
    TextInput::deleteBackward();
    EXPECT_EQ(box->getText(), "一二三四五六");
    // A character past four bytes counts once too.
    TextInput::insertText("😀😀😀😀😀");
    // Six characters leave room for four of the five inserted.
    EXPECT_EQ(box->getText(), "一二三四五六😀😀😀😀");
    // Set texts obey the limit, and a lower limit shortens what is there.
    box->setText("abcdefghijkl");
    EXPECT_EQ(box->getText(), "abcdefghij");
    box->setMaxLength(3);
    EXPECT_EQ(box->getText(), "abc");
    // Zero means no limit, so all twelve characters stay.
    box->setMaxLength(0);
    box->setText("abcdefghijkl");
    EXPECT_EQ(box->getText(), "abcdefghijkl");
}

TEST_F(EditBoxTest, TapFocusesAndEnterFinishes) {
    // Nothing has been tapped yet, so there is no receiver and the text is lost.
    TextInput::insertText("ignored");
    EXPECT_EQ(box->getText(), "");
    tap(320, 180);
    EXPECT_TRUE(box->isCaretShown());
    TextInput::insertText("ab");
    keyPress(EventKeyboard::KeyCode::KEY_BACKSPACE);
    EXPECT_EQ(box->getText(), "a");
    keyPress(EventKeyboard::KeyCode::KEY_ENTER);
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(TextInput::getReceiver(), nullptr);
    EXPECT_FALSE(box->isCaretShown());
    // The insert of "ab" is one change and the backspace another. RETURN comes before
    // EDITING_DID_END, so a listener sees Enter before it is told that editing is over.
    EXPECT_EQ(events, (std::vector<Type>{Type::EDITING_DID_BEGIN, Type::TEXT_CHANGED, Type::TEXT_CHANGED, Type::RETURN,
                                         Type::EDITING_DID_END}));
    TextInput::insertText("b");
    EXPECT_EQ(box->getText(), "a");
}

TEST_F(EditBoxTest, ATapOutsideFinishesAndStillReachesWhatItLandsOn) {
    Button* yes = Button::create("normal.png", "", "", TextureResType::PLIST);
    yes->setPosition(320, 60);
    scene->addChild(yes);
    std::string seen;
    // Captures the state at the moment of the click: the box must already have finished, with its
    // text in place, when the button's callback runs.
    yes->addClickEventListener([&](Ref*) { seen = box->isEditing() ? "still editing" : box->getText(); });
    tap(320, 180);
    TextInput::insertText("貓");
    tap(320, 60);
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(seen, "貓");
    // A tap inside keeps editing.
    tap(320, 180);
    // The box covers x 220..420 and y 160..200, so this is near its right end but still inside.
    tap(410, 190);
    EXPECT_TRUE(box->isEditing());
}

TEST_F(EditBoxTest, SingleLineTextEndsAtALineBreak) {
    tap(320, 180);
    // Typed text is cut at the break, which acts like Enter: "cd" is dropped and editing ends. In
    // setText below the break is just removed and the text after it kept.
    TextInput::insertText("ab\ncd");
    EXPECT_EQ(box->getText(), "ab");
    EXPECT_FALSE(box->isEditing());
    box->setText("x\ny");
    EXPECT_EQ(box->getText(), "xy");
}

TEST_F(EditBoxTest, ShowsThePlaceholderOnlyWhileEmpty) {
    Label* placeholder = box->getPlaceholderLabel();
    Label* text = box->getTextLabel();
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_FALSE(text->isVisible());
    EXPECT_EQ(placeholder->getString(), "enter text");
    EXPECT_EQ(placeholder->getFontSize(), 24.0f);
    EXPECT_TRUE(placeholder->hasFont()) << "\"Arial\" draws with the system font";
    box->setText("貓");
    EXPECT_FALSE(placeholder->isVisible());
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->getLetter(0)->getColor(), (Color3B{124, 115, 127}));
    // Left-aligned in the box, vertically centred.
    EXPECT_EQ(text->getPosition(), (Vec2{EditBox::kTextPadding, 20}));
    EXPECT_EQ(text->getAnchorPoint(), (Vec2{0, 0.5f}));
    EXPECT_EQ(box->getBackground()->getContentSize(), (Size{200, 40}));
}

TEST_F(EditBoxTest, FocusMovesBetweenBoxes) {
    // A null picture name gives a box without a background, which must still take taps.
    EditBox* other = EditBox::create(Size{200, 40}, nullptr);
    other->setPosition(320, 300);
    scene->addChild(other);
    tap(320, 180);
    // One tap does both halves of the handover: the first box ends its editing and the second
    // becomes the receiver.
    tap(320, 300);
    EXPECT_FALSE(box->isEditing());
    EXPECT_TRUE(other->isEditing());
    EXPECT_EQ(TextInput::getReceiver(), other);
    TextInput::insertText("z");
    EXPECT_EQ(other->getText(), "z");
    EXPECT_EQ(box->getText(), "");
    // Leaving the screen ends editing: no receiver outlives its box.
    other->removeFromParent();
    EXPECT_EQ(TextInput::getReceiver(), nullptr);
}

TEST_F(EditBoxTest, LongTextShowsItsEndWhileEditing) {
    // Lifts the limit of 10 from the setup so that all fifteen characters go in, enough at size 24
    // to overflow the 200 wide box.
    box->setMaxLength(0);
    tap(320, 180);
    TextInput::insertText("一二三四五六七八九十一二三四五");
    Label* text = box->getTextLabel();
    // The label is anchored at its left edge, so position plus width is its right end. While
    // editing, that end is held at the right padding and the start runs out to the left.
    const float right = text->getPositionX() + text->getContentSize().width;
    EXPECT_NEAR(right, 200.0f - EditBox::kTextPadding, 1e-3f);
    keyPress(EventKeyboard::KeyCode::KEY_ENTER);
    // Once editing ends, the text goes back to showing its beginning.
    EXPECT_EQ(text->getPositionX(), EditBox::kTextPadding);
}

} // namespace
} // namespace engine
