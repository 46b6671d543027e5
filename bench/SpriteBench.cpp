// 2,000 sprites from one sheet drawn by the GL renderer into an offscreen 1280 x 720 framebuffer (design space
// 640 x 360, content scale 2): frame time, and draw calls and quads per frame as counters. The frame includes
// glFinish, so the time covers rasterisation too. The same scene on the null renderer measures the engine's own
// share (visit, quads, colours) apart from the rasteriser's.

#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/testing/TestEnvironment.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int kSprites = 2000;
constexpr int kSheetSide = 256; // pixels
constexpr int kFrameSide = 28;  // pixels, 14 design units at content scale 2
constexpr int kFramesPerRow = kSheetSide / (kFrameSide + 4);

struct Setup {
    std::unique_ptr<GLContext> context;
    std::unique_ptr<GLRenderer> renderer;
    std::string error;
};

Setup& setup() {
    static Setup s = [] {
        Setup made;
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        GLContextOptions options;
        options.headless = true;
        made.context = GLContext::create(options, &made.error);
        if (!made.context) {
            return made;
        }
        made.renderer = std::make_unique<GLRenderer>();
        if (!made.renderer->init(&made.error)) {
            made.renderer.reset();
            return made;
        }
        std::printf("GL: %s, %s\n", made.context->getRendererName().c_str(), made.context->getVersion().c_str());
        return made;
    }();
    return s;
}

// A sheet of coloured frames, every other one stored rotated, in the sprite-frame cache as "frame-N.png".
int makeSheet() {
    std::vector<uint8_t> pixels(static_cast<size_t>(kSheetSide) * kSheetSide * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const size_t p = i / 4;
        pixels[i] = static_cast<uint8_t>(p * 7);
        pixels[i + 1] = static_cast<uint8_t>(p / kSheetSide * 3);
        pixels[i + 2] = 160;
        pixels[i + 3] = (p % 5 == 0) ? 128 : 255;
    }
    Texture2D* sheet = Texture2D::create();
    sheet->initWithData(pixels.data(), kSheetSide, kSheetSide, false, 2.0f);
    int frames = 0;
    for (int row = 0; row < kFramesPerRow; ++row) {
        for (int column = 0; column < kFramesPerRow; ++column, ++frames) {
            const Rect rect{float(column * (kFrameSide + 4)), float(row * (kFrameSide + 4)), kFrameSide, kFrameSide};
            SpriteFrameCache::getInstance().addSpriteFrame(
                SpriteFrame::createWithTextureInPixels(sheet, rect, frames % 2 == 1, Vec2{1, -1},
                                                       Size{kFrameSide + 2, kFrameSide + 2}),
                "frame-" + std::to_string(frames) + ".png");
        }
    }
    return frames;
}

Scene* makeScene(std::vector<Sprite*>& sprites) {
    const int frames = makeSheet();
    Scene* scene = Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        Sprite* sprite = Sprite::createWithSpriteFrameName("frame-" + std::to_string(i % frames) + ".png");
        sprite->setPosition(float((i * 37) % 640), float((i * 53) % 360));
        sprite->setRotation(float(i % 90));
        scene->addChild(sprite);
        sprites.push_back(sprite);
    }
    return scene;
}

void configureDirector(Renderer* renderer) {
    Director& director = Director::getInstance();
    director.setContentScaleFactor(2.0f);
    director.setFrameSize(Size{1280, 720});
    director.setDesignResolutionSize(640, 360, ResolutionPolicy::SHOW_ALL);
    director.setRenderer(renderer);
}

void drawSprites(benchmark::State& state, bool moving) {
    Setup& s = setup();
    if (!s.renderer) {
        state.SkipWithError(("no GL context: " + s.error).c_str());
        return;
    }
    configureDirector(s.renderer.get());
    Director& director = Director::getInstance();
    s.renderer->applyScreenMapping(director, s.context->getDrawableSize());
    std::vector<Sprite*> sprites;
    director.runWithScene(makeScene(sprites));
    director.mainLoop(1.0f / 60.0f);

    for (auto _ : state) {
        if (moving) {
            for (Sprite* sprite : sprites) {
                sprite->setRotation(sprite->getRotation() + 1.0f);
            }
        }
        director.mainLoop(1.0f / 60.0f);
        s.context->functions().Finish();
    }
    state.counters["draw_calls"] = double(s.renderer->getDrawCallsLastFrame());
    state.counters["quads"] = double(s.renderer->getQuadsLastFrame());
    std::printf("%s: %zu draw calls, %zu quads per frame\n", moving ? "moving" : "static",
                s.renderer->getDrawCallsLastFrame(), s.renderer->getQuadsLastFrame());
    director.setRenderer(nullptr);
    testing::resetEngine();
}

void BM_TwoThousandSpritesEngineOnly(benchmark::State& state) {
    NullRenderer renderer;
    configureDirector(&renderer);
    Director& director = Director::getInstance();
    std::vector<Sprite*> sprites;
    director.runWithScene(makeScene(sprites));
    director.mainLoop(1.0f / 60.0f);
    for (auto _ : state) {
        for (Sprite* sprite : sprites) {
            sprite->setRotation(sprite->getRotation() + 1.0f);
        }
        director.mainLoop(1.0f / 60.0f);
    }
    state.counters["quads"] = double(renderer.getFrameQuadCount());
    director.setRenderer(nullptr);
    testing::resetEngine();
}

void BM_TwoThousandSpritesStatic(benchmark::State& state) {
    drawSprites(state, false);
}
void BM_TwoThousandSpritesMoving(benchmark::State& state) {
    drawSprites(state, true);
}

BENCHMARK(BM_TwoThousandSpritesStatic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoThousandSpritesMoving)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoThousandSpritesEngineOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    engine::testing::prepareTestProcess();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    setup().renderer.reset();
    setup().context.reset();
    benchmark::Shutdown();
    return 0;
}
