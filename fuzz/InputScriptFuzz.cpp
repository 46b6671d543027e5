// Fuzzes the headless host's input-script parser: any text parses to commands with values the host can replay as
// they are (finite coordinates, frame counts in range), each naming the line it came from, or stops at a bad line
// it names.
#include "headless/InputScript.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool finite(const engine::Vec2& point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

// The script's lines as the parser counts them (getline), so a line number can be looked up.
std::vector<std::string> lines(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

// The word a command of this kind is written with; it must be on the line the command names.
const char* word(ScriptCommand::Kind kind) {
    using Kind = ScriptCommand::Kind;
    switch (kind) {
    case Kind::Wait:
        return "wait";
    case Kind::Tap:
        return "tap";
    case Kind::Down:
        return "down";
    case Kind::Move:
        return "move";
    case Kind::Up:
        return "up";
    case Kind::Drag:
        return "drag";
    case Kind::KeyDown:
    case Kind::KeyUp:
        return "key";
    case Kind::Text:
        return "text";
    case Kind::Shot:
        return "shot";
    case Kind::Background:
        return "background";
    case Kind::Foreground:
        return "foreground";
    case Kind::Quit:
        return "quit";
    }
    return "";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> source = lines(text);
    const int lineCount = static_cast<int>(source.size());
    const ParsedScript script = parseInputScript(text);
    // Commands come in line order, except that a repeat's copies go back to lines already seen: a copy keeps the
    // line of the body command it copies.
    std::vector<bool> seen(source.size() + 1, false);
    int lastNewLine = 0;
    for (const ScriptCommand& command : script.commands) {
        check(command.line >= 1 && command.line <= lineCount);
        check(command.line > lastNewLine || seen[static_cast<size_t>(command.line)]);
        if (command.line > lastNewLine) {
            lastNewLine = command.line;
            seen[static_cast<size_t>(command.line)] = true;
        }
        check(source[static_cast<size_t>(command.line - 1)].find(word(command.kind)) != std::string::npos);
        using Kind = ScriptCommand::Kind;
        switch (command.kind) {
        case Kind::Wait:
            check(command.frames >= 0 && command.frames <= kMaxWaitFrames);
            break;
        case Kind::Tap:
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
            check(finite(command.from) && command.finger >= 0 && command.finger < kScriptFingers);
            break;
        case Kind::Drag:
            check(command.frames >= 1 && finite(command.from) && finite(command.to) && command.finger >= 0 &&
                  command.finger < kScriptFingers);
            break;
        case Kind::Shot:
            check(!command.argument.empty());
            break;
        default:
            break;
        }
    }
    const bool overBound = script.commands.size() > kMaxScriptCommands;
    check(!overBound || script.error);
    if (script.error) {
        const int line = script.error->line;
        check(line >= 1 && line <= lineCount && !script.error->message.empty());
        // Parsing stops at the bad line, so it follows every command, save the one command that went over the
        // bound (kept, on the line named); a repeat left open at the end is named by its own line, which may come
        // before its body's commands.
        const bool openRepeat = source[static_cast<size_t>(line - 1)].find("repeat") != std::string::npos;
        check(script.commands.size() <= kMaxScriptCommands + 1);
        check(line > lastNewLine || (overBound && line == lastNewLine) || openRepeat);
    }
    return 0;
}
