/*
 * Turns touches and keys into run, stop and jump calls on the borrowed cat. Setup stores the cat,
 * then builds the jump button, the joystick and the key listener, whose callbacks all capture this
 * layer. Joystick reports and button touches pass through the Press methods, while keys call the
 * cat directly. Each path reads the current cat pointer when the input arrives, so a cat replaced
 * through setPlayer takes effect at the next input, and with no cat the input does nothing.
 */
#include "level/LevelControls.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/sprites/Sprite.h"
#include "level/IPlayer.h"
#include "level/Joystick.h"

namespace Koboru {

using KeyCode = engine::EventKeyboard::KeyCode;

LevelControls* LevelControls::create(IPlayer* player) {
    auto* controls = new LevelControls();
    controls->initWithPlayer(player);
    // The new layer is handed to the autorelease pool, so the caller has to add it to a parent or
    // retain it to keep it.
    controls->autorelease();
    return controls;
}

bool LevelControls::initWithPlayer(IPlayer* player) {
    engine::Layer::init();
    _player = player;
    addJumpButton();
    addJoystick();
    listenToKeys();
    return true;
}

void LevelControls::addJumpButton() {
    using namespace level_controls;
    // The button is a plain node with a size: it draws nothing itself, and the touch test below
    // relies on that size and the bottom-left anchor.
    _jumpButton = engine::Node::create();
    _jumpButton->setContentSize(engine::Size{kJumpButtonWidth, kJumpButtonHeight});
    _jumpButton->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    _jumpButton->setPosition(kJumpButtonX, kJumpButtonY);
    if (engine::Sprite* picture = engine::Sprite::create(kJumpPicture)) {
        picture->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
        picture->setPosition(kJumpPictureX, kJumpPictureY);
        _jumpButton->addChild(picture, kJumpPictureZOrder);
    } else {
        // A missing picture costs only the looks; the touch area is still added and works.
        engine::logAt(engine::LogLevel::Warning, "level controls: picture \"%s\" is missing", kJumpPicture);
    }
    addChild(_jumpButton, kZOrder);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    // A touch that onTouchBegan accepts is kept from the listeners after this one, so a jump press
    // does not also act on what lies beneath.
    listener->setSwallowTouches(true);
    engine::Node* button = _jumpButton;
    listener->onTouchBegan = [this, button](engine::Touch* touch, engine::Event*) {
        // The box is in the layer's coordinates and the touch in the scene's, so the two agree
        // only while the layer stands at the origin. The box spans x 500 to 640 and y 0 to 130: a
        // touch at (510, 20) is taken, one at (490, 20) is not.
        if (!button->getBoundingBox().containsPoint(touch->getLocation())) {
            // Refusing the touch here also means that none of its later phases reach this
            // listener.
            return false;
        }
        PressUp(button, TouchEventType::BEGAN);
        return true;
    };
    listener->onTouchMoved = [this, button](engine::Touch*, engine::Event*) { PressUp(button, TouchEventType::MOVED); };
    listener->onTouchEnded = [this, button](engine::Touch*, engine::Event*) { PressUp(button, TouchEventType::ENDED); };
    listener->onTouchCancelled = [this, button](engine::Touch*, engine::Event*) {
        PressUp(button, TouchEventType::CANCELED);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _jumpButton);
}

void LevelControls::addJoystick() {
    _joystick = Joystick::create();
    _joystick->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    _joystick->setPosition(0.0f, 0.0f);
    _joystick->setPressLeft([this](Joystick*) { PressLeft(); });
    _joystick->setPressRight([this](Joystick*) { PressRight(); });
    _joystick->setPressStop([this](Joystick*) { PressStop(); });
    addChild(_joystick, level_controls::kZOrder);
}

void LevelControls::listenToKeys() {
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyPressed = [this](KeyCode code, engine::Event* event) { onKeyPressed(code, event); };
    listener->onKeyReleased = [this](KeyCode code, engine::Event* event) { onKeyReleased(code, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void LevelControls::PressLeft() {
    if (_player) {
        _player->runLeft();
    }
}

void LevelControls::PressRight() {
    if (_player) {
        _player->runRight();
    }
}

void LevelControls::PressStop() {
    if (_player) {
        // The joystick's stop report carries no direction, so both runs are ended.
        _player->runLeftStop();
        _player->runRightStop();
    }
}

void LevelControls::PressUp(engine::Node*, TouchEventType type) {
    if (type == TouchEventType::BEGAN && _player) {
        _player->jump();
    }
}

void LevelControls::onKeyPressed(KeyCode code, engine::Event*) {
    if (!_player) {
        return;
    }
    switch (code) {
    case KeyCode::KEY_LEFT_ARROW:
        _player->runLeft();
        break;
    case KeyCode::KEY_RIGHT_ARROW:
        _player->runRight();
        break;
    case KeyCode::KEY_SPACE:
        _player->jump();
        break;
    default:
        break;
    }
}

void LevelControls::onKeyReleased(KeyCode code, engine::Event*) {
    if (!_player) {
        return;
    }
    switch (code) {
    case KeyCode::KEY_LEFT_ARROW:
        // Releasing an arrow ends only its own direction, unlike PressStop, which ends both.
        _player->runLeftStop();
        break;
    case KeyCode::KEY_RIGHT_ARROW:
        _player->runRightStop();
        break;
    default:
        break;
    }
}

} // namespace Koboru
