#pragma once

#include <string>

namespace engine {
class GLContext;
}

namespace engine::testing {

// Offscreen GL contexts for pixel tests, one per size, made on first use and kept for the process (Mesa's EGL
// driver leaks on tear-down, so a suite never destroys its context).
class KeptGLContext {
public:
    // The context of that size made current (made first if needed); nullptr when none can be made here, the reason
    // then in error().
    static GLContext* use(int width, int height);
    // Leaves no context current, so later tests run without one.
    static void release();
    static const std::string& error();
};

} // namespace engine::testing
