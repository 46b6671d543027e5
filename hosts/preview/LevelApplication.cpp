#include "preview/LevelApplication.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TMXMapInfo.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "level/GameScene.h"
#include "ui/Dialog.h"

namespace preview {

using namespace engine;

namespace {

const Color4B kBackground{205, 214, 226, 255};
constexpr const char* kWatchKey = "level-watch";
constexpr const char* kReloadErrorName = "level-reload-error";
constexpr float kWatchSeconds = 1.0f;
constexpr float kErrorFontSize = 24.0f;
constexpr int kErrorZOrder = 1000;
const Color3B kErrorColor{200, 30, 30};

std::filesystem::file_time_type modifiedAt(const std::string& path) {
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(path, ec);
    return ec ? std::filesystem::file_time_type{} : time;
}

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
    setFinishCallBack();
    director.pushScene(level);
    log("level: \"%s\" opened", _levelKey.c_str());
    if (_watch) {
        watchMap(level);
    }
    return true;
}

void LevelApplication::setFinishCallBack() {
    const std::string key = _levelKey;
    Koboru::GameScene::getInstance()->setFinishCallBack(
        [key](Koboru::GameScene*) { log("level: \"%s\" finished, back to the empty scene", key.c_str()); });
}

// Polled on the level's scene, not on the level layer: a reload unschedules everything of the layer.
void LevelApplication::watchMap(Scene* level) {
    _mapPath = FileUtils::getInstance().fullPathForFilename(std::string(Koboru::GameSceneConfig::kMapFolder) +
                                                            _levelKey + Koboru::GameSceneConfig::kMapExtension);
    _mapTime = modifiedAt(_mapPath);
    log("level: watching %s", _mapPath.c_str());
    level->schedule([this, level](float) { checkMap(level); }, kWatchSeconds, kWatchKey);
}

void LevelApplication::checkMap(Scene* level) {
    const auto time = modifiedAt(_mapPath);
    if (time == _mapTime) {
        return;
    }
    _mapTime = time;
    Koboru::GameScene* scene = Koboru::GameScene::getInstance();
    if (scene->getParent() != level) {
        return; // the level has finished
    }
    if (Node* old = level->getChildByName(kReloadErrorName)) {
        old->removeFromParent();
    }
    // Read first on its own: the level reloads only from a map that reads, so a half-saved file costs nothing.
    RefPtr<TMXMapInfo> map(TMXMapInfo::create(_mapPath));
    if (!map || !scene->LoadLevel(_levelKey, _npcId)) {
        const std::string why = !map ? "it no longer reads" : "the level cannot be made from it";
        logAt(LogLevel::Error, "level: \"%s\" not reloaded: %s; the last good map stays", _levelKey.c_str(),
              why.c_str());
        if (map) {
            return; // LoadLevel has cleared the layer; nothing is left to keep
        }
        Label* label =
            Label::createWithTTF("The map " + _levelKey + " was not reloaded: " + why + "; the last good map stays.",
                                 dialog_layout::kFontFile, kErrorFontSize);
        label->setName(kReloadErrorName);
        label->setColor(kErrorColor);
        const Size size = Director::getInstance().getVisibleSize();
        label->setPosition(size.width / 2, size.height - kErrorFontSize * 2);
        level->addChild(label, kErrorZOrder);
        return;
    }
    setFinishCallBack();
    log("level: \"%s\" reloaded from %s", _levelKey.c_str(), _mapPath.c_str());
}

} // namespace preview
