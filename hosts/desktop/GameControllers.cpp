/*
 * Reads SDL game controllers as held keys. Device events add and remove entries in _pads, keyed by
 * joystick instance id; stick and button events change a pad's input state. update() then compares
 * the keys those inputs ask for with the keys the pad holds and sends only the differences to the
 * sink.
 */
#include "desktop/GameControllers.h"

#include <SDL.h>

// Only closes the handles: unlike close(), it sends no key releases.
GameControllers::~GameControllers() {
    for (auto& [id, pad] : _pads) {
        SDL_GameControllerClose(pad.controller);
    }
}

void GameControllers::openPresent() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        open(i);
    }
}

// Button and stick events of controllers that are not open are still consumed, so the caller does
// not look at them again.
bool GameControllers::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        open(e.cdevice.which); // a device index
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        close(e.cdevice.which); // an instance id
        return true;
    case SDL_CONTROLLERAXISMOTION: {
        const auto it = _pads.find(e.caxis.which);
        if (it != _pads.end() && e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            using game_controllers::kStickDeadZone;
            // The threshold itself counts as centred: 12000 gives 0, 12001 gives 1 and -12001
            // gives -1.
            it->second.stick = e.caxis.value < -kStickDeadZone ? -1 : e.caxis.value > kStickDeadZone ? 1 : 0;
            update(it->first, it->second);
        }
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const auto it = _pads.find(e.cbutton.which);
        if (it == _pads.end()) {
            return true;
        }
        const bool down = e.cbutton.state == SDL_PRESSED;
        Pad& pad = it->second;
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            pad.dpadLeft = down;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            pad.dpadRight = down;
            break;
        case SDL_CONTROLLER_BUTTON_A:
            pad.south = down;
            break;
        default:
            return true;
        }
        update(it->first, pad);
        return true;
    }
    default:
        return false;
    }
}

void GameControllers::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    // Opening a controller twice would only count it twice in SDL; the device-added event of one opened at the
    // start comes too.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || _pads.count(id) != 0) {
        return;
    }
    // A controller that fails to open gets no entry, so its later events find no pad.
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) {
        _pads[id].controller = controller;
    }
}

void GameControllers::close(SDL_JoystickID id) {
    const auto it = _pads.find(id);
    if (it == _pads.end()) {
        return;
    }
    // Must come before the erase: it releases the keys recorded as held in the entry.
    update(id, it->second, true);
    SDL_GameControllerClose(it->second.controller);
    _pads.erase(it);
}

void GameControllers::update(SDL_JoystickID id, Pad& pad, bool released) {
    // held refers to the pad's own flag, so setting it below updates the pad. Stick and d-pad are
    // merged per direction: letting go of one keeps the arrow held while the other still asks for
    // it.
    const struct {
        bool& held;
        bool wanted;
        KeyCode code;
    } keys[] = {
        {pad.holdsLeft, !released && (pad.stick < 0 || pad.dpadLeft), KeyCode::KEY_LEFT_ARROW},
        {pad.holdsRight, !released && (pad.stick > 0 || pad.dpadRight), KeyCode::KEY_RIGHT_ARROW},
        {pad.holdsSpace, !released && pad.south, KeyCode::KEY_SPACE},
    };
    // Releases first: a stick swung from one side to the other stops the cat before it turns, as the keys do.
    for (const bool pressing : {false, true}) {
        for (const auto& key : keys) {
            if (key.held != key.wanted && key.wanted == pressing) {
                key.held = key.wanted;
                _sink(static_cast<int>(id), key.code, key.wanted);
            }
        }
    }
}
