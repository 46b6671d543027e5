/*
 * Feeds script text to the parser and checks the flat list of commands it returns, or the line it
 * blames when the text is refused. Repeats are already unrolled in that list, so the commands
 * stand in the order they are to run. Error and commands come back in one result, which is why
 * each test asserts on the error before it looks at anything else. The tests work on strings alone
 * and need no file or engine reset.
 */
#include "headless/InputScript.h"

#include "engine/events/EventKeyboard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = ScriptCommand::Kind;

TEST(InputScriptTest, ParsesEveryCommandWithItsArguments) {
    const ParsedScript script = parseInputScript("# a comment\n"
                                                 "wait 30\n"
                                                 "tap 320 180\n"
                                                 "\n"
                                                 "drag 10 20 110 20 5 1  # trailing comment\n"
                                                 "key down space\n"
                                                 "key up KEY_LEFT_ARROW\n"
                                                 "text 貓咪 # stays\n"
                                                 "shot out/home.png\r\n"
                                                 "background\n"
                                                 "foreground\n"
                                                 "quit\n");
    ASSERT_FALSE(script.error) << script.error->message;
    ASSERT_EQ(script.commands.size(), 10u);
    EXPECT_EQ(script.commands[0].kind, Kind::Wait);
    EXPECT_EQ(script.commands[0].frames, 30);
    EXPECT_EQ(script.commands[1].kind, Kind::Tap);
    EXPECT_EQ(script.commands[1].from, (engine::Vec2{320, 180}));
    EXPECT_EQ(script.commands[1].line, 3);
    // The finger may be left out and is then 0. The drag below gives it: its last two numbers are
    // 5 frames and finger 1.
    EXPECT_EQ(script.commands[1].finger, 0);
    EXPECT_EQ(script.commands[2].to, (engine::Vec2{110, 20}));
    EXPECT_EQ(script.commands[2].frames, 5);
    EXPECT_EQ(script.commands[2].finger, 1);
    // Keys go by a short lower-case name or by the full enum name: "space" and "KEY_LEFT_ARROW"
    // both parse.
    EXPECT_EQ(script.commands[3].keyCode, static_cast<int>(engine::EventKeyboard::KeyCode::KEY_SPACE));
    EXPECT_EQ(script.commands[4].kind, Kind::KeyUp);
    // A text command takes the rest of its line, # included, whereas the # after the drag started
    // a comment.
    EXPECT_EQ(script.commands[5].argument, "貓咪 # stays");
    // This line ended in \r\n; the carriage return must not become part of the path.
    EXPECT_EQ(script.commands[6].argument, "out/home.png");
    EXPECT_EQ(script.commands[7].kind, Kind::Background);
    EXPECT_EQ(script.commands[8].kind, Kind::Foreground);
    EXPECT_EQ(script.commands[9].kind, Kind::Quit);
}

TEST(InputScriptTest, RepeatsUnrollInOrderAndNest) {
    const ParsedScript script = parseInputScript("down 90 70\n"
                                                 "repeat 2\n"
                                                 "  wait 5\n"
                                                 "  repeat 3\n"
                                                 "    tap 570 60 1\n"
                                                 "  end\n"
                                                 "end\n"
                                                 "up 90 70\n");
    ASSERT_FALSE(script.error) << script.error->message;
    std::string kinds;
    for (const ScriptCommand& c : script.commands) {
        kinds += c.kind == Kind::Wait ? 'w' : c.kind == Kind::Tap ? 't' : c.kind == Kind::Down ? 'd' : 'u';
    }
    // The outer body is one wait and three taps, run twice between the down and the up: 1 + 2 * (1
    // + 3) + 1 = 10 letters.
    EXPECT_EQ(kinds, "dwtttwtttu");
    EXPECT_EQ(script.commands[4].line, 5) << "an unrolled command keeps its own line";
    EXPECT_EQ(script.commands[4].finger, 1);
}

// A huge count over an empty body (comments only, or nested empty repeats) makes nothing and returns at once.
TEST(InputScriptTest, AnEmptyRepeatMakesNothingWhateverItsCount) {
    // The nested counts multiply to about 4.6 * 10^18 passes, so a parser that walked them one by
    // one would hang here.
    const ParsedScript script = parseInputScript("repeat 2147483647\n"
                                                 "  # nothing yet\n"
                                                 "  repeat 2147483647\n"
                                                 "  end\n"
                                                 "end\n"
                                                 "wait 3\n");
    ASSERT_FALSE(script.error) << script.error->message;
    ASSERT_EQ(script.commands.size(), 1u);
    EXPECT_EQ(script.commands[0].frames, 3);
}

// An hour of frames is the longest wait; one frame more is refused (the table below).
TEST(InputScriptTest, AWaitOfAnHourIsTaken) {
    const ParsedScript script = parseInputScript("wait 216000\n");
    ASSERT_FALSE(script.error) << script.error->message;
    EXPECT_EQ(script.commands.at(0).frames, 216000);
}

TEST(InputScriptTest, ReportsTheFirstBadLineWithItsNumber) {
    const struct {
        const char* text;
        int line;
    } cases[] = {
        {"wait\n", 1},
        {"wait -1\n", 1},
        {"wait 1\nwait 216001\n", 2},
        {"repeat 2\nwait 99999999\nend\n", 2},
        {"tap 1\n", 1},
        {"wait 2\ntap x 3\n", 2},
        {"drag 0 0 1 1 0\n", 1},
        {"key sideways a\n", 1},
        {"key down nokey\n", 1},
        {"jump 3\n", 1},
        {"shot\n", 1},
        {"quit now\n", 1},
        {"tap nan 3\n", 1},
        {"move 1 -inf\n", 1},
        {"drag 0 0 infinity 1 5\n", 1},
        {"background 3\n", 1},
        {"tap 1 2 10\n", 1},
        {"down 1 2 -1\n", 1},
        {"up 1 2 first\n", 1},
        {"move 1 2 3 4\n", 1},
        {"drag 0 0 1 1 5 2 2\n", 1},
        {"repeat 0\nend\n", 1},
        {"repeat\nend\n", 1},
        {"wait 1\nend\n", 2},
        {"repeat 2\nwait 1\nend now\n", 3},
        {"wait 1\nrepeat 2\nrepeat 3\nwait 1\nend\n", 2},
        {"repeat 1000\nrepeat 1000\nrepeat 1000\nwait 1\nend\nend\nend\n", 6},
    };
    for (const auto& c : cases) {
        const ParsedScript script = parseInputScript(c.text);
        // Without an error there is no line to compare, so this has to stop the test before the
        // dereference below.
        ASSERT_TRUE(script.error) << c.text;
        EXPECT_EQ(script.error->line, c.line) << c.text;
    }
}

} // namespace
