#pragma once

#include "engine/events/EventKeyboard.h"

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <cstddef>
#include <functional>
#include <map>

namespace game_controllers {
// How far the left stick must lean (of SDL's 32767) to hold a direction; a resting stick drifts well below it.
constexpr int kStickDeadZone = 12000;
} // namespace game_controllers

// The game controllers plugged in, read through SDL's game-controller API as the keys they stand for: the left
// stick and the d-pad hold the left or right arrow, the south button (A) holds space. No other button or axis
// means anything, so menus and dialogs stay touch and mouse only. A controller is opened when it is plugged in
// (or was at the start) and closed when it is pulled out, which first releases every key it held.
class GameControllers {
public:
    using KeyCode = engine::EventKeyboard::KeyCode;
    // A key a controller (by its joystick instance id) starts or stops holding.
    using KeySink = std::function<void(int controller, KeyCode code, bool pressed)>;

    explicit GameControllers(KeySink sink) : _sink(std::move(sink)) {}
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // Opens every controller plugged in already (their device-added events may have gone before we listened).
    void openPresent();
    // True when the event was a controller's (it is then taken care of).
    bool handle(const SDL_Event& event);
    size_t count() const { return _pads.size(); }

private:
    // What a controller's inputs are doing, and the keys it holds for them.
    struct Pad {
        SDL_GameController* controller = nullptr;
        int stick = 0; // -1 left, 0 centred, 1 right
        bool dpadLeft = false;
        bool dpadRight = false;
        bool south = false;
        bool holdsLeft = false;
        bool holdsRight = false;
        bool holdsSpace = false;
    };

    void open(int deviceIndex);
    void close(SDL_JoystickID id);
    // Sends the key changes between what the pad holds and what its inputs ask for.
    void update(SDL_JoystickID id, Pad& pad, bool released = false);

    KeySink _sink;
    std::map<SDL_JoystickID, Pad> _pads;
};
