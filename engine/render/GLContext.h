#pragma once

#include "engine/base/Size.h"
#include "engine/render/GLFunctions.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class Image;

// What kind of window the context draws into.
struct GLContextOptions {
    int width = 1280;      // pixels
    int height = 720;      // pixels
    bool headless = false; // SDL's "offscreen" video driver (EGL, no display needed) and a hidden window
    bool resizable = false;
    std::string title = "Koboru";
};

// An SDL window with an OpenGL 2.1 context (8-bit RGBA, 24-bit depth, 8-bit stencil, no multisampling) made
// current, and the GL function table loaded from it and installed as gl::current(). One at a time per process.
// Headless, the window is an offscreen surface whose pixels readPixels() returns for screenshots.
class GLContext {
public:
    // Null, with the reason in error, when SDL or the GL context cannot be set up.
    static std::unique_ptr<GLContext> create(const GLContextOptions& options, std::string* error = nullptr);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    SDL_Window* getWindow() const { return _window; }
    const gl::Functions& functions() const { return _functions; }
    // The SDL video driver in use ("x11", "wayland", "offscreen"...) and the GL strings of the context.
    const std::string& getVideoDriver() const { return _videoDriver; }
    const std::string& getRendererName() const { return _rendererName; }
    const std::string& getVersion() const { return _version; }

    // The drawable's size in pixels (can differ from the window size on high-density displays).
    Size getDrawableSize() const;
    void makeCurrent();
    void swapBuffers();

    // The default framebuffer, top row first; call before swapBuffers (the back buffer is undefined after).
    // With opaque the alpha channel is set to 255, as a screenshot is.
    bool readPixels(Image& out, bool opaque = true) const;

private:
    GLContext() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _videoInitialised = false;
    gl::Functions _functions;
    std::string _videoDriver;
    std::string _rendererName;
    std::string _version;
};

} // namespace engine
