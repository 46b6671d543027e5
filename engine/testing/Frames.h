#pragma once

namespace engine {
class NullRenderer;
}

namespace engine::testing {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// Installs a null renderer on the Director (once) and returns it, so frames visit the whole tree.
NullRenderer& useNullRenderer();

// Runs whole frames of the Director at the fixed headless step.
void advanceFrames(int frames);
// Runs as many fixed-step frames as cover the given time (rounded to the nearest frame).
void advanceSeconds(float seconds);

} // namespace engine::testing
