#pragma once

#include "engine/base/Vec2.h"

#include <fstream>
#include <string>

// Writes what the player does as an input script (see InputScript.h): touches with their fingers, keys, typed
// text, the lifecycle and, between them, the frames stepped as waits. Coordinates are written in their shortest
// exact form, so a replay sends the very same design units. A text that opens with a space or holds a line break
// cannot be written as one text line: it is split into single characters, a line break being left out (no host
// sends one as text).
class InputRecorder {
public:
    // False, with the reason, when the file cannot be written.
    bool open(const std::string& path, std::string& reason);
    bool isOpen() const { return _out.is_open(); }
    // A comment line at the top (what the run was started with).
    void comment(const std::string& text);

    // One frame was stepped after the input recorded so far.
    void frame() { ++_pendingFrames; }
    void down(int finger, engine::Vec2 at) { touch("down", finger, at); }
    void move(int finger, engine::Vec2 at) { touch("move", finger, at); }
    void up(int finger, engine::Vec2 at) { touch("up", finger, at); }
    void key(int keyCode, bool pressed);
    void text(const std::string& typed);
    void background() { line("background"); }
    void foreground() { line("foreground"); }
    void shot(const std::string& file) { line("shot " + file); }
    // Writes the frames stepped since the last input and closes the file; false when it could not be written.
    bool finish();

private:
    void touch(const char* command, int finger, engine::Vec2 at);
    void line(const std::string& text);

    std::ofstream _out;
    int _pendingFrames = 0;
};
