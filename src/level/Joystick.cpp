/*
 * Turns a horizontal finger drag on a small screen area into left, right and stop callbacks. The
 * touch listener feeds onTouchBegan, onTouchMoved and onTouchEnded, and _active gates the moves
 * between them. _leftSent and _rightSent remember the side last reported, so a steady drag does
 * not repeat its callback; lifting the finger clears both. The knob's rest position, taken from
 * the base picture's size, also sets how far it can travel.
 */
#include "level/Joystick.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/sprites/Sprite.h"

#include <algorithm>
#include <cmath>

namespace Koboru {

namespace {

// A missing picture leaves an empty sprite, so the joystick still builds (with no travel for the knob).
engine::Sprite* pictureOrEmpty(const char* file) {
    if (engine::Sprite* sprite = engine::Sprite::create(file)) {
        return sprite;
    }
    engine::logAt(engine::LogLevel::Warning, "joystick: picture \"%s\" is missing", file);
    return engine::Sprite::create();
}

} // namespace

Joystick* Joystick::create() {
    auto* joystick = new Joystick();
    joystick->init();
    joystick->autorelease();
    return joystick;
}

bool Joystick::init() {
    engine::Layer::init();
    setContentSize(engine::Size{joystick::kWidth, joystick::kHeight});

    _base = pictureOrEmpty(joystick::kBasePicture);
    _base->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    _base->setPosition(joystick::kBaseX, joystick::kBaseY);
    addChild(_base, joystick::kBaseZOrder);

    _knob = pictureOrEmpty(joystick::kKnobPicture);
    const engine::Size& baseSize = _base->getContentSize();
    // The knob is a child of the base, so its rest position is in the base's own coordinates.
    _knobHome = engine::Vec2{baseSize.width / 2.0f, baseSize.height / 2.0f};
    _knob->setPosition(_knobHome);
    _base->addChild(_knob);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    // Bound to the base: the listener lives and dies with it, and the joystick (its parent) outlives it.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _base);
    return true;
}

bool Joystick::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!getBoundingBox().containsPoint(touch->getLocation())) {
        return false;
    }
    _active = true;
    return true;
}

void Joystick::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!_active) {
        return;
    }
    const engine::RefPtr<Joystick> self(this); // a callback may take the joystick off the stage
    // The floor of zero keeps the clamp range valid when the base is empty: no drag then passes
    // the dead zone and no direction is reported. A base 120 wide gives home 60 and travel 50, so
    // a drag of 80 moves the knob by 50.
    const float travel = std::max(0.0f, _knobHome.x - joystick::kTravelInset);
    const float dx = std::clamp(touch->getLocation().x - touch->getStartLocation().x, -travel, travel);
    // Inside the dead zone the knob and the sent flags stay as they were, so drifting back near
    // the start and out again on the same side reports nothing new.
    if (std::fabs(dx) < joystick::kDeadZone) {
        return;
    }
    if (dx > 0.0f) {
        if (!_rightSent && _pressRight) {
            _pressRight(this);
        }
        _rightSent = true;
        _leftSent = false;
    } else {
        if (!_leftSent && _pressLeft) {
            _pressLeft(this);
        }
        _leftSent = true;
        _rightSent = false;
    }
    _knob->setPosition(_knobHome.x + dx, _knobHome.y);
}

void Joystick::onTouchEnded(engine::Touch*, engine::Event*) {
    // State and knob are reset before the callback, so it sees the joystick at rest.
    _active = false;
    _leftSent = false;
    _rightSent = false;
    _knob->setPosition(_knobHome);
    if (_pressStop) {
        _pressStop(this);
    }
}

} // namespace Koboru
