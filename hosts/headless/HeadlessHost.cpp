#include "headless/HeadlessHost.h"

#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "sample/EngineSample.h"

#include <cstdio>

int runHeadless(const HeadlessOptions& options) {
    using namespace engine;
    constexpr float kFrameSeconds = 1.0f / 60.0f;

    NullRenderer renderer;
    Director& director = Director::getInstance();
    director.setRenderer(&renderer);
    director.setFrameSize(Size{1280.0f, 720.0f});
    director.setDesignResolutionSize(640.0f, 360.0f, ResolutionPolicy::SHOW_ALL);
    director.runWithScene(sample::createEngineSampleScene());

    int frames = 0;
    while (frames < options.frames && !director.isEnded()) {
        director.mainLoop(kFrameSeconds);
        ++frames;
    }
    std::printf("koboru: ran %d frames\n", frames);
    std::fflush(stdout);
    Director::destroyInstance();
    return 0;
}
