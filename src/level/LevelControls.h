#pragma once

#include "engine/events/EventKeyboard.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class Touch;
} // namespace engine

namespace Koboru {

class IPlayer;
class Joystick;

namespace level_controls {
// Layout in design units; both controls sit at the heads-up display's z-order.
constexpr int kZOrder = 2;
constexpr float kJumpButtonX = 500.0f;
constexpr float kJumpButtonY = 0.0f;
constexpr float kJumpButtonWidth = 140.0f;
constexpr float kJumpButtonHeight = 130.0f;
constexpr float kJumpPictureX = 45.0f;
constexpr float kJumpPictureY = 40.0f;
constexpr int kJumpPictureZOrder = -1;
constexpr const char* kJumpPicture = "images/controll-button/controll-button-up.png";
} // namespace level_controls

// Everything that steers the cat in a level: the joystick in the bottom-left corner, the invisible jump button in
// the bottom-right area (a 140 x 130 touch area showing only its picture) and the arrow keys and space bar. All
// of them end in the cat's IPlayer operations. The level scene adds this layer at the origin with the heads-up
// display; the keyboard listener is bound to the layer, so keys steer the cat exactly while it is on the stage.
// The cat is borrowed: whoever replaces or removes it hands over the new one (or none) with setPlayer.
class LevelControls : public engine::Layer {
public:
    // The phases of a touch on a button, as the jump handler receives them.
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };

    static LevelControls* create(IPlayer* player);

    void setPlayer(IPlayer* player) { _player = player; }
    IPlayer* getPlayer() const { return _player; }
    Joystick* getJoystick() const { return _joystick; }
    engine::Node* getJumpButton() const { return _jumpButton; }

    // Joystick reports.
    void PressLeft();
    void PressRight();
    void PressStop();
    // The jump button: jumps when a touch begins on it, nothing for the other phases.
    void PressUp(engine::Node* sender, TouchEventType type);

    // left arrow: runLeft / runLeftStop; right arrow: runRight / runRightStop; space: jump on press.
    void onKeyPressed(engine::EventKeyboard::KeyCode code, engine::Event* event);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

protected:
    LevelControls() = default;
    bool initWithPlayer(IPlayer* player);

private:
    void addJumpButton();
    void addJoystick();
    void listenToKeys();

    IPlayer* _player = nullptr;
    Joystick* _joystick = nullptr;       // child
    engine::Node* _jumpButton = nullptr; // child
};

} // namespace Koboru
