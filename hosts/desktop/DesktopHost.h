#pragma once

namespace engine {
class Application;
}

// Runs the application in a resizable 1280 x 720 window until it is closed. Returns the exit code; 3 when no
// window could be made (the caller may then run headless).
constexpr int kNoWindow = 3;
int runDesktop(engine::Application& app);
