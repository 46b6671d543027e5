#pragma once

#include "app/GameApplication.h"

#include <string>

namespace preview {

// A level on its own, for level designers and scripted runs (koboru --level KEY [--npc ID]): the game's
// start-up, then, in place of the title, an empty scene with the level pushed over it; finishing the level (clearing it
// or leaving) goes back to the empty scene. A level whose map cannot be read opens nothing: the launch fails, saying
// why, so the program exits non-zero.
class LevelApplication : public Koboru::GameApplication {
public:
    LevelApplication(std::string levelKey, std::string npcId)
        : _levelKey(std::move(levelKey)), _npcId(std::move(npcId)) {}

protected:
    bool RunFirstScene() override;

private:
    std::string _levelKey;
    std::string _npcId;
};

} // namespace preview
