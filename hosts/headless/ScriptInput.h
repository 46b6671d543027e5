#pragma once

#include "headless/InputScript.h"

#include <functional>

namespace engine {
class Application;
class TouchInput;
} // namespace engine
class InputRecorder;

// Plays one script command as a device would: touches through the touch input, keys to the Director's
// dispatcher, typed text, the application's lifecycle hooks. A wait, and each frame of a drag, is stepped by
// `step(frames)`. Shots and quit are not input: those return false and are the caller's to handle.
// While text is being edited, a backspace or enter key down edits it as the window's keys do. A recorder, when
// given, is told each touch, key, text and lifecycle call as it is sent (the caller records the frames).
bool sendScriptInput(const ScriptCommand& command, engine::TouchInput& touches, engine::Application& app,
                     const std::function<void(int)>& step, InputRecorder* recorder = nullptr);

// A key as the window sends it: while text is being edited, backspace deletes and enter finishes the edit;
// every other key, and every key up, goes to the Director's dispatcher.
void sendKey(int keyCode, bool pressed);
