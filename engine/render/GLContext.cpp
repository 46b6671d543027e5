/*
 * Brings up SDL video, a window, a GL context and the function table in that order, and publishes
 * the table last. Each stage reached is recorded in the object being built, so an early return
 * from create() lets the destructor undo just those stages. gl::current() points into the live
 * object, so the destructor withdraws it before anything is torn down.
 */
#include "engine/render/GLContext.h"

#include "engine/render/Image.h"

#include <SDL.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <vector>

namespace engine {

namespace {

void* loadProc(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

void setAttributes(bool withDepthStencil) {
    // SDL keeps these attributes globally and reads them when the window and context are created,
    // so they are reset and set before each attempt.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, withDepthStencil ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, withDepthStencil ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// Mesa's EGL and DRI driver modules are unloaded when the context goes, taking with them the pointers to
// allocations they never free; LeakSanitizer then reports those from an unknown module. Keeping the modules
// mapped until the process ends leaves that memory reachable (and costs nothing: one context per process).
void keepDriverModulesLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name &&
                (std::strstr(name, "_dri.so") || std::strstr(name, "libEGL_mesa") || std::strstr(name, "libgallium"))) {
                // RTLD_NOLOAD finds only a module that is already mapped, and RTLD_NODELETE pins
                // it. This has to run while the context still holds the drivers.
                dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            }
            // Zero continues the walk; any other value would stop it at this module.
            return 0;
        },
        nullptr);
}

std::string text(const gl::Functions& gl, gl::GLenum name) {
    // GetString can return null, from which a std::string must not be built.
    const auto* value = reinterpret_cast<const char*>(gl.GetString(name));
    return value ? value : "";
}

} // namespace

std::unique_ptr<GLContext> GLContext::create(const GLContextOptions& options, std::string* error) {
    auto fail = [error](const std::string& reason) {
        if (error) {
            *error = reason;
        }
        return std::unique_ptr<GLContext>();
    };
    if (gl::current()) {
        return fail("a GL context already exists in this process");
    }
    std::unique_ptr<GLContext> context(new GLContext());
    if (options.headless) {
        // Override priority is needed because an SDL_VIDEODRIVER environment variable would win
        // over a hint of normal priority.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    // The result is kept so that the hint is reset on failure as well, before the early return.
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (options.headless) {
        // Only this start is headless; a later window follows SDL_VIDEODRIVER again.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (!started) {
        return fail(std::string("SDL video could not start: ") + SDL_GetError());
    }
    context->_videoInitialised = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    context->_videoDriver = driver ? driver : "";

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    // The second try asks for no depth or stencil, for drivers that cannot give both. The window
    // is rebuilt each time because its pixel format is chosen when it is created.
    for (bool depthStencil : {true, false}) {
        setAttributes(depthStencil);
        context->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                            options.width, options.height, flags);
        if (!context->_window) {
            continue;
        }
        context->_context = SDL_GL_CreateContext(context->_window);
        if (context->_context) {
            break;
        }
        SDL_DestroyWindow(context->_window);
        // Cleared so that the destructor does not destroy the same window again when both tries
        // fail.
        context->_window = nullptr;
    }
    if (!context->_context) {
        // The SDL error is copied into the message before the destructor's clean-up calls can
        // replace it.
        return fail("no OpenGL 2.1 context on video driver \"" + context->_videoDriver + "\": " + SDL_GetError());
    }
    keepDriverModulesLoaded();
    std::string missing;
    if (!context->_functions.load(&loadProc, missing)) {
        return fail("the GL context lacks " + missing);
    }
    context->_rendererName = text(context->_functions, gl::RENDERER);
    context->_version = text(context->_functions, gl::VERSION);
    SDL_GL_SetSwapInterval(options.headless ? 0 : 1);
    // Published only after all entry points loaded, so a failed create() leaves gl::current()
    // null. The address stays valid because the object lives on the heap and cannot be copied.
    gl::setCurrent(&context->_functions);
    return context;
}

GLContext::~GLContext() {
    // An object from a failed create() never installed its table, so it must not count as a change
    // of context.
    if (gl::current() == &_functions) {
        gl::setCurrent(nullptr);
    }
    // Teardown runs in reverse order: the context before its window, the window before the video
    // subsystem.
    if (_context) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    }
    if (_window) {
        SDL_DestroyWindow(_window);
    }
    if (_videoInitialised) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

Size GLContext::getDrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return Size{static_cast<float>(w), static_cast<float>(h)};
}

void GLContext::makeCurrent() {
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
}

void GLContext::swapBuffers() {
    SDL_GL_SwapWindow(_window);
}

bool GLContext::readPixels(Image& out, bool opaque) const {
    const Size size = getDrawableSize();
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    if (w <= 0 || h <= 0) {
        return false;
    }
    const gl::Functions& g = _functions;
    // The default framebuffer stays bound afterwards, so a caller drawing into another target must
    // bind that again.
    g.BindFramebuffer(gl::FRAMEBUFFER, 0);
    g.Finish();
    // Rows must be packed tightly to fit the buffer below: an alignment of 8 would stretch a
    // 3-pixel row from 12 to 16 bytes and overrun it.
    g.PixelStorei(gl::PACK_ALIGNMENT, 1);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    g.ReadPixels(0, 0, w, h, gl::RGBA, gl::UNSIGNED_BYTE, pixels.data());
    if (g.GetError() != gl::NO_ERROR) {
        return false;
    }
    if (opaque) {
        // Alpha is the fourth byte of each pixel, at indices 3, 7, 11 and so on.
        for (size_t i = 3; i < pixels.size(); i += 4) {
            pixels[i] = 255;
        }
    }
    if (!out.initWithRawData(pixels.data(), w, h, !opaque)) {
        return false;
    }
    // GL returns the bottom row first, while the image is promised top row first.
    out.flipVertically();
    return true;
}

} // namespace engine
