/*
 * Types into the edit box of a dialog through the engine's text input and checks the length limit,
 * what Yes and No do with the text, and that touches elsewhere don't close it. SetUp opens one
 * dialog and gives both buttons a callback that records the call and copies the text at that
 * moment. The tests then set a preset, tap to begin editing, type and tap a button, so they see
 * the text as a callback would find it.
 */
#include "ui/EditBoxDialog.h"

#include "engine/events/TextInput.h"
#include "engine/ui/EditBox.h"
#include "tests/ui/DialogTestSupport.h"

namespace {

using engine::Vec2;

class EditBoxDialogTest : public ui_test::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        dialog = open(EditBoxDialog::create());
        dialog->setYesButtonCallBack([this](Dialog* d) {
            // recorder returns a function, which is called at once so that the call lands in the
            // shared list before the text is copied.
            recorder("yes")(d);
            textAtCall = static_cast<EditBoxDialog*>(d)->GetString();
        });
        dialog->setNoButtonCallBack([this](Dialog* d) {
            recorder("no")(d);
            textAtCall = static_cast<EditBoxDialog*>(d)->GetString();
        });
        engine::testing::advanceFrames(1);
    }
    // Taps the box and types as a host would.
    void type(const std::string& text) {
        tapOn(dialog->getEditBox());
        // A failed ASSERT leaves this helper alone; the calling test carries on.
        ASSERT_TRUE(dialog->getEditBox()->isEditing());
        engine::TextInput::insertText(text);
    }
    void clearBox() {
        tapOn(dialog->getEditBox());
        while (!dialog->GetString().empty()) {
            engine::TextInput::deleteBackward();
        }
    }

    EditBoxDialog* dialog = nullptr;
    std::string textAtCall;
};

TEST_F(EditBoxDialogTest, TheBoxIsLaidOutWithItsFontsAndStartsWithThePreset) {
    engine::ui::EditBox* box = dialog->getEditBox();
    ASSERT_EQ(box->getParent(), dialog->getFrame());
    EXPECT_EQ(box->getPosition(), (Vec2{120, 100}));
    EXPECT_EQ(box->getContentSize(), (engine::Size{200, 40}));
    EXPECT_EQ(box->getMaxLength(), 10);
    EXPECT_EQ(box->getInputMode(), engine::ui::EditBox::InputMode::SINGLE_LINE);
    EXPECT_EQ(box->getPlaceHolder(), "enter text");
    EXPECT_EQ(box->getTextLabel()->getColor(), (engine::Color3B{124, 115, 127}));
    EXPECT_FLOAT_EQ(box->getTextLabel()->getFontSize(), 24.0f);
    EXPECT_EQ(box->getPlaceholderLabel()->getColor(), engine::Color3B::GRAY);
    EXPECT_FLOAT_EQ(box->getPlaceholderLabel()->getFontSize(), 24.0f);
    EXPECT_TRUE(box->getTextLabel()->hasFont()); // "Arial" is drawn with the shipped font
    // The preset "default text" is longer than the box takes.
    EXPECT_EQ(dialog->getPreset(), "default text");
    // Twelve characters cut to ten; the preset itself stays whole.
    EXPECT_EQ(dialog->GetString(), "default te");

    dialog->SetDefaultValue("Your name?", "a name", "Kobo");
    EXPECT_EQ(dialog->getInfoLabel()->getString(), "Your name?");
    EXPECT_EQ(box->getPlaceHolder(), "a name");
    EXPECT_EQ(dialog->GetString(), "Kobo");
}

TEST_F(EditBoxDialogTest, TypingStopsAtTenCharacters) {
    // The limit counts characters, not bytes: twelve Chinese characters are cut to ten, which take
    // 30 bytes in UTF-8.
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"abcdefghijklmno", "abcdefghij"}, {"一二三四五六七八九十壹貳", "一二三四五六七八九十"}, {"abc", "abc"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        clearBox();
        type(c.typed);
        EXPECT_EQ(dialog->GetString(), c.kept);
    }
}

TEST_F(EditBoxDialogTest, YesWaitsForAnEntryAndHandsItOver) {
    dialog->SetDefaultValue("Name?", "a name", "");
    tapOn(dialog->getYesButton());
    // An empty entry neither calls back nor closes the box.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(dialog->getParent(), scene);

    type("Mimi");
    tapOn(dialog->getYesButton());
    EXPECT_EQ(callNames(), std::vector<std::string>{"yes"});
    EXPECT_FALSE(calls[0].hadParent);
    EXPECT_EQ(textAtCall, "Mimi");
    EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(EditBoxDialogTest, NoPutsThePresetBackBeforeClosing) {
    dialog->SetDefaultValue("Name?", "a name", "Kobo");
    clearBox();
    type("Other");
    tapOn(dialog->getNoButton());
    EXPECT_EQ(callNames(), std::vector<std::string>{"no"});
    // Read inside the callback, so the preset was already back by then and not just after closing.
    EXPECT_EQ(textAtCall, "Kobo");
    EXPECT_EQ(dialog->GetString(), "Kobo");
    EXPECT_EQ(dialog->getParent(), nullptr);
}

// A plain Dialog closes on a touch outside its frame; this one stays open and still keeps the
// touch from the backstop.
TEST_F(EditBoxDialogTest, TouchesOutsideAreTakenButNeverCloseIt) {
    addBackstop();
    for (const Vec2 point : {Vec2{10, 10}, Vec2{630, 350}, Vec2{320, 250}}) {
        tap(point.x, point.y);
    }
    EXPECT_EQ(dialog->getParent(), scene);
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(backstopTouches.empty());
}

} // namespace
