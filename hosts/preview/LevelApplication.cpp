#include "preview/LevelApplication.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "level/GameScene.h"

namespace preview {

using namespace engine;

namespace {

const Color4B kBackground{205, 214, 226, 255};

} // namespace

bool LevelApplication::RunFirstScene() {
    Director& director = Director::getInstance();

    Scene* empty = Scene::create();
    empty->addChild(LayerColor::create(kBackground), -1);
    director.runWithScene(empty);

    Scene* level = Koboru::GameScene::createScene(_levelKey, _npcId);
    if (!level) {
        // GameScene has logged which map it could not read.
        logAt(LogLevel::Error, "level: \"%s\" cannot be opened", _levelKey.c_str());
        return false;
    }
    const std::string key = _levelKey;
    Koboru::GameScene::getInstance()->setFinishCallBack(
        [key](Koboru::GameScene*) { log("level: \"%s\" finished, back to the empty scene", key.c_str()); });
    director.pushScene(level);
    log("level: \"%s\" opened", _levelKey.c_str());
    return true;
}

} // namespace preview
