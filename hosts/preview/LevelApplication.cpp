/*
 * Runs one level over an empty scene and, when asked, checks its files once a second.
 * RunFirstScene puts up the empty scene, pushes the level and starts the watch; from then on a
 * timer on the level's scene calls checkFiles, which lets the LevelReloader do the work and then
 * brings the error label up to date. The finish callback is set at the first opening and after
 * each rebuild.
 */
#include "preview/LevelApplication.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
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
constexpr float kErrorFontSize = 14.0f;
constexpr float kErrorWidth = 600.0f; // design units
constexpr float kErrorTop = 60.0f;    // design units below the top edge, under the heads-up display
constexpr int kErrorZOrder = 1000;
const Color3B kErrorColor{200, 30, 30};
constexpr Vec2 kErrorAnchor{0.5f, 1.0f}; // middle of the top edge

} // namespace

bool LevelApplication::RunFirstScene() {
    Director& director = Director::getInstance();

    // The empty scene must run first, so that there is something under the level to return to when
    // it is popped.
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
        watchFiles(level);
    }
    return true;
}

void LevelApplication::setFinishCallBack() {
    // The callback holds its own copy of the key, so it does not depend on this object.
    const std::string key = _levelKey;
    Koboru::GameScene::getInstance()->setFinishCallBack(
        [key](Koboru::GameScene*) { log("level: \"%s\" finished, back to the empty scene", key.c_str()); });
}

// Polled on the level's scene, not on the level layer: a reload unschedules everything of the layer.
void LevelApplication::watchFiles(Scene* level) {
    _reloader = std::make_unique<LevelReloader>(_levelKey, _npcId);
    // Started after the level is open, because the list of watched files is partly read from the
    // loaded map.
    _reloader->Start();
    level->schedule([this, level](float) { checkFiles(level); }, kWatchSeconds, kWatchKey);
}

void LevelApplication::checkFiles(Scene* level) {
    // The layer no longer hangs under this scene once the level is over, and a reload then would
    // rebuild a level nobody sees.
    if (Koboru::GameScene::getInstance()->getParent() != level) {
        return; // the level has finished
    }
    // Counted before Check changes the list: going from two problems to none must still call
    // showProblems, which then takes the old label away.
    const size_t problems = _reloader->Problems().size();
    if (_reloader->Check()) {
        setFinishCallBack();
    }
    if (problems != 0 || !_reloader->Problems().empty()) {
        showProblems(level);
    }
}

void LevelApplication::showProblems(Scene* level) {
    // The old label goes first, so at most one is shown, and none when the list is empty.
    if (Node* old = level->getChildByName(kReloadErrorName)) {
        old->removeFromParent();
    }
    const std::vector<std::string> problems = _reloader->Problems();
    if (problems.empty()) {
        return;
    }
    std::string text;
    for (const std::string& line : problems) {
        text += (text.empty() ? "" : "\n") + line;
    }
    Label* label = Label::createWithTTF(text, dialog_layout::kFontFile, kErrorFontSize);
    label->setMaxLineWidth(kErrorWidth);
    label->setName(kReloadErrorName);
    label->setColor(kErrorColor);
    label->setAnchorPoint(kErrorAnchor);
    const Size size = Director::getInstance().getVisibleSize();
    // The anchor is the label's top middle, so more lines grow downwards; in a 640 x 360 area it
    // sits at (320, 300).
    label->setPosition(size.width / 2, size.height - kErrorTop);
    level->addChild(label, kErrorZOrder);
}

} // namespace preview
