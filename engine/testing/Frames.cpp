/*
 * Steps the Director's main loop by hand with a fixed time step, first installing the shared null
 * renderer when the Director has none.
 */
#include "engine/testing/Frames.h"

#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"

#include <cmath>

namespace engine::testing {

NullRenderer& useNullRenderer() {
    static NullRenderer renderer;
    Director& director = Director::getInstance();
    if (director.getRenderer() != &renderer) {
        director.setRenderer(&renderer);
    }
    return renderer;
}

void advanceFrames(int frames) {
    Director& director = Director::getInstance();
    if (!director.getRenderer()) {
        useNullRenderer();
    }
    for (int i = 0; i < frames; ++i) {
        director.mainLoop(kFrameSeconds);
    }
}

void advanceSeconds(float seconds) {
    // 0.5 s gives 30 frames; 0.005 s is 0.3 of a frame and gives none.
    advanceFrames(static_cast<int>(std::lround(seconds / kFrameSeconds)));
}

} // namespace engine::testing
