#include "headless/HeadlessHost.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/TouchInput.h"
#include "engine/io/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLFunctions.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "headless/InputRecorder.h"
#include "headless/InputScript.h"
#include "headless/MemoryReport.h"
#include "headless/ScriptInput.h"
#include "headless/StopSignals.h"
#include "headless/TerminalText.h"
#include "sample/HostServices.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

namespace {

using namespace engine;

constexpr float kFrameSeconds = 1.0f / 60.0f;
// How long the frames wait for a request's answer before going on without it (a server that hangs).
constexpr std::chrono::milliseconds kNetworkAnswerBudget{2000};

// Taken while the program's statics start, before main: the start of the process as near as the program sees it.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

// Plays an input script against the running Director, one frame at a time.
class ScriptRunner {
public:
    // With a drawing renderer, frames are stepped on the director's renderer and each shot draws one more
    // frame with the drawing one.
    ScriptRunner(Application& app, Director& director, GLContext* context, Renderer* drawing = nullptr,
                 InputRecorder* recorder = nullptr)
        : _app(app), _director(director), _context(context), _drawing(drawing), _recorder(recorder) {}

    // Says when the first frame has been drawn, timed from the start of the process.
    void reportFirstFrame() { _reportFirstFrame = true; }

    // Returns the exit code: 0 when the script ran to its end or quit.
    int run(const std::vector<ScriptCommand>& commands) {
        for (const ScriptCommand& c : commands) {
            if (_director.isEnded() || StopSignals::requested()) {
                break;
            }
            if (sendScriptInput(
                    c, _touches, _app, [this](int n) { frames(n); }, _recorder)) {
                continue;
            }
            if (c.kind == ScriptCommand::Kind::Quit) {
                return 0;
            }
            if (!shot(c)) {
                return 1;
            }
        }
        return 0;
    }

    void frames(int n) {
        for (int i = 0; i < n && !_director.isEnded() && !StopSignals::requested(); ++i) {
            _director.mainLoop(kFrameSeconds);
            // A request sent in this frame is answered before the next, so a scripted run sees the clock's
            // answer on the same frame on a loaded machine as on an idle one.
            if (HttpClient* http = HttpClient::existingInstance()) {
                http->waitForAnswers(kNetworkAnswerBudget);
            }
            ++_framesRun;
            if (_reportFirstFrame) {
                firstFrameDrawn();
            }
            if (_recorder) {
                _recorder->frame();
            }
        }
    }
    int framesRun() const { return _framesRun; }

private:
    void firstFrameDrawn() {
        _reportFirstFrame = false;
        // With a drawing renderer of their own (shots only), frames are stepped on the null renderer.
        const bool drawn = _context && !_drawing;
        if (drawn && gl::current()) {
            // The driver may still be rasterising: the frame is drawn when it is finished.
            gl::current()->Finish();
        }
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - kProcessStart;
        std::printf("koboru: first frame %s after %.1f ms\n", drawn ? "drawn" : "stepped undrawn", elapsed.count());
        std::fflush(stdout);
    }

    // The last frame drawn, as a 1280 x 720 PNG.
    bool shot(const ScriptCommand& c) {
        if (!_context) {
            std::fprintf(stderr, "koboru: line %d: shot needs a GL context, and this run has none\n", c.line);
            return false;
        }
        // The frame a shot steps first is the shot's own: a replay's shot steps it again.
        InputRecorder* recorder = std::exchange(_recorder, nullptr);
        if (recorder) {
            recorder->shot(c.argument);
        }
        if (_drawing) {
            Renderer* stepping = _director.getRenderer();
            _director.setRenderer(_drawing);
            frames(1);
            _director.setRenderer(stepping);
        } else if (_framesRun == 0) {
            frames(1);
        }
        _recorder = recorder;
        RefPtr<Image> image(Image::create());
        const std::filesystem::path path(c.argument);
        std::error_code ec;
        if (path.has_parent_path()) {
            std::filesystem::create_directories(path.parent_path(), ec);
        }
        if (!_context->readPixels(*image) || !image->saveToFile(c.argument)) {
            std::fprintf(stderr, "koboru: line %d: cannot write %s\n", c.line, c.argument.c_str());
            return false;
        }
        std::printf("koboru: wrote %s\n", c.argument.c_str());
        return true;
    }

    Application& _app;
    Director& _director;
    GLContext* _context;
    Renderer* _drawing;
    InputRecorder* _recorder;
    TouchInput _touches;
    int _framesRun = 0;
    bool _reportFirstFrame = false;
};

// The whole script, or false with the reason (a folder opens as a stream and reads as nothing).
bool readScript(const std::string& path, std::string& out, std::string& reason) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        reason = "is a folder, not a script";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = "cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        reason = "cannot be read to its end";
        return false;
    }
    out = text.str();
    return true;
}

} // namespace

// The headless host: no window, the device language from the environment.
class HeadlessHostInfo : public engine::Host {
public:
    const char* getName() const override { return "headless"; }
};

int runHeadless(engine::Application& app, const HeadlessOptions& options) {
    std::vector<ScriptCommand> commands;
    if (!options.scriptPath.empty()) {
        const std::string shownPath = escapeForTerminal(options.scriptPath);
        std::string text, reason;
        if (!readScript(options.scriptPath, text, reason)) {
            std::fprintf(stderr, "koboru: script %s %s\n", shownPath.c_str(), reason.c_str());
            return 2;
        }
        ParsedScript parsed = parseInputScript(text);
        if (parsed.error) {
            // The message quotes the line, which may be any bytes.
            std::fprintf(stderr, "koboru: %s:%d: %s\n", shownPath.c_str(), parsed.error->line,
                         escapeForTerminal(parsed.error->message).c_str());
            return 2;
        }
        commands = std::move(parsed.commands);
    }

    InputRecorder recorder;
    if (!options.recordPath.empty()) {
        std::string reason;
        if (!recorder.open(options.recordPath, reason)) {
            std::fprintf(stderr, "koboru: record %s %s\n", escapeForTerminal(options.recordPath).c_str(),
                         reason.c_str());
            return 2;
        }
        recorder.comment(options.recordComment);
    }

    FileUtils& files = FileUtils::getInstance();
    useAssets(options.assetsDir);
    if (!options.dataDir.empty()) {
        files.setWritablePath(options.dataDir);
    }

    // Before SDL starts: its signal handlers would swallow SIGINT and SIGTERM.
    const StopSignals stopSignals;
    // A headless run plays to no one, so it needs no sound device: SDL's dummy driver consumes the sound
    // unless SDL_AUDIODRIVER asks for a real one (the variable outranks this hint).
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");

    HeadlessHostInfo host;
    app.setHost(&host);
    app.initGLContextAttrs();

    // Real frames where an offscreen GL context can be made (screenshots need one), the null renderer otherwise.
    GLContextOptions glOptions;
    glOptions.headless = true;
    std::string error;
    std::unique_ptr<GLContext> context = GLContext::create(glOptions, &error);
    std::unique_ptr<GLRenderer> glRenderer;
    if (context) {
        glRenderer = std::make_unique<GLRenderer>();
        if (!glRenderer->init(&error)) {
            glRenderer.reset();
            context.reset();
        }
    }
    if (!context) {
        std::fprintf(stderr, "koboru: no GL context (%s); drawing nothing\n", error.c_str());
    }
    NullRenderer nullRenderer;
    Director& director = Director::getInstance();
    installHostServiceViews();
    director.setRenderer(glRenderer ? static_cast<Renderer*>(glRenderer.get()) : &nullRenderer);
    const Size frame = context ? context->getDrawableSize() : Size{1280.0f, 720.0f};
    director.setFrameSize(frame);
    if (!app.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "koboru: the application did not start\n");
        Director::destroyInstance();
        app.setHost(nullptr);
        return 1;
    }
    if (glRenderer) {
        glRenderer->applyScreenMapping(director, frame);
    }

    Renderer* drawing = nullptr;
    if (options.drawOnlyShots && glRenderer) {
        director.setRenderer(&nullRenderer);
        // Snapshots taken between shots (outlined furniture, the room photo) are pictures a later shot shows.
        director.setRenderTextureRenderer(glRenderer.get());
        drawing = glRenderer.get();
    }
    ScriptRunner runner(app, director, context.get(), drawing, recorder.isOpen() ? &recorder : nullptr);
    if (options.startupReport) {
        runner.reportFirstFrame();
    }
    int exitCode = 0;
    if (options.scriptPath.empty()) {
        runner.frames(options.frames);
    } else {
        exitCode = runner.run(commands);
    }
    std::printf("koboru: ran %d frames\n", runner.framesRun());
    if (options.memoryReport) {
        printMemoryReport(stdout);
    }
    std::fflush(stdout);
    if (recorder.isOpen() && !recorder.finish()) {
        std::fprintf(stderr, "koboru: the record could not be written to its end\n");
        exitCode = exitCode == 0 ? 1 : exitCode;
    }
    if (StopSignals::requested()) {
        std::fprintf(stderr, "koboru: stopped by %s\n", StopSignals::name(StopSignals::received()));
        exitCode = StopSignals::exitCode();
    }
    HttpClient::destroyInstance();
    Director::destroyInstance();
    AudioEngine::destroyInstance();
    app.setHost(nullptr);
    return exitCode;
}
