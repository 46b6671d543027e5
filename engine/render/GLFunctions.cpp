/*
 * Looks up GL entry points by name and keeps the process-wide pointer to the table in use, with a
 * counter that tells one installation from the next.
 */
#include "engine/render/GLFunctions.h"

#include <cstring>

namespace engine::gl {

namespace {

// Not owned; whoever installs a table clears it before the table dies.
const Functions* gCurrent = nullptr;
uint64_t gGeneration = 0;

template <typename Fn> bool resolve(Fn& slot, void* (*loader)(const char*), const char* name) {
    void* address = loader(name);
    // For example, glBindFramebuffer is tried again as glBindFramebufferEXT.
    if (!address && std::strstr(name, "Framebuffer")) {
        const std::string ext = std::string(name) + "EXT";
        address = loader(ext.c_str());
    }
    slot = reinterpret_cast<Fn>(address);
    return slot != nullptr;
}

} // namespace

bool Functions::load(void* (*loader)(const char* name), std::string& missing) {
    missing.clear();
// Goes on after a failure, but keeps only the first missing name.
#define KOBORU_GL_LOAD(ret, name, ...)                                                                                 \
    if (!resolve(name, loader, "gl" #name) && missing.empty()) {                                                       \
        missing = "gl" #name;                                                                                          \
    }
    KOBORU_GL_FUNCTIONS(KOBORU_GL_LOAD)
#undef KOBORU_GL_LOAD
    return missing.empty();
}

const Functions* current() {
    return gCurrent;
}

void setCurrent(const Functions* functions) {
    gCurrent = functions;
    // Clearing counts as well, so replacing a context moves this by two.
    ++gGeneration;
}

uint64_t generation() {
    return gGeneration;
}

} // namespace engine::gl
