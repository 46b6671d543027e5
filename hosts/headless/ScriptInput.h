#pragma once

#include "headless/InputScript.h"

#include <functional>

namespace engine {
class Application;
class TouchInput;
} // namespace engine

// Plays one script command as a device would: touches through the touch input, keys to the Director's
// dispatcher, typed text, the application's lifecycle hooks. A wait, and each frame of a drag, is stepped by
// `step(frames)`. Shots and quit are not input: those return false and are the caller's to handle.
bool sendScriptInput(const ScriptCommand& command, engine::TouchInput& touches, engine::Application& app,
                     const std::function<void(int)>& step);
