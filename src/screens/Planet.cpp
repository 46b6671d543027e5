/*
 * Runs the planet map's life cycle and holds the helpers for its talks, hints and level starts.
 * Creating the map starts the rocket approach at once with the default planet id, so SetPlanetID
 * swaps a picture that is already in place, while the landing reads the id afresh. Levels are
 * pushed over the map rather than replacing it, so onEnter runs again on each return and refreshes
 * what the landing has built by then.
 */
#include "screens/Planet.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Button.h"
#include "level/GameScene.h"
#include "screens/PlanetSetting.h"
#include "services/LogHander.h"
#include "story/StoryHelper.h"
#include "story/TalkScene.h"
#include "ui/MaskHint.h"

namespace Koboru {

using namespace planet_map;

namespace {

// The factory is built on first use and stays empty until one is set; OpenLevel takes an empty
// factory to mean GameScene.
Planet::LevelSceneFactory& levelSceneFactory() {
    static Planet::LevelSceneFactory factory;
    return factory;
}

} // namespace

engine::Scene* Planet::createScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}

// The caller gets an autoreleased object and must add it to a parent or retain it to keep it.
Planet* Planet::create() {
    auto* planet = new Planet();
    if (!planet->init()) {
        delete planet;
        return nullptr;
    }
    planet->autorelease();
    return planet;
}

void Planet::setLevelSceneFactory(LevelSceneFactory factory) {
    levelSceneFactory() = std::move(factory);
}

// Copies of _self outlive the map, and the destructor nulls the pointer they share, so a late
// callback can tell that the map is gone.
Planet::Planet() : _self(std::make_shared<Planet*>(this)) {}

Planet::~Planet() {
    *_self = nullptr;
}

bool Planet::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    SailToPlanet();
    return true;
}

// The first entry comes before the landing, when these parts do not exist yet, hence the guards.
// _arrived is set only after the landing has shown its own tutorial step, so that step is not
// shown twice.
void Planet::onEnter() {
    engine::Layer::onEnter();
    LogHander::getInstance().SetScreenName(kScreenName);
    if (_container) {
        UpdateLevelStatus();
    }
    if (_arrived) {
        UpdateBeginnerDialog();
    }
    if (_explorationLabel) {
        UpdateQuestProgress();
    }
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    if (!audio.isBackgroundMusicPlaying()) {
        audio.preloadBackgroundMusic(getPlanetSetting(_planetId).music);
    }
}

void Planet::SetPlanetID(const std::string& planetId) {
    _planetId = planetId;
    if (auto* picture = dynamic_cast<engine::Sprite*>(getChildByTag(kPlanetPictureTag))) {
        picture->setTexture(getPlanetSetting(planetId).planetPicture);
    }
}

// Only stores the list and rebuilds no points, so it has to be called before the rocket lands.
void Planet::SetLevel(const std::vector<PlanetLevelSetting>& levels) {
    _levels = levels;
}

// Both the fade-in on landing and the fade-out on departure arrive here, and both drive the same
// volume, so the key is not needed.
void Planet::updateTweenAction(float value, const std::string& /*key*/) {
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    if (audio.isBackgroundMusicPlaying()) {
        audio.setBackgroundMusicVolume(value);
    }
}

std::vector<engine::ui::Button*> Planet::getLevelPoints() const {
    std::vector<engine::ui::Button*> points;
    points.reserve(_points.size());
    for (const LevelPoint& point : _points) {
        points.push_back(point.button);
    }
    return points;
}

// The result points into _points and is valid only until that list changes.
const PlanetLevelSetting* Planet::getPointLevel(const engine::ui::Button* point) const {
    for (const LevelPoint& made : _points) {
        if (made.button == point) {
            return &made.level;
        }
    }
    return nullptr;
}

TalkScene* Planet::ShowTalk(const TalkKey& talk, std::function<void(TalkScene*)> onEnd) {
    TalkScene* scene = TalkScene::create();
    scene->setStoryKey(StoryHelper::kStoryFile, talk.dialog, talk.step);
    if (onEnd) {
        scene->setCallBack(std::move(onEnd));
    }
    scene->Show();
    addChild(scene, kPopupZ);
    return scene;
}

// When no hint can be made, onFinished is dropped without being run, so whatever was chained to it
// does not follow.
void Planet::AddHint(const engine::Rect& rect, std::function<void()> onFinished) {
    MaskHint* hint = MaskHint::create(rect);
    if (!hint) {
        return;
    }
    if (onFinished) {
        hint->setFinishCallBack([onFinished = std::move(onFinished)](MaskHint*) { onFinished(); });
    }
    addChild(hint, kPopupZ);
}

// A can must be left when this is called, as the count is lowered unchecked, for example from 6 to
// 5.
void Planet::OpenLevel(engine::ui::Button* point, const std::string& levelKey, const std::string& npcId) {
    --_cans;
    point->setTag(kStartedTag);
    const LevelSceneFactory& factory = levelSceneFactory();
    engine::Scene* scene = factory ? factory(levelKey, npcId) : GameScene::createScene(levelKey, npcId);
    if (scene) {
        engine::Director::getInstance().pushScene(scene);
    }
}

} // namespace Koboru
