// One frame of the scene graph at scale: 10,000 nodes each running an action, updated and visited with the
// null renderer. The frame time is Google Benchmark's own figure; "quads" confirms every node was drawn.
#include "engine/actions/Actions.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestEnvironment.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

constexpr int kNodes = 10000;
constexpr float kFrame = 1.0f / 60.0f;

void BM_FrameWithTenThousandActions(benchmark::State& state) {
    NullRenderer renderer;
    Director& director = Director::getInstance();
    director.setRenderer(&renderer);
    Scene* scene = Scene::create();
    for (int i = 0; i < kNodes; ++i) {
        LayerColor* node = LayerColor::create(Color4B{255, 255, 255, 255}, 4.0f, 4.0f);
        node->setPosition(static_cast<float>(i % 640), static_cast<float>(i / 640));
        node->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(1.0f, Vec2{10.0f, 0.0f}), MoveBy::create(1.0f, Vec2{-10.0f, 0.0f}))));
        scene->addChild(node);
    }
    director.runWithScene(scene);
    director.mainLoop(kFrame);

    for (auto _ : state) {
        director.mainLoop(kFrame);
    }
    state.counters["quads"] = static_cast<double>(renderer.getFrameQuadCount());
    testing::resetEngine();
}
BENCHMARK(BM_FrameWithTenThousandActions)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
