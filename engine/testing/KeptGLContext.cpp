#include "engine/testing/KeptGLContext.h"

#include "engine/render/GLContext.h"
#include "engine/render/GLFunctions.h"

#include <cstdlib>
#include <map>
#include <utility>

namespace engine::testing {

namespace {

std::map<std::pair<int, int>, GLContext*>& contexts() {
    // Never destroyed, so the kept contexts stay reachable to the leak checker at exit.
    static auto* kept = new std::map<std::pair<int, int>, GLContext*>();
    return *kept;
}

std::string& lastError() {
    static std::string error;
    return error;
}

} // namespace

GLContext* KeptGLContext::use(int width, int height) {
    const auto [it, first] = contexts().try_emplace({width, height}, nullptr);
    GLContext*& context = it->second;
    if (first) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        GLContextOptions options;
        options.width = width;
        options.height = height;
        options.headless = true;
        // A new context is current once made; one that cannot be made is not tried again.
        context = GLContext::create(options, &lastError()).release();
    } else if (context) {
        context->makeCurrent();
        gl::setCurrent(&context->functions());
    }
    return context;
}

void KeptGLContext::release() {
    gl::setCurrent(nullptr);
}

const std::string& KeptGLContext::error() {
    return lastError();
}

} // namespace engine::testing
