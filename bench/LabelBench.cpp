// 200 labels (UI captions and talk lines, Latin and CJK, at the game's sizes) created and drawn every frame, and
// the same 200 drawn without being rebuilt: on the null renderer (layout, letters and the scene walk) and, when an
// offscreen GL context can be made, on the GL renderer into a 1280 x 720 framebuffer (design 640 x 360, content
// scale 2) with glFinish in the frame. Draw calls and quads per frame are printed and kept as counters.

#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestEnvironment.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/Label.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace engine;

constexpr int kLabels = 200;
constexpr const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// A wrap of 0 means the label gets no line width limit.
struct Text {
    const char* text;
    float size;
    float wrap;
};

// What the screens show: button titles, item names, talk lines wrapped at 570, counters.
constexpr Text kTexts[] = {
    {"是", 17.5f, 0},
    {"取消", 17.5f, 0},
    {"Collection (3/20)", 12.5f, 0},
    {"我們要去探險了！今天的天氣很好，一起出發吧。", 20.0f, 570},
    {"The cat astronaut looks at the stars and wonders where to go next.", 20.0f, 570},
    {"金幣 x 120", 13.0f, 0},
    {"???", 7.5f, 56},
    {"探索度 42.5%", 13.0f, 0},
};

// A null renderer means GL cannot be used, and error then holds the reason. The context is
// declared first so that it is destroyed last: the renderer's GL objects need it.
struct GLSetup {
    std::unique_ptr<GLContext> context;
    std::unique_ptr<GLRenderer> renderer;
    std::string error;
};

// Made on the first call and kept, a failure included, so later callers get the same result
// without another try. An SDL_VIDEODRIVER already set in the environment wins over the offscreen
// one, as setenv is told not to overwrite.
GLSetup& glSetup() {
    static GLSetup s = [] {
        GLSetup made;
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        GLContextOptions options;
        options.headless = true;
        made.context = GLContext::create(options, &made.error);
        if (!made.context) {
            return made;
        }
        made.renderer = std::make_unique<GLRenderer>();
        // When init fails the renderer is dropped, because callers test that pointer and not the
        // context.
        if (!made.renderer->init(&made.error)) {
            made.renderer.reset();
            return made;
        }
        made.renderer->setFramebufferSize(1280, 720);
        made.renderer->setViewport(Rect{0, 0, 1280, 720});
        made.renderer->setDesignSize(Size{640, 360});
        std::printf("GL: %s, %s\n", made.context->getRendererName().c_str(), made.context->getVersion().c_str());
        return made;
    }();
    return s;
}

// Adds the same 200 labels at each call: the eight texts are taken in turn, 25 times each, so a
// rebuilt layer matches the one it replaces.
void fill(Layer* layer) {
    for (int i = 0; i < kLabels; ++i) {
        const Text& t = kTexts[i % (sizeof kTexts / sizeof kTexts[0])];
        Label* label = Label::createWithTTF(t.text, kFont, t.size);
        if (t.wrap > 0) {
            label->setMaxLineWidth(t.wrap);
        }
        label->setColor(Color3B{124, 115, 127});
        // The steps of 37 and 53 scatter the labels and the remainders keep their positions within
        // the 640 x 360 design: label 20 lands at 740 % 640 = 100 and 1060 % 360 = 340.
        label->setPosition(float((i * 37) % 640), float((i * 53) % 360));
        layer->addChild(label);
    }
}

// Rebuild: every frame the 200 labels are made anew (the glyphs are in the atlas after the first frame).
void run(benchmark::State& state, Renderer& renderer, bool rebuild, GLSetup* gl) {
    Director& director = Director::getInstance();
    director.setContentScaleFactor(2.0f);
    director.setFrameSize(Size{1280, 720});
    director.setDesignResolutionSize(640, 360, ResolutionPolicy::SHOW_ALL);
    director.setRenderer(&renderer);
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    // The first fill and one whole frame come before the timed loop, so neither run pays there for
    // starting the scene or for the first use of the glyphs.
    fill(layer);
    director.runWithScene(scene);
    director.mainLoop(1.0f / 60.0f);

    // A label's letters are counted as its children. Counting once is enough, as every rebuild
    // makes the same labels.
    size_t letters = 0;
    for (Node* child : layer->getChildren()) {
        letters += child->getChildrenCount();
    }
    for (auto _ : state) {
        if (rebuild) {
            layer->removeAllChildren();
            fill(layer);
        }
        director.mainLoop(1.0f / 60.0f);
        // Finish blocks until GL has carried out the frame's commands; without it the loop could
        // time little more than queuing them.
        if (gl) {
            gl->context->functions().Finish();
        }
    }
    const char* mode = rebuild ? "created and drawn" : "drawn";
    state.counters["letters"] = double(letters);
    // The figures are those of the last frame, which stands for the others because each frame
    // draws the same labels.
    if (gl) {
        state.counters["draw_calls"] = double(gl->renderer->getDrawCallsLastFrame());
        state.counters["quads"] = double(gl->renderer->getQuadsLastFrame());
        std::printf("GL, 200 labels %s: %zu letters, %zu draw calls, %zu quads per frame\n", mode, letters,
                    gl->renderer->getDrawCallsLastFrame(), gl->renderer->getQuadsLastFrame());
    } else {
        // The cast relies on the callers: a null gl is passed only together with a NullRenderer.
        const auto& null = static_cast<NullRenderer&>(renderer);
        state.counters["quads"] = double(null.getFrameQuadCount());
        std::printf("null, 200 labels %s: %zu letters, %zu quads per frame\n", mode, letters, null.getFrameQuadCount());
    }
    // The Director outlives this run, while the null renderer is a local of the caller, so the
    // pointer is cleared before it can dangle. The engine and the font atlases are then dropped
    // while the GL context still exists, and the next benchmark builds its own.
    director.setRenderer(nullptr);
    testing::resetEngine();
    FontAtlasCache::destroyInstance();
}

void BM_LabelsCreatedAndDrawnNull(benchmark::State& state) {
    NullRenderer renderer;
    run(state, renderer, true, nullptr);
}

void BM_LabelsDrawnNull(benchmark::State& state) {
    NullRenderer renderer;
    run(state, renderer, false, nullptr);
}

// Without a renderer the benchmark is marked as skipped, with the setup's reason, and returns
// before run touches the Director.
void runGL(benchmark::State& state, bool rebuild) {
    GLSetup& gl = glSetup();
    if (!gl.renderer) {
        state.SkipWithError(("no GL context: " + gl.error).c_str());
        return;
    }
    run(state, *gl.renderer, rebuild, &gl);
}

void BM_LabelsCreatedAndDrawnGL(benchmark::State& state) {
    runGL(state, true);
}

void BM_LabelsDrawnGL(benchmark::State& state) {
    runGL(state, false);
}

BENCHMARK(BM_LabelsCreatedAndDrawnNull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelsDrawnNull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelsCreatedAndDrawnGL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelsDrawnGL)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    engine::testing::prepareTestProcess();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The renderer goes before the context, since releasing its GL objects needs one. Doing it
    // here avoids leaving it to the destruction of statics at exit, and resetting a null pointer
    // does nothing, so a failed setup is fine too.
    glSetup().renderer.reset();
    glSetup().context.reset();
    benchmark::Shutdown();
    return 0;
}
