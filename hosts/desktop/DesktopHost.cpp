#include "desktop/DesktopHost.h"

#include "desktop/SdlKeys.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TextInput.h"
#include "engine/events/TouchInput.h"
#include "engine/io/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Director.h"
#include "headless/InputRecorder.h"
#include "headless/ScriptInput.h"
#include "headless/StopSignals.h"
#include "headless/TerminalText.h"
#include "sample/HostServices.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using namespace engine;

constexpr int64_t kMousePointer = 0;
// A frame longer than this (a debugger stop, a dragged window) is taken as this long.
constexpr float kMaxFrameSeconds = 0.1f;
// The headless host's step: a recorded run advances by it whatever the frame took.
constexpr float kFixedFrameSeconds = 1.0f / 60.0f;

class DesktopHostInfo : public Host {
public:
    const char* getName() const override { return "desktop"; }
    bool openURL(const std::string& url) override { return SDL_OpenURL(url.c_str()) == 0; }
};

class DesktopLoop {
public:
    DesktopLoop(Application& app, GLContext& context, GLRenderer& renderer, InputRecorder* recorder)
        : _app(app), _context(context), _renderer(renderer), _director(Director::getInstance()), _recorder(recorder) {}

    // Frames the loop ran.
    int run(int maxFrames) {
        Uint64 last = SDL_GetPerformanceCounter();
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        int framesRun = 0;
        while (!_quit && !_director.isEnded() && !StopSignals::requested() &&
               (maxFrames < 0 || framesRun < maxFrames)) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                handle(event);
            }
            const Uint64 now = SDL_GetPerformanceCounter();
            const float dt = _recorder ? kFixedFrameSeconds
                                       : std::min(static_cast<float>((now - last) / frequency), kMaxFrameSeconds);
            last = now;
            _director.mainLoop(dt);
            _context.swapBuffers();
            ++framesRun;
            if (_recorder) {
                _recorder->frame();
            }
            const double spent = (SDL_GetPerformanceCounter() - now) / frequency;
            const double wait = _director.getAnimationInterval() - spent;
            if (wait > 0.001) {
                SDL_Delay(static_cast<Uint32>(wait * 1000.0));
            }
        }
        return framesRun;
    }

private:
    // Window coordinates (points, top-left origin) to design units.
    Vec2 toDesign(int x, int y) const {
        int windowW = 1, windowH = 1;
        SDL_GetWindowSize(_context.getWindow(), &windowW, &windowH);
        const Size drawable = _context.getDrawableSize();
        const float sx = drawable.width / static_cast<float>(std::max(windowW, 1));
        const float sy = drawable.height / static_cast<float>(std::max(windowH, 1));
        return _director.convertToGL(Vec2{x * sx, y * sy});
    }

    void resized() {
        const Size drawable = _context.getDrawableSize();
        _director.setFrameSize(drawable);
        _renderer.applyScreenMapping(_director, drawable);
    }

    // Sent as a script's key line is, so the recorded line replays it.
    void key(SDL_Keycode sdlKey, bool pressed) {
        const auto code = keyCodeFromSdl(sdlKey);
        if (code == EventKeyboard::KeyCode::KEY_NONE) {
            return;
        }
        if (_recorder) {
            _recorder->key(static_cast<int>(code), pressed);
        }
        sendKey(static_cast<int>(code), pressed);
    }

    void pointer(int kind, Vec2 at) {
        if (kind == SDL_MOUSEBUTTONDOWN) {
            if (_recorder) {
                _recorder->down(static_cast<int>(kMousePointer), at);
            }
            _touches.pointerDown(kMousePointer, at);
        } else if (kind == SDL_MOUSEMOTION) {
            if (_recorder) {
                _recorder->move(static_cast<int>(kMousePointer), at);
            }
            _touches.pointerMove(kMousePointer, at);
        } else {
            if (_recorder) {
                _recorder->up(static_cast<int>(kMousePointer), at);
            }
            _touches.pointerUp(kMousePointer, at);
        }
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                resized();
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !_background) {
                _background = true;
                if (_recorder) {
                    _recorder->background();
                }
                _touches.cancelAll();
                _app.applicationDidEnterBackground();
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && _background) {
                _background = false;
                if (_recorder) {
                    _recorder->foreground();
                }
                _app.applicationWillEnterForeground();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                pointer(SDL_MOUSEBUTTONDOWN, toDesign(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.state & SDL_BUTTON_LMASK) {
                pointer(SDL_MOUSEMOTION, toDesign(e.motion.x, e.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                pointer(SDL_MOUSEBUTTONUP, toDesign(e.button.x, e.button.y));
            }
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat) {
                key(e.key.keysym.sym, true);
            } else if (TextInput::isActive() && e.key.keysym.sym == SDLK_BACKSPACE) {
                key(SDLK_BACKSPACE, true); // a held backspace keeps deleting
            }
            break;
        case SDL_KEYUP:
            key(e.key.keysym.sym, false);
            break;
        case SDL_TEXTINPUT:
            if (_recorder) {
                _recorder->text(e.text.text);
            }
            TextInput::insertText(e.text.text);
            break;
        default:
            break;
        }
    }

    Application& _app;
    GLContext& _context;
    GLRenderer& _renderer;
    Director& _director;
    InputRecorder* _recorder;
    TouchInput _touches;
    bool _quit = false;
    bool _background = false;
};

} // namespace

int runDesktop(Application& app, const DesktopOptions& desktopOptions) {
    useAssets(desktopOptions.assetsDir);
    if (!desktopOptions.dataDir.empty()) {
        FileUtils::getInstance().setWritablePath(desktopOptions.dataDir);
    }
    // Before SDL starts: its signal handlers would turn SIGINT and SIGTERM into a quit event; ours serve a
    // window and a window the offscreen driver hides alike.
    const StopSignals stopSignals;
    DesktopHostInfo host;
    app.setHost(&host);
    app.initGLContextAttrs();

    GLContextOptions options;
    options.width = 1280;
    options.height = 720;
    options.resizable = true;
    options.title = "Koboru";
    std::string error;
    std::unique_ptr<GLContext> context = GLContext::create(options, &error);
    if (!context) {
        std::fprintf(stderr, "koboru: no window: %s\n", error.c_str());
        app.setHost(nullptr);
        return kNoWindow;
    }
    std::printf("koboru: video driver %s, %s\n", context->getVideoDriver().c_str(), context->getRendererName().c_str());
    std::fflush(stdout);
    if (context->getVideoDriver() == "offscreen") {
        std::fprintf(stderr, "koboru: SDL gave the offscreen driver: the window will not be seen\n");
    }

    InputRecorder recorder;
    if (!desktopOptions.recordPath.empty()) {
        std::string reason;
        if (!recorder.open(desktopOptions.recordPath, reason)) {
            std::fprintf(stderr, "koboru: record %s %s\n", escapeForTerminal(desktopOptions.recordPath).c_str(),
                         reason.c_str());
            app.setHost(nullptr);
            return 2;
        }
        recorder.comment(desktopOptions.recordComment);
    }

    int exitCode = 0;
    {
        GLRenderer renderer;
        if (!renderer.init(&error)) {
            std::fprintf(stderr, "koboru: the GL renderer did not start: %s\n", error.c_str());
            app.setHost(nullptr);
            return 1;
        }
        Director& director = Director::getInstance();
        director.setRenderer(&renderer);
        installHostServiceViews();
        const Size drawable = context->getDrawableSize();
        director.setFrameSize(drawable);
        if (!app.applicationDidFinishLaunching()) {
            std::fprintf(stderr, "koboru: the application did not start\n");
            exitCode = 1;
        } else {
            renderer.applyScreenMapping(director, drawable);
            SDL_StartTextInput();
            const int framesRun = DesktopLoop(app, *context, renderer, recorder.isOpen() ? &recorder : nullptr)
                                      .run(desktopOptions.frames);
            std::printf("koboru: ran %d frames\n", framesRun);
            std::fflush(stdout);
            if (recorder.isOpen() && !recorder.finish()) {
                std::fprintf(stderr, "koboru: the record could not be written to its end\n");
                exitCode = 1;
            }
            if (StopSignals::requested()) {
                std::fprintf(stderr, "koboru: stopped by %s\n", StopSignals::name(StopSignals::received()));
                exitCode = StopSignals::exitCode();
            }
        }
        HttpClient::destroyInstance();
        Director::destroyInstance();
        AudioEngine::destroyInstance();
    }
    app.setHost(nullptr);
    return exitCode;
}
