#pragma once

#include <string>

namespace engine {
class Application;
}

// Runs the application in a resizable 1280 x 720 window until it is closed, SIGINT or SIGTERM asks it to stop
// (exit code 128 + the signal) or it has run the frames asked for. Returns the exit code; 3 when no window
// could be made (the caller may then run headless).
constexpr int kNoWindow = 3;
struct DesktopOptions {
    std::string assetsDir;
    std::string dataDir;
    int frames = -1; // negative: until closed
    // When set, what the player does is written there as an input script, and each frame advances the game by
    // the headless host's fixed 1/60 s step, so the script replays the run headless frame for frame.
    std::string recordPath;
    std::string recordComment; // the script's first line, a comment
};
int runDesktop(engine::Application& app, const DesktopOptions& options);
