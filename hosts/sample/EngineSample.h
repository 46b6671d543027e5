#pragma once

#include "engine/app/Application.h"

namespace engine {
class Scene;
}

namespace sample {

// A small scene that exercises the engine until the game's start-up takes over: coloured layers moved by a
// schedule. Returns an autoreleased scene.
engine::Scene* createEngineSampleScene();

// The application both hosts start until the game's own takes its place: it runs the sample scene.
class SampleApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

} // namespace sample
