#pragma once

#include "app/GameApplication.h"

#include <filesystem>
#include <string>

namespace engine {
class Scene;
}

namespace preview {

// A level on its own, for level designers and scripted runs (koboru --level KEY [--npc ID]): the game's
// start-up, then, in place of the title, an empty scene with the level pushed over it; finishing the level (clearing it
// or leaving) goes back to the empty scene. A level whose map cannot be read opens nothing: the launch fails, saying
// why, so the program exits non-zero.
class LevelApplication : public Koboru::GameApplication {
public:
    LevelApplication(std::string levelKey, std::string npcId)
        : _levelKey(std::move(levelKey)), _npcId(std::move(npcId)) {}

    // Reloads the level when its map changes on disk (koboru --level KEY --watch): the level starts over with
    // the cat at the start point; a map that no longer reads keeps the level as it is and says why over it.
    void setWatch(bool watch) { _watch = watch; }

protected:
    bool RunFirstScene() override;

private:
    void watchMap(engine::Scene* level);
    void checkMap(engine::Scene* level);
    void setFinishCallBack();

    std::string _levelKey;
    std::string _npcId;
    bool _watch = false;
    std::string _mapPath; // the full path of the map watched
    std::filesystem::file_time_type _mapTime{};
};

} // namespace preview
