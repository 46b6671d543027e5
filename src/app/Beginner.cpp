/*
 * Plays a story talk in a scene of its own, then moves on to a planet that has a single level.
 * init sets the talk's story and callback before showing it. When the talk reports its end,
 * OnTalkFinished builds the planet's scene and makes the director replace this one.
 */
#include "app/Beginner.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "screens/Planet.h"
#include "services/ADHander.h"
#include "story/TalkScene.h"

namespace Koboru {

using namespace beginner;

engine::Scene* Beginner::createScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}

Beginner* Beginner::create() {
    auto* layer = new Beginner();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Beginner::init() {
    if (!Layer::init()) {
        return false;
    }
    _talk = TalkScene::create();
    _talk->setStoryKey(kStory, kStoryKey, kStoryStep);
    _talk->setCallBack([this](TalkScene*) { OnTalkFinished(); });
    _talk->Show();
    addChild(_talk);
    ADHander::getInstance().CheckAllAD();
    return true;
}

void Beginner::OnTalkFinished() {
    // The finished talk removes itself from this layer, so the pointer is cleared before it can
    // dangle; getTalk returns null from here on.
    _talk = nullptr;
    engine::Scene* scene = engine::Scene::create();
    Planet* planet = Planet::create();
    planet->SetPlanetID(kPlanet);
    planet->SetLevel({PlanetLevelSetting(kLevel, kNpc)});
    scene->addChild(planet);
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    if (audio.isBackgroundMusicPlaying()) {
        audio.stopBackgroundMusic();
    }
    engine::Director::getInstance().replaceScene(scene);
}

} // namespace Koboru
