#pragma once

namespace engine {
class Scene;
}

namespace sample {

// A small scene that exercises the engine until the game's start-up takes over: coloured layers moved by a
// schedule. Returns an autoreleased scene.
engine::Scene* createEngineSampleScene();

} // namespace sample
