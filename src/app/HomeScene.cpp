/*
 * Shows a logo, then the title screen, and leads from there into the game. Entering the scene
 * starts a delay, after which LoadHome adds the pictures, the button, the music and a touch
 * listener. The button and the listener both end in TapToStart, which reads the save to choose the
 * next scene. Two members act as guards: _startButton lets the title be built once, and _started
 * lets the scene be left once.
 */
#include "app/HomeScene.h"

#include "app/Beginner.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Button.h"
#include "record/GameRecord.h"
#include "screens/Room.h"

namespace Koboru {

using namespace home_scene;

namespace {

// A missing picture leaves its place empty; the title still works.
engine::Sprite* addPicture(engine::Node* parent, const char* file, const engine::Vec2& position,
                           const engine::Vec2& anchor = engine::Vec2::ANCHOR_BOTTOM_LEFT) {
    // Callers that animate the picture must test the result for null. With the default anchor the
    // position is the picture's lower left corner.
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) {
        return nullptr;
    }
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

// Plays the two actions in turn without end. The second has to undo the first, or the picture
// would not start each round from the same place.
engine::Action* forever(engine::FiniteTimeAction* first, engine::FiniteTimeAction* second) {
    return engine::RepeatForever::create(engine::Sequence::create(first, second));
}

} // namespace

engine::Scene* HomeScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}

HomeScene* HomeScene::create() {
    auto* layer = new HomeScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool HomeScene::init() {
    if (!Layer::init()) {
        return false;
    }
    _logo = addPicture(this, kLogo, kCentre, engine::Vec2::ANCHOR_MIDDLE);
    return true;
}

void HomeScene::onEnter() {
    // The base class enters first, so the delay is started on a layer that is already running.
    Layer::onEnter();
    runAction(engine::Sequence::create(engine::DelayTime::create(kLogoSeconds),
                                       engine::CallFunc::create([this] { LoadHome(); })));
}

void HomeScene::LoadHome() {
    // The button doubles as the sign that the title is built. Each onEnter schedules this method,
    // and a second pass would add the pictures and the listener again.
    if (_startButton) {
        return;
    }
    addPicture(this, kBackground, kCentre, engine::Vec2::ANCHOR_MIDDLE);
    if (engine::Sprite* main = addPicture(this, kMain, kMainPosition)) {
        // The two offsets cancel out, so the picture is back at kMainPosition after each pair and
        // does not drift.
        main->runAction(forever(engine::MoveBy::create(kMainBobSeconds, kMainBob),
                                engine::MoveBy::create(kMainBobSeconds, -kMainBob)));
    }
    if (engine::Sprite* comet = addPicture(this, kComet, kCometStart)) {
        // MoveTo has a fixed target: without the jump back, the comet would stay at kCometEnd from
        // the second round on.
        comet->runAction(forever(engine::MoveTo::create(kCometSeconds, kCometEnd), engine::Place::create(kCometStart)));
    }
    if (engine::Sprite* rocket = addPicture(this, kRocket, kRocketStart)) {
        // MoveBy is relative, so without Place each round would begin where the last one ended and
        // carry the rocket ever further away.
        rocket->runAction(
            forever(engine::MoveBy::create(kRocketSeconds, kRocketFlight), engine::Place::create(kRocketStart)));
    }
    addPicture(this, kTitle, kTitlePosition);

    _startButton = engine::ui::Button::create(kStartButton);
    _startButton->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    _startButton->setPosition(kStartButtonPosition);
    _startButton->addClickEventListener([this](engine::Ref* sender) { TapToStart(sender); });
    addChild(_startButton);

    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.playBackgroundMusic(kMusic, true);
    audio.setBackgroundMusicVolume(kMusicVolume);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        TapToStart(this);
        // Returning true claims the touch, and only a claimed touch is swallowed.
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void HomeScene::TapToStart(engine::Ref*) {
    if (_started) {
        return;
    }
    // Set before the scene is replaced, so a second tap, or one that arrives by both the button
    // and the listener, does not replace it twice.
    _started = true;
    engine::Director& director = engine::Director::getInstance();
    // A count of zero leads to the tutorial; one or more goes straight to the room.
    if (GameRecord::getInstance().GetSystemItemCount(kSeenTutorial) < 1) {
        director.replaceScene(Beginner::createScene());
        return;
    }
    director.replaceScene(Room::createScene());
}

} // namespace Koboru
