/*
 * Turns input calls into the lines of an input script. Every call but open() and comment() reaches
 * the file through line(), which first writes the frames counted by frame() as waits, so a replay
 * sends each input after as many frames as the recording did. open() must come first, since calls
 * on a closed file write nothing, and finish() must come last, or the frames after the last input
 * are lost.
 */
#include "headless/InputRecorder.h"

#include "engine/events/EventKeyboard.h"
#include "headless/InputScript.h"

#include <algorithm>
#include <charconv>

namespace {

std::string number(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("0");
}

} // namespace

bool InputRecorder::open(const std::string& path, std::string& reason) {
    _out.open(path, std::ios::binary | std::ios::trunc);
    if (!_out) {
        reason = "cannot be written";
        return false;
    }
    _pendingFrames = 0;
    return true;
}

void InputRecorder::comment(const std::string& text) {
    if (_out.is_open()) {
        _out << "# " << text << '\n';
    }
}

void InputRecorder::key(int keyCode, bool pressed) {
    // A key without a name writes no line, and its frames stay pending for the next one.
    const std::string_view name =
        engine::EventKeyboard::getKeyName(static_cast<engine::EventKeyboard::KeyCode>(keyCode));
    if (!name.empty()) {
        line(std::string(pressed ? "key down " : "key up ") + std::string(name));
    }
}

void InputRecorder::text(const std::string& typed) {
    if (typed.empty()) {
        return;
    }
    // The script reads a text line from the one space after "text" to its end: a leading space or a line
    // break would be lost or end the line.
    if (typed.front() != ' ' && typed.find_first_of("\r\n") == std::string::npos) {
        line("text " + typed);
        return;
    }
    // Cuts at UTF-8 character starts: bytes of the form 10xxxxxx stay with the byte before them,
    // so an "é" of two bytes is one line.
    for (size_t i = 0; i < typed.size();) {
        size_t length = 1;
        while (i + length < typed.size() && (static_cast<unsigned char>(typed[i + length]) & 0xC0) == 0x80) {
            ++length;
        }
        const std::string character = typed.substr(i, length);
        if (character != "\r" && character != "\n") {
            line("text " + character);
        }
        i += length;
    }
}

bool InputRecorder::finish() {
    if (!_out.is_open()) {
        return false;
    }
    line({});
    _out.close();
    return !_out.fail();
}

void InputRecorder::touch(const char* command, int finger, engine::Vec2 at) {
    line(std::string(command) + ' ' + number(at.x) + ' ' + number(at.y) + ' ' + std::to_string(finger));
}

// Every line first writes the frames stepped since the one before; an empty text writes only those.
void InputRecorder::line(const std::string& text) {
    if (!_out.is_open()) {
        return;
    }
    // The parser refuses a wait above kMaxWaitFrames, so 500000 frames become waits of 216000,
    // 216000 and 68000.
    while (_pendingFrames > 0) {
        const int frames = std::min(_pendingFrames, kMaxWaitFrames);
        _out << "wait " << frames << '\n';
        _pendingFrames -= frames;
    }
    if (!text.empty()) {
        _out << text << '\n';
    }
    _out.flush();
}
