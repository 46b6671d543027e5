#pragma once

#include "app/GameApplication.h"
#include "preview/LevelReloader.h"

#include <memory>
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

    // Reloads the level when a file it uses changes on disk (koboru --level KEY --watch; LevelReloader says
    // which): the level starts over with the cat at the start point; a file that no longer reads keeps its last
    // good content, and the files that do not read are named over the level until they read again.
    void setWatch(bool watch) { _watch = watch; }

protected:
    bool RunFirstScene() override;

private:
    void watchFiles(engine::Scene* level);
    void checkFiles(engine::Scene* level);
    void showProblems(engine::Scene* level);
    void setFinishCallBack();

    std::string _levelKey;
    std::string _npcId;
    bool _watch = false;
    std::unique_ptr<LevelReloader> _reloader;
};

} // namespace preview
