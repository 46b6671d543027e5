/*
 * Runs an application in an SDL window: it makes the GL context, opens the optional input record,
 * starts the renderer and the application, then loops over events, Director step and buffer swap.
 * The pieces are nested by lifetime: the context outlives the renderer, which outlives the loop
 * and the Director that points at it. With a recorder the game advances by fixed steps, otherwise
 * by measured time.
 */
#include "desktop/DesktopHost.h"

#include "desktop/DesktopInput.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Director.h"
#include "headless/InputRecorder.h"
#include "headless/StopSignals.h"
#include "headless/TerminalText.h"
#include "sample/HostServices.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using namespace engine;

// A frame longer than this (a debugger stop, a dragged window) is taken as this long.
constexpr float kMaxFrameSeconds = 0.1f;
// The headless host's step: a recorded run advances by it whatever the frame took.
constexpr float kFixedFrameSeconds = 1.0f / 60.0f;

class DesktopHostInfo : public Host {
public:
    const char* getName() const override { return "desktop"; }
    // SDL_OpenURL returns 0 on success and a negative value on failure.
    bool openURL(const std::string& url) override { return SDL_OpenURL(url.c_str()) == 0; }
};

class DesktopLoop {
public:
    // The mapping callback holds the renderer by reference and reaches the Director through this
    // loop, so the renderer must outlive the loop.
    DesktopLoop(Application& app, GLContext& context, GLRenderer& renderer, InputRecorder* recorder)
        : _context(context), _director(Director::getInstance()), _recorder(recorder),
          _input(app, context.getWindow(), recorder,
                 [&renderer, this](const Size& drawable) { renderer.applyScreenMapping(_director, drawable); }) {}

    // Frames the loop ran.
    int run(int maxFrames) {
        Uint64 last = SDL_GetPerformanceCounter();
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        int framesRun = 0;
        // Checked only between frames: a quit event polled below still lets its frame finish. A
        // maxFrames of 0 runs nothing, a negative one sets no limit.
        while (!_input.quitRequested() && !_director.isEnded() && !StopSignals::requested() &&
               (maxFrames < 0 || framesRun < maxFrames)) {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
                _input.handle(event);
            }
            const Uint64 now = SDL_GetPerformanceCounter();
            // Time runs from one frame's start to the next, so it includes the sleep below. A gap
            // of 0.25 s is passed on as 0.1 s; with a recorder it would be 1/60 s.
            const float dt = _recorder ? kFixedFrameSeconds
                                       : std::min(static_cast<float>((now - last) / frequency), kMaxFrameSeconds);
            last = now;
            _director.mainLoop(dt);
            _context.swapBuffers();
            ++framesRun;
            // Marked after the step, so the inputs polled above are recorded ahead of the frame
            // that consumed them.
            if (_recorder) {
                _recorder->frame();
            }
            // Sleeps off what is left of the animation interval. With an interval of 1/60 s and 5
            // ms spent, about 11.67 ms remain and the cast truncates the delay to 11 ms; a
            // remainder of 1 ms or less is not slept.
            const double spent = (SDL_GetPerformanceCounter() - now) / frequency;
            const double wait = _director.getAnimationInterval() - spent;
            if (wait > 0.001) {
                SDL_Delay(static_cast<Uint32>(wait * 1000.0));
            }
        }
        return framesRun;
    }

private:
    GLContext& _context;
    Director& _director;
    InputRecorder* _recorder;
    // Declared last, so the Director reference its callback uses is set before it and it is
    // destroyed first.
    DesktopInput _input;
};

} // namespace

// Besides the codes for a missing window and a signal, returns 2 when the record cannot be opened
// and 1 when the renderer or application does not start or the record cannot be finished.
int runDesktop(Application& app, const DesktopOptions& desktopOptions) {
    useAssets(desktopOptions.assetsDir);
    if (!desktopOptions.dataDir.empty()) {
        FileUtils::getInstance().setWritablePath(desktopOptions.dataDir);
    }
    // Before SDL starts: its signal handlers would turn SIGINT and SIGTERM into a quit event; ours serve a
    // window and a window the offscreen driver hides alike.
    const StopSignals stopSignals;
    DesktopHostInfo host;
    // The host is a local object, so each return below first sets the application's host back to
    // null.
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

    // Stays closed when no path is given; isOpen() later decides whether the loop gets a recorder
    // and thus fixed steps.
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
        // Lives in an inner block so that it is destroyed before the GL context declared outside.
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
            // Controllers are a convenience: without the subsystem the keys and the mouse still play.
            const bool controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
            if (!controllers) {
                std::fprintf(stderr, "koboru: no game controllers: %s\n", SDL_GetError());
            }
            // Lets SDL deliver the SDL_TEXTINPUT events that DesktopInput passes on as typed text.
            SDL_StartTextInput();
            // The loop is a temporary that dies at the end of this statement, so its controllers
            // are closed before the subsystem quits below.
            const int framesRun = DesktopLoop(app, *context, renderer, recorder.isOpen() ? &recorder : nullptr)
                                      .run(desktopOptions.frames);
            if (controllers) {
                SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
            }
            std::printf("koboru: ran %d frames\n", framesRun);
            std::fflush(stdout);
            if (recorder.isOpen() && !recorder.finish()) {
                std::fprintf(stderr, "koboru: the record could not be written to its end\n");
                exitCode = 1;
            }
            // Tested last, so a signal's exit code replaces the 1 of a failed record; SIGINT (2)
            // gives 130.
            if (StopSignals::requested()) {
                std::fprintf(stderr, "koboru: stopped by %s\n", StopSignals::name(StopSignals::received()));
                exitCode = StopSignals::exitCode();
            }
        }
        // Destroyed inside the block, while the renderer the Director was given and the GL context
        // still exist.
        HttpClient::destroyInstance();
        Director::destroyInstance();
        AudioEngine::destroyInstance();
    }
    app.setHost(nullptr);
    return exitCode;
}
