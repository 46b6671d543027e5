// prairie-4, the heaviest level of the shipped pack (170 columns, the most cells), opened over an empty scene as
// `koboru --headless --level` opens it, and played by its input script at the fixed 1/60 s step. Each frame is
// timed in two parts: the scheduler's update (actions and the level's per-frame step: logic, physics, streaming,
// camera) and the draw (visit, renderer, autorelease pool). Once the level has entered, the Director is paused so
// its mainLoop only draws, and the bench runs the scheduler itself just before it; the one change of order, a
// scene move applied after the update rather than before it, happens only as the level ends. The frame the level
// enters in is not measured, nor any frame that starts with the level gone. Played with the null renderer, and
// with the GL renderer on an offscreen context, finished with glFinish so the rasteriser's work is in the frame
// (skipped where no context can be made). Aims, printed at the end: update median under 0.5 ms and 99th
// percentile under 2 ms; a frame drawn with GL under 4 ms (a phone's frame is 16.7 ms).
//
// --script=FILE plays another script; --assets=DIR reads another pack.
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/events/TouchInput.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/testing/TestEnvironment.h"
#include "headless/InputScript.h"
#include "headless/ScriptInput.h"
#include "preview/LevelApplication.h"
#include "record/TimeStamp.h"
#include "sample/HostServices.h"

#include "data/ItemHelper.h"
#include "data/LanguageHelper.h"
#include "data/LevelSettingHelper.h"
#include "data/PhysicalHelper.h"
#include "data/PlotDialogHelper.h"
#include "data/Util.h"
#include "data/VisitHelper.h"
#include "engine/actions/AnimationCache.h"
#include "level/GameScene.h"
#include "level/KBObject.h"
#include "level/KBObjectContact.h"
#include "level/KBWorld.h"
#include "level/LevelGenerator.h"
#include "level/LevelMapHandler.h"
#include "level/Player.h"
#include "level/SkeletonOperation.h"
#include "record/GameRecord.h"
#include "record/User.h"
#include "services/ADHander.h"
#include "services/FBHandler.h"
#include "services/LogHander.h"
#include "story/QuestManager.h"
#include "story/StoryHelper.h"
#include "story/TalkScene.h"
#include "ui/ScreenLog.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kLevelKey = "prairie-4";
// Coins in the save before the play.
constexpr int kWallet = 1000;
constexpr float kFrameSeconds = 1.0f / 60.0f;
// The headless host's frame, pixels.
constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 720;
// Milliseconds.
constexpr double kUpdateMedianAim = 0.5;
constexpr double kUpdateP99Aim = 2.0;
constexpr double kFrameAim = 4.0;

std::string& scriptPath() {
    static std::string path = KOBORU_SOURCE_DIR "/tests/e2e/play-prairie-4.script";
    return path;
}

std::string& assetsDir() {
    static std::string dir = KOBORU_BUILT_ASSETS_DIR;
    return dir;
}

double millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Percentiles {
    double median = 0.0;
    double p99 = 0.0;
    double max = 0.0;
};

// Nearest rank, milliseconds.
Percentiles percentiles(std::vector<double> samples) {
    Percentiles p;
    if (samples.empty()) {
        return p;
    }
    std::sort(samples.begin(), samples.end());
    auto rank = [&](double q) {
        const auto index = static_cast<size_t>(std::ceil(q * static_cast<double>(samples.size()))) - 1;
        return samples[std::min(index, samples.size() - 1)];
    };
    p.median = rank(0.5);
    p.p99 = rank(0.99);
    p.max = samples.back();
    return p;
}

struct Figures {
    Percentiles update;
    Percentiles frame;
    size_t frames = 0;
    int64_t plays = 0;
};
std::map<std::string, Figures> results;
// Pixels filled per frame over the frame's pixels, averaged over every frame the null renderer drew.
double overdraw = 0.0;
std::vector<std::pair<double, std::string>> largestFills;
constexpr size_t kFillsShown = 8;

// The part of a convex quad inside the design rectangle [0, w] x [0, h], by clipping its outline against each
// edge in turn; the rasteriser fills only that part.
double visibleArea(const std::array<engine::QuadVertex, 4>& quad, float w, float h) {
    // The quad's corners go bottom-left, bottom-right, top-left, top-right; the outline visits them in turn.
    std::vector<engine::Vec2> outline = {
        {quad[0].x, quad[0].y}, {quad[1].x, quad[1].y}, {quad[3].x, quad[3].y}, {quad[2].x, quad[2].y}};
    const auto clip = [&outline](auto inside, auto cross) {
        std::vector<engine::Vec2> kept;
        for (size_t i = 0; i < outline.size(); ++i) {
            const engine::Vec2 a = outline[i];
            const engine::Vec2 b = outline[(i + 1) % outline.size()];
            if (inside(a)) {
                kept.push_back(a);
            }
            if (inside(a) != inside(b)) {
                kept.push_back(cross(a, b));
            }
        }
        outline = std::move(kept);
    };
    const auto atX = [](float x) {
        return [x](engine::Vec2 a, engine::Vec2 b) {
            return engine::Vec2{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
        };
    };
    const auto atY = [](float y) {
        return [y](engine::Vec2 a, engine::Vec2 b) {
            return engine::Vec2{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
        };
    };
    clip([](engine::Vec2 v) { return v.x >= 0.0f; }, atX(0.0f));
    clip([w](engine::Vec2 v) { return v.x <= w; }, atX(w));
    clip([](engine::Vec2 v) { return v.y >= 0.0f; }, atY(0.0f));
    clip([h](engine::Vec2 v) { return v.y <= h; }, atY(h));
    double twice = 0.0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const engine::Vec2 a = outline[i];
        const engine::Vec2 b = outline[(i + 1) % outline.size()];
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return std::abs(twice) / 2.0;
}

// The null renderer, summing the device pixels every quad covers inside the frame (scissors aside): the fill
// the rasteriser does. Quads drawn into render textures are left out; the level draws none.
class FillCountingRenderer : public engine::NullRenderer {
public:
    void beginFrame() override {
        NullRenderer::beginFrame();
        ++_frames;
    }
    void submit(const engine::QuadCommand& command) override {
        NullRenderer::submit(command);
        const engine::Size design = engine::Director::getInstance().getDesignResolutionSize();
        if (_offscreen > 0 || design.width <= 0 || design.height <= 0) {
            return;
        }
        const double pixels = visibleArea(command.quad, design.width, design.height) * (kFrameWidth / design.width) *
                              (kFrameHeight / design.height);
        _pixels += pixels;
        _byPicture[command.texture ? command.texture->getPath() : std::string()] += pixels;
    }
    void beginRenderTexture(engine::RenderTexture& target, const engine::Color4F* clear) override {
        NullRenderer::beginRenderTexture(target, clear);
        ++_offscreen;
    }
    void endRenderTexture() override {
        NullRenderer::endRenderTexture();
        --_offscreen;
    }
    double overdraw() const { return _frames ? _pixels / (double(_frames) * kFrameWidth * kFrameHeight) : 0.0; }
    // Pictures by the frames' worth of pixels they fill per frame, largest first.
    std::vector<std::pair<double, std::string>> largestFills(size_t count) const {
        std::vector<std::pair<double, std::string>> fills;
        for (const auto& [path, pixels] : _byPicture) {
            fills.emplace_back(_frames ? pixels / (double(_frames) * kFrameWidth * kFrameHeight) : 0.0, path);
        }
        std::sort(fills.rbegin(), fills.rend());
        fills.resize(std::min(fills.size(), count));
        return fills;
    }

private:
    double _pixels = 0.0;
    size_t _frames = 0;
    int _offscreen = 0;
    std::map<std::string, double> _byPicture;
};

bool loadScript(const std::string& path, std::vector<ScriptCommand>& commands, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    ParsedScript parsed = parseInputScript(text.str());
    if (parsed.error) {
        error = path + ":" + std::to_string(parsed.error->line) + ": " + parsed.error->message;
        return false;
    }
    commands = std::move(parsed.commands);
    return true;
}

// Every singleton a level run touches back to its start-of-process state. Textures and programs go here, so a
// GL context must still be current.
void resetGameAndEngine() {
    Koboru::GameScene::destroyInstance();
    Koboru::KBObjectContact::ResetLinks();
    Koboru::TalkScene::ResetLinks();
    Koboru::LevelMapHandler::ResetSharedState();
    Koboru::KBObject::setContactFactory({});
    Koboru::KBWorld::destroyInstance();
    Koboru::SkeletonOperation::destroyInstance();
    Koboru::Player::ResetSharedState();
    Koboru::LevelGenerator::destroyInstance();
    Koboru::GameRecord::destroyInstance();
    Koboru::LogHander::destroyInstance();
    Koboru::ADHander::destroyInstance();
    Koboru::FBHandler::destroyInstance();
    QuestManager::destroyInstance();
    ScreenLog::destroyInstance();
    ItemHelper::Reset();
    LanguageHelper::Reset();
    LevelSettingHelper::Reset();
    PhysicalHelper::Reset();
    PlotDialogHelper::Reset();
    VisitHelper::Reset();
    StoryHelper::Reset();
    Util::ResetUserNameCache();
    engine::AnimationCache::destroyInstance();
    engine::testing::resetEngine();
}

class BenchHost : public engine::Host {
public:
    const char* getName() const override { return "bench"; }
};

// One play of the level on a fresh engine and a fresh save; the input goes in as the headless host's script
// runner sends it (shots are not part of play and are skipped).
class LevelPlay {
public:
    // context is null for the null renderer; quadsLastFrame tells what the renderer was given in the last frame.
    LevelPlay(engine::Renderer& renderer, engine::GLContext* context, engine::GLRenderer* glRenderer,
              std::function<size_t()> quadsLastFrame)
        : _renderer(renderer), _context(context), _glRenderer(glRenderer), _quadsLastFrame(std::move(quadsLastFrame)),
          _app(kLevelKey, "") {}
    ~LevelPlay() {
        _levelScene.reset();
        _touches.reset();
        resetGameAndEngine();
        _app.setHost(nullptr);
        engine::setLogSink({});
    }
    LevelPlay(const LevelPlay&) = delete;
    LevelPlay& operator=(const LevelPlay&) = delete;

    bool open(std::string& error) {
        // The level's own warnings would swamp the report; its errors are worth seeing.
        engine::setLogSink([](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) {
                std::fprintf(stderr, "%s\n", line.c_str());
            }
        });
        std::error_code ec;
        if (!std::filesystem::is_directory(assetsDir(), ec)) {
            error = "no content pack at " + assetsDir() + " (the koboru_assets target builds it)";
            return false;
        }
        useAssets(assetsDir());
        // The headless host plays from a fresh process, where the game's random choices (which ride quest the
        // rancher offers, scenery) start from seed 0; a script is written against that run.
        engine::Random::shared().seed(0);
        // As the end-to-end test gives it: the rancher's ride costs coins a fresh save lacks.
        Koboru::User::getInstance().addMoney(kWallet);
        Koboru::GameRecord::getInstance().SaveMiscRecord();
        // Start-up seeds the generator again and asks the clock server: the same seed, and a closed port here.
        _app.setFixedSeed(0);
        Koboru::TimeStamp::getInstance().setServerUrl("http://127.0.0.1:9/");
        _app.setHost(&_host);
        _app.initGLContextAttrs();
        engine::Director& director = engine::Director::getInstance();
        installHostServiceViews();
        director.setRenderer(&_renderer);
        const engine::Size frame =
            _context ? _context->getDrawableSize()
                     : engine::Size{static_cast<float>(kFrameWidth), static_cast<float>(kFrameHeight)};
        director.setFrameSize(frame);
        if (!_app.applicationDidFinishLaunching()) {
            error = std::string("the level ") + kLevelKey + " cannot be opened";
            return false;
        }
        if (_glRenderer) {
            _glRenderer->applyScreenMapping(director, frame);
        }
        _levelScene = Koboru::GameScene::getInstance()->getParent();
        return true;
    }

    void play(const std::vector<ScriptCommand>& commands) {
        for (const ScriptCommand& c : commands) {
            if (levelGone()) {
                break;
            }
            if (!sendScriptInput(c, _touches, _app, [this](int n) { frames(n); }) &&
                c.kind == ScriptCommand::Kind::Quit) {
                return;
            }
        }
    }

    // Milliseconds, one entry per frame that started with the level on screen.
    const std::vector<double>& updateTimes() const { return _update; }
    const std::vector<double>& frameTimes() const { return _frame; }
    double quadsPerFrame() const { return _update.empty() ? 0.0 : static_cast<double>(_quads) / _update.size(); }
    // The level ended (cleared or left) before the script did.
    bool levelEnded() const { return _entered && _levelScene && !levelOnScreen(); }

private:
    bool levelOnScreen() const { return engine::Director::getInstance().getRunningScene() == _levelScene.get(); }
    bool levelGone() const { return engine::Director::getInstance().isEnded() || levelEnded(); }

    void frames(int n) {
        for (int i = 0; i < n && !levelGone(); ++i) {
            frame();
        }
    }

    void frame() {
        engine::Director& director = engine::Director::getInstance();
        if (!_entered) {
            // The level enters in this frame, as a whole Director frame; from here on the bench runs the update.
            director.mainLoop(kFrameSeconds);
            director.pause();
            _entered = true;
            return;
        }
        const bool measured = levelOnScreen() && director.isAnimating();
        const Clock::time_point start = Clock::now();
        if (director.isAnimating()) {
            director.getScheduler()->update(kFrameSeconds);
        }
        const Clock::time_point updated = Clock::now();
        director.mainLoop(kFrameSeconds);
        if (_context) {
            _context->functions().Finish();
        }
        const Clock::time_point drawn = Clock::now();
        if (measured) {
            _update.push_back(millis(updated - start));
            _frame.push_back(millis(drawn - start));
            _quads += _quadsLastFrame();
        }
    }

    engine::testing::ScopedWritableDirectory _store;
    engine::Renderer& _renderer;
    engine::GLContext* _context;
    engine::GLRenderer* _glRenderer;
    std::function<size_t()> _quadsLastFrame;
    BenchHost _host;
    preview::LevelApplication _app;
    engine::TouchInput _touches;
    engine::RefPtr<engine::Node> _levelScene;
    bool _entered = false;
    std::vector<double> _update;
    std::vector<double> _frame;
    size_t _quads = 0;
};

void playLevel(benchmark::State& state, const std::string& name, engine::Renderer& renderer, engine::GLContext* context,
               engine::GLRenderer* glRenderer, const std::function<size_t()>& quads) {
    std::vector<ScriptCommand> commands;
    std::string error;
    if (!loadScript(scriptPath(), commands, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> update;
    std::vector<double> frame;
    double quadsPerFrame = 0.0;
    bool ended = false;
    for (auto _ : state) {
        LevelPlay play(renderer, context, glRenderer, quads);
        if (!play.open(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        play.play(commands);
        double total = 0.0;
        for (double ms : play.frameTimes()) {
            total += ms;
        }
        state.SetIterationTime(total / 1000.0);
        update.insert(update.end(), play.updateTimes().begin(), play.updateTimes().end());
        frame.insert(frame.end(), play.frameTimes().begin(), play.frameTimes().end());
        quadsPerFrame = play.quadsPerFrame();
        ended = play.levelEnded();
    }
    if (update.empty()) {
        if (!error.empty()) {
            return;
        }
        state.SkipWithError("the script played no frame of the level");
        return;
    }
    Figures figures{percentiles(update), percentiles(frame), update.size(), state.iterations()};
    state.counters["update_median_ms"] = figures.update.median;
    state.counters["update_p99_ms"] = figures.update.p99;
    state.counters["update_max_ms"] = figures.update.max;
    state.counters["frame_median_ms"] = figures.frame.median;
    state.counters["frame_p99_ms"] = figures.frame.p99;
    state.counters["frames"] = static_cast<double>(figures.frames);
    state.counters["quads_per_frame"] = quadsPerFrame;
    state.counters["level_ended"] = ended ? 1.0 : 0.0;
    results[name] = figures;
}

void BM_LevelPlayNullRenderer(benchmark::State& state) {
    FillCountingRenderer renderer;
    playLevel(state, "null", renderer, nullptr, nullptr, [&renderer] { return renderer.getFrameQuadCount(); });
    overdraw = renderer.overdraw();
    largestFills = renderer.largestFills(kFillsShown);
    state.counters["overdraw"] = overdraw;
}

void BM_LevelPlayGLOffscreen(benchmark::State& state) {
    engine::GLContextOptions options;
    options.width = kFrameWidth;
    options.height = kFrameHeight;
    options.headless = true;
    std::string error;
    std::unique_ptr<engine::GLContext> context = engine::GLContext::create(options, &error);
    if (!context) {
        state.SkipWithError(("no GL context can be made here: " + error).c_str());
        return;
    }
    engine::GLRenderer renderer;
    if (!renderer.init(&error)) {
        state.SkipWithError(("the GL renderer cannot start: " + error).c_str());
        return;
    }
    playLevel(state, "gl", renderer, context.get(), &renderer, [&renderer] { return renderer.getQuadsLastFrame(); });
}

BENCHMARK(BM_LevelPlayNullRenderer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LevelPlayGLOffscreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Takes this program's own options out of argv before the benchmark library sees it.
void takeOwnOptions(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strncmp(arg, "--script=", 9) == 0) {
            scriptPath() = arg + 9;
        } else if (std::strncmp(arg, "--assets=", 9) == 0) {
            assetsDir() = arg + 9;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
}

void printFigures(const char* what, const Percentiles& p, const char* aim) {
    std::printf("%s: median %.3f ms, 99th percentile %.3f ms, max %.3f ms (aim: %s)\n", what, p.median, p.p99, p.max,
                aim);
}

} // namespace

int main(int argc, char** argv) {
    engine::testing::prepareTestProcess();
    takeOwnOptions(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("%s played by %s\n", kLevelKey, scriptPath().c_str());
    char updateAim[96];
    std::snprintf(updateAim, sizeof updateAim, "median under %.1f ms, 99th percentile under %.0f ms", kUpdateMedianAim,
                  kUpdateP99Aim);
    char frameAim[96];
    std::snprintf(frameAim, sizeof frameAim, "under %.0f ms; a phone's frame is 16.7 ms", kFrameAim);
    if (!results.count("null")) {
        std::printf("null renderer: not measured (skipped with the error above, or filtered out)\n");
    } else {
        const Figures& f = results["null"];
        std::printf("null renderer, %zu frames in %lld plays\n", f.frames, static_cast<long long>(f.plays));
        printFigures("  update", f.update, updateAim);
        printFigures("  frame with nothing drawn", f.frame, "none, for comparison");
        std::printf("  the largest fills, frames' worth of pixels per frame:\n");
        for (const auto& [share, path] : largestFills) {
            std::printf("    %.2f %s\n", share, path.empty() ? "(no texture)" : path.c_str());
        }
    }
    if (results.count("gl")) {
        const Figures& f = results["gl"];
        std::printf("GL renderer offscreen, %zu frames in %lld plays\n", f.frames, static_cast<long long>(f.plays));
        printFigures("  update", f.update, updateAim);
        printFigures("  frame drawn", f.frame, frameAim);
        if (overdraw > 0.0) {
            std::printf("  overdraw: %.2f frames' worth of pixels filled per frame\n", overdraw);
        }
    } else {
        std::printf("GL renderer offscreen: not measured (skipped with the error above, or filtered out)\n");
    }
    return 0;
}
