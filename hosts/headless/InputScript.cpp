/*
 * Reads a script in one pass, line by line, into a flat list of commands. Each repeat remembers
 * where its body starts, and its end copies that body in place, so whoever runs the list needs no
 * loops. The first bad line returns at once with its number; the commands read before it are still
 * in the result, so a caller has to look at the error first.
 */
#include "headless/InputScript.h"

#include "engine/events/EventKeyboard.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace {

using Kind = ScriptCommand::Kind;

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) {
        out.push_back(w);
    }
    return out;
}

// from_chars also reads "nan" and "inf", which are no place on the screen.
bool toFloat(const std::string& s, float& out) {
    // The whole word must be used up: "12px" stops at the p and is refused, and so is a leading
    // plus sign.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size() && std::isfinite(out);
}

// "3.5" stops at the point and a number too large for an int sets ec, so both are refused.
bool toInt(const std::string& s, int& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size();
}

// Everything after the command word and the one space or tab that follows it, so a typed text may start with
// spaces.
std::string rest(const std::string& line, const std::string& word) {
    // The word is the line's first, so the first match is the command itself, even after an
    // indent. "text  hi" gives " hi", and a bare "text" gives an empty string.
    size_t start = line.find(word) + word.size();
    if (start < line.size() && (line[start] == ' ' || line[start] == '\t')) {
        ++start;
    }
    return line.substr(start);
}

// An optional last word naming the finger; false when it is there but no finger.
bool readFinger(const std::vector<std::string>& w, size_t at, int& finger) {
    // Without the word the finger keeps the caller's value, 0 for a new command. More than one
    // extra word fails here too, which is how the callers refuse surplus words.
    if (w.size() == at) {
        return true;
    }
    return w.size() == at + 1 && toInt(w[at], finger) && finger >= 0 && finger < kScriptFingers;
}

} // namespace

ParsedScript parseInputScript(const std::string& text) {
    ParsedScript result;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    // Open repeats: where each one's body starts in the command list, its count and its line.
    struct OpenRepeat {
        // An index and not an iterator, because the command list may move in memory as it grows.
        size_t start;
        int count;
        int line;
    };
    std::vector<OpenRepeat> repeats;
    // Takes the line number at the moment of the call, so it reports the line being read unless
    // lineNumber is set back first.
    auto fail = [&](std::string message) {
        result.error = ScriptError{lineNumber, std::move(message)};
        return result;
    };
    while (std::getline(in, raw)) {
        ++lineNumber;
        // getline leaves the carriage return of a Windows line ending, which would otherwise be
        // typed by a text line.
        if (!raw.empty() && raw.back() == '\r') {
            raw.pop_back();
        }
        std::string line = raw;
        // Only this copy loses its comment. The raw line stays whole, since a text command takes
        // its argument from there.
        if (const size_t hash = line.find('#'); hash != std::string::npos && line.rfind("text", 0) != 0) {
            line.erase(hash);
        }
        const auto w = words(line);
        if (w.empty()) {
            continue;
        }
        ScriptCommand c;
        c.line = lineNumber;
        const std::string& cmd = w[0];
        if (cmd == "repeat") {
            int count = 0;
            if (w.size() != 2 || !toInt(w[1], count) || count < 1) {
                return fail("repeat takes a count of at least 1");
            }
            repeats.push_back({result.commands.size(), count, lineNumber});
            continue;
        }
        if (cmd == "end") {
            if (w.size() != 1 || repeats.empty()) {
                return fail(repeats.empty() ? "end without repeat" : "end takes nothing");
            }
            // Ends close the innermost repeat first. A tap in "repeat 3" inside "repeat 2" is
            // already three commands when the outer end copies it, and becomes six.
            const OpenRepeat open = repeats.back();
            repeats.pop_back();
            std::vector<ScriptCommand>& commands = result.commands;
            // A copy, because inserting a vector's own range into itself is not allowed.
            const std::vector<ScriptCommand> body(commands.begin() + static_cast<std::ptrdiff_t>(open.start),
                                                  commands.end());
            // Tested before anything is copied. With 10 commands before a body of 3 and a count of
            // 4, the list would end at 22. The body already stands there once, so the loop below
            // adds only count - 1 copies.
            if (open.start + body.size() * static_cast<size_t>(open.count) > kMaxScriptCommands) {
                return fail("repeat makes more than " + std::to_string(kMaxScriptCommands) + " commands");
            }
            // An empty body makes nothing however often it repeats; looping over it would stall on a huge count.
            for (int i = 1; i < open.count && !body.empty(); ++i) {
                commands.insert(commands.end(), body.begin(), body.end());
            }
            continue;
        }
        if (cmd == "wait") {
            c.kind = Kind::Wait;
            if (w.size() != 2 || !toInt(w[1], c.frames) || c.frames < 0 || c.frames > kMaxWaitFrames) {
                return fail("wait takes one frame count from 0 to " + std::to_string(kMaxWaitFrames) + " (an hour)");
            }
        } else if (cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up") {
            c.kind = cmd == "tap" ? Kind::Tap : cmd == "down" ? Kind::Down : cmd == "move" ? Kind::Move : Kind::Up;
            // The size test only keeps the indexes in range; readFinger refuses what follows the
            // finger, so "tap 1 2 3 4" fails.
            if (w.size() < 3 || !toFloat(w[1], c.from.x) || !toFloat(w[2], c.from.y) || !readFinger(w, 3, c.finger)) {
                return fail(cmd + " takes two coordinates and an optional finger 0 to 9");
            }
        } else if (cmd == "drag") {
            c.kind = Kind::Drag;
            // At least one frame, so that a drag has a move that lands on its end point.
            if (w.size() < 6 || !toFloat(w[1], c.from.x) || !toFloat(w[2], c.from.y) || !toFloat(w[3], c.to.x) ||
                !toFloat(w[4], c.to.y) || !toInt(w[5], c.frames) || c.frames < 1 || !readFinger(w, 6, c.finger)) {
                return fail("drag takes X1 Y1 X2 Y2, a frame count of at least 1 and an optional finger 0 to 9");
            }
        } else if (cmd == "key") {
            if (w.size() != 3 || (w[1] != "down" && w[1] != "up")) {
                return fail("key takes down or up and a key name");
            }
            // Names are resolved while parsing, so a misspelt key fails before the first frame
            // runs.
            const auto code = engine::EventKeyboard::getKeyCodeByName(w[2]);
            if (!code) {
                return fail("unknown key " + w[2]);
            }
            c.kind = w[1] == "down" ? Kind::KeyDown : Kind::KeyUp;
            c.keyCode = static_cast<int>(*code);
        } else if (cmd == "text") {
            c.kind = Kind::Text;
            c.argument = rest(raw, "text");
        } else if (cmd == "shot") {
            c.kind = Kind::Shot;
            if (w.size() != 2) {
                return fail("shot takes one file name");
            }
            // Words are split at white space, so a file name cannot hold a space.
            c.argument = w[1];
        } else if (cmd == "background" || cmd == "foreground") {
            c.kind = cmd == "background" ? Kind::Background : Kind::Foreground;
            if (w.size() != 1) {
                return fail(cmd + " takes nothing");
            }
        } else if (cmd == "quit") {
            c.kind = Kind::Quit;
            if (w.size() != 1) {
                return fail("quit takes nothing");
            }
        } else {
            return fail("unknown command " + cmd);
        }
        result.commands.push_back(std::move(c));
        if (result.commands.size() > kMaxScriptCommands) {
            return fail("the script makes more than " + std::to_string(kMaxScriptCommands) + " commands");
        }
    }
    if (!repeats.empty()) {
        // The input has ended, so the error is moved back to the innermost repeat still open.
        lineNumber = repeats.back().line;
        return fail("repeat without end");
    }
    return result;
}
