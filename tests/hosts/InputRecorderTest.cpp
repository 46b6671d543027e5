/*
 * Drives an input recorder call by call, parses the script it wrote and compares the resulting
 * commands with the inputs that went in. The fixture opens a recorder on a file in a temporary
 * directory before each of its tests; a test then feeds it inputs and frames, and replayed()
 * finishes the record before reading the file back. Reading it with the script parser ties the two
 * sides together: a change to the written form that the parser does not share fails here. The last
 * test stands outside the fixture because it needs a recorder whose open fails.
 */
#include "headless/InputRecorder.h"

#include "engine/events/EventKeyboard.h"
#include "engine/testing/TestEnvironment.h"
#include "headless/InputScript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Kind = ScriptCommand::Kind;
using KeyCode = engine::EventKeyboard::KeyCode;
using engine::Vec2;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class InputRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = engine::testing::makeTempDirectory("recorder") + "run.script";
        std::string reason;
        ASSERT_TRUE(recorder.open(path, reason)) << reason;
    }
    // Passes frames without any input. The recorder joins frames in a row into one wait, so
    // frames(3) reads back as a single "wait 3".
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            recorder.frame();
        }
    }
    // The record, parsed back.
    std::vector<ScriptCommand> replayed() {
        EXPECT_TRUE(recorder.finish());
        const ParsedScript script = parseInputScript(slurp(path));
        EXPECT_FALSE(script.error) << script.error->line << ": " << script.error->message;
        return script.commands;
    }

    std::string path;
    InputRecorder recorder;
};

// What one recorded input parses back as.
struct Expected {
    // Rows fill these fields by position, so their order matters. A row can stop after the last
    // field its kind uses, and the defaults stand for the rest.
    Kind kind;
    int frames = 0;
    Vec2 at{};
    int finger = 0;
    KeyCode key = KeyCode::KEY_NONE;
    std::string argument{};
};

TEST_F(InputRecorderTest, EveryInputParsesBackAsTheCommandThatReplaysIt) {
    recorder.comment("koboru --level level0 --seed 0");
    frames(3);
    recorder.down(0, Vec2{80, 70});
    recorder.down(1, Vec2{560.5f, 60.25f}); // a second finger while the first holds
    frames(1);
    recorder.move(0, Vec2{0.1f, 359.99f});
    recorder.up(1, Vec2{560.5f, 60.25f});
    recorder.key(static_cast<int>(KeyCode::KEY_RIGHT_ARROW), true);
    frames(2);
    recorder.key(static_cast<int>(KeyCode::KEY_RIGHT_ARROW), false);
    recorder.up(0, Vec2{-3.75f, 1e-3f}); // a finger dragged off the screen
    recorder.text("貓咪 #1");
    recorder.background();
    frames(4);
    recorder.foreground();
    recorder.shot("shots/a.png");
    recorder.key(static_cast<int>(KeyCode::KEY_SPACE), true);
    frames(5); // after the last input: written when the record finishes

    // A wait appears only where frames passed: the two downs share a frame, so nothing stands
    // between them. The opening comment has no row, as the parser drops it.
    const Expected expected[] = {
        {Kind::Wait, 3},
        {Kind::Down, 0, {80, 70}, 0},
        {Kind::Down, 0, {560.5f, 60.25f}, 1},
        {Kind::Wait, 1},
        {Kind::Move, 0, {0.1f, 359.99f}, 0},
        {Kind::Up, 0, {560.5f, 60.25f}, 1},
        {Kind::KeyDown, 0, {}, 0, KeyCode::KEY_RIGHT_ARROW},
        {Kind::Wait, 2},
        {Kind::KeyUp, 0, {}, 0, KeyCode::KEY_RIGHT_ARROW},
        {Kind::Up, 0, {-3.75f, 1e-3f}, 0},
        {Kind::Text, 0, {}, 0, KeyCode::KEY_NONE, "貓咪 #1"},
        {Kind::Background},
        {Kind::Wait, 4},
        {Kind::Foreground},
        {Kind::Shot, 0, {}, 0, KeyCode::KEY_NONE, "shots/a.png"},
        {Kind::KeyDown, 0, {}, 0, KeyCode::KEY_SPACE},
        {Kind::Wait, 5},
    };
    const std::vector<ScriptCommand> commands = replayed();
    // A wrong count has to stop the test here, or the loop could index past the end of expected.
    ASSERT_EQ(commands.size(), std::size(expected));
    for (size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE("command " + std::to_string(i));
        const ScriptCommand& c = commands[i];
        const Expected& e = expected[i];
        EXPECT_EQ(c.kind, e.kind);
        EXPECT_EQ(c.frames, e.frames);
        // Exactly: the shortest form of a float reads back as the same float.
        EXPECT_EQ(c.from.x, e.at.x);
        EXPECT_EQ(c.from.y, e.at.y);
        EXPECT_EQ(c.finger, e.finger);
        if (e.kind == Kind::KeyDown || e.kind == Kind::KeyUp) {
            EXPECT_EQ(c.keyCode, static_cast<int>(e.key));
        }
        EXPECT_EQ(c.argument, e.argument);
    }
    // With position 0, rfind can match at the very start alone, which makes this a prefix check.
    // It reads the raw text because a comment leaves no command to inspect.
    EXPECT_EQ(slurp(path).rfind("# koboru --level level0 --seed 0\nwait 3\n", 0), 0u);
}

// The script's text line starts after one space and ends at the line's end: what could not survive that is
// written a character at a time, line breaks left out.
TEST_F(InputRecorderTest, TextThatNoLineCouldHoldIsSplitIntoCharacters) {
    recorder.text(" a");
    recorder.text("b\n貓\r\n");
    recorder.text("");
    recorder.text("ok done ");
    std::vector<std::string> typed;
    for (const ScriptCommand& c : replayed()) {
        EXPECT_EQ(c.kind, Kind::Text);
        typed.push_back(c.argument);
    }
    // " a" becomes " " and "a"; "b\n貓\r\n" gives "b" and "貓", split by character and not by byte;
    // the empty text gives nothing; "ok done " stays whole, trailing space included.
    EXPECT_EQ(typed, (std::vector<std::string>{" ", "a", "b", "貓", "ok done "}));
}

TEST_F(InputRecorderTest, WaitsLongerThanAScriptTakesAreWrittenInRuns) {
    // Two full waits and a remainder of 7, all of which must come out before the key that follows
    // them.
    frames(kMaxWaitFrames * 2 + 7);
    recorder.key(static_cast<int>(KeyCode::KEY_SPACE), true);
    const std::vector<ScriptCommand> commands = replayed();
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].frames, kMaxWaitFrames);
    EXPECT_EQ(commands[1].frames, kMaxWaitFrames);
    EXPECT_EQ(commands[2].frames, 7);
    EXPECT_EQ(commands[3].kind, Kind::KeyDown);
}

TEST(InputRecorderOpenTest, AFileThatCannotBeWrittenIsRefusedAndNothingIsRecorded) {
    InputRecorder recorder;
    std::string reason;
    const std::string dir = engine::testing::makeTempDirectory("recorder-refused");
    EXPECT_FALSE(recorder.open(dir + "missing/run.script", reason));
    EXPECT_EQ(reason, "cannot be written");
    EXPECT_FALSE(recorder.open(dir, reason)); // a folder
    EXPECT_FALSE(recorder.isOpen());
    // Input given to a recorder that did not open is tolerated, and finish() then returns false,
    // so a caller can tell that there is no record.
    recorder.down(0, Vec2{1, 1});
    EXPECT_FALSE(recorder.finish());
}

} // namespace
