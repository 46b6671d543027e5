#pragma once

// Runs the program without a display at a fixed 1/60 s step.
struct HeadlessOptions {
    int frames = 120;
};

int runHeadless(const HeadlessOptions& options);
