#pragma once

#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

#include <functional>

namespace engine {
class Event;
class Sprite;
class Touch;
} // namespace engine

namespace Koboru {

namespace joystick {
constexpr float kWidth = 180.0f; // design units: the area whose touches the joystick takes
constexpr float kHeight = 140.0f;
constexpr float kBaseX = 35.0f;
constexpr float kBaseY = 40.0f;
constexpr int kBaseZOrder = -1;
constexpr float kDeadZone = 3.0f;     // design units of horizontal drag before a direction counts
constexpr float kTravelInset = 10.0f; // the knob stops this far short of the base's half width
constexpr const char* kBasePicture = "images/controll-button/controll-button-rf.png";
constexpr const char* kKnobPicture = "images/controll-button/controll-button-dot.png";
} // namespace joystick

// The horizontal on-screen stick of a level: a base picture with a knob that follows the finger sideways. A drag
// reports a direction once when it first leaves the dead zone and again only when it crosses to the other side;
// lifting (or losing) the finger reports a stop and puts the knob back. Touches are taken only when they begin
// inside the joystick's 180 x 140 area (its bounding box in its parent's coordinates, against the touch's design
// point, so the joystick belongs on a layer at the origin); taken touches are swallowed.
class Joystick : public engine::Layer {
public:
    using Callback = std::function<void(Joystick*)>;

    static Joystick* create();

    void setPressLeft(Callback callback) { _pressLeft = std::move(callback); }
    void setPressRight(Callback callback) { _pressRight = std::move(callback); }
    void setPressStop(Callback callback) { _pressStop = std::move(callback); }

    engine::Sprite* getBase() const { return _base; }
    engine::Sprite* getKnob() const { return _knob; }
    // The knob's rest position in the base: the centre of the base picture.
    const engine::Vec2& getKnobHome() const { return _knobHome; }
    bool isActive() const { return _active; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

protected:
    Joystick() = default;
    bool init() override;

private:
    engine::Sprite* _base = nullptr; // child
    engine::Sprite* _knob = nullptr; // child of the base
    engine::Vec2 _knobHome;
    bool _active = false;
    bool _leftSent = false;
    bool _rightSent = false;
    Callback _pressLeft;
    Callback _pressRight;
    Callback _pressStop;
};

} // namespace Koboru
