#pragma once

#include "engine/app/Application.h"

#include <string>

namespace preview {

// A level on its own, for level designers and scripted runs (koboru --level KEY [--npc ID]): it loads the
// catalogues, the text and physical-object tables and every sprite sheet, runs an empty scene and opens the
// level over it; finishing the level (clearing it or leaving) goes back to the empty scene. A level whose map
// cannot be read opens nothing: the launch fails, saying why, so the program exits non-zero.
class LevelApplication : public engine::Application {
public:
    LevelApplication(std::string levelKey, std::string npcId)
        : _levelKey(std::move(levelKey)), _npcId(std::move(npcId)) {}

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    std::string _levelKey;
    std::string _npcId;
};

} // namespace preview
