#pragma once

#include "engine/base/Vec2.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The headless host's input script: one command a line, coordinates in design units, "#" starts a comment.
//   wait N | tap X Y [F] | down X Y [F] | move X Y [F] | up X Y [F] | drag X1 Y1 X2 Y2 N [F]
//   key down NAME | key up NAME | text STRING | shot FILE | background | foreground | quit
//   repeat N ... end (the lines between run N times; repeats nest)
// A text line types everything after the one space that follows "text", spaces and "#" included.
// F is the finger (0 to 9, default 0), so one finger can hold the joystick while another taps.
struct ScriptCommand {
    enum class Kind { Wait, Tap, Down, Move, Up, Drag, KeyDown, KeyUp, Text, Shot, Background, Foreground, Quit };
    Kind kind = Kind::Wait;
    int line = 0;
    int frames = 0;       // wait: frames; drag: frames the drag takes
    engine::Vec2 from;    // tap, down, move, up, drag start
    engine::Vec2 to;      // drag end
    int keyCode = 0;      // key down/up
    int finger = 0;       // tap, down, move, up, drag
    std::string argument; // text, shot
};

constexpr int kScriptFingers = 10;
// One hour of frames at 60 a second: longer than any test waits, so a larger count is a typing slip.
constexpr int kMaxWaitFrames = 216000;
// A bound on the unrolled script, so nested repeats cannot exhaust memory.
constexpr size_t kMaxScriptCommands = 100000;

struct ScriptError {
    int line;
    std::string message;
};

// Parses a whole script; the first bad line stops parsing and is reported with its number.
struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::optional<ScriptError> error;
};

ParsedScript parseInputScript(const std::string& text);
