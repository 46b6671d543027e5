#pragma once

#include <string>

// Runs the program without a display at a fixed 1/60 s step: a number of frames, or an input script.
struct HeadlessOptions {
    int frames = 120;
    std::string scriptPath; // when set, the script decides how long the run lasts
    std::string assetsDir;
    std::string dataDir;
    // Steps frames without drawing them; each screenshot draws one more frame first. Long scripted plays run
    // far faster on a software rasteriser, and every screenshot is still a drawn frame.
    bool drawOnlyShots = false;
    // When set, the input sent, the frames and the shots are written there as an input script.
    std::string recordPath;
    std::string recordComment; // the script's first line, a comment
    // Prints the engine's memory counters and the peak resident size when the run ends.
    bool memoryReport = false;
    // Prints the time from process start to the first frame drawn (finished by the GL driver).
    bool startupReport = false;
};

namespace engine {
class Application;
}

int runHeadless(engine::Application& app, const HeadlessOptions& options);
