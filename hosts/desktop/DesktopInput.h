#pragma once

#include "desktop/GameControllers.h"
#include "desktop/HeldKeys.h"
#include "engine/base/Size.h"
#include "engine/events/TouchInput.h"

#include <SDL_events.h>
#include <SDL_keycode.h>

#include <functional>
#include <set>

namespace engine {
class Application;
class Director;
} // namespace engine
class InputRecorder;
struct SDL_Window;

// What the window's events mean to the game: the left mouse button is a touch, keys are keys (but F11 and
// Alt+Enter toggle fullscreen), typed text is text, minimise and restore are background and foreground, game
// controllers are the arrow and space keys they stand for, and a new window size is a new letterboxed mapping of
// the design area. Keys reach the game as a script's key lines do, and a recorder, when given, is told every input
// as it is sent, so a run with a controller replays headless as keys.
class DesktopInput {
public:
    // screenMapped is told the drawable size (pixels) each time the mapping changes (the renderer follows it).
    DesktopInput(engine::Application& app, SDL_Window* window, InputRecorder* recorder,
                 std::function<void(const engine::Size&)> screenMapped = {});

    void handle(const SDL_Event& event);
    bool quitRequested() const { return _quit; }

    // The Director's frame size from the window's drawable, then screenMapped.
    void resized();
    // Between a desktop-sized fullscreen window and the window it was.
    void toggleFullscreen();
    const GameControllers& controllers() const { return _controllers; }

private:
    // The keyboard's holder among the controllers' (which are joystick instance ids, never negative).
    static constexpr int kKeyboard = -1;

    engine::Vec2 toDesign(int x, int y) const;
    void keyboard(const SDL_KeyboardEvent& key);
    void holdKey(int holder, int keyCode, bool pressed);
    void sendKey(int keyCode, bool pressed);
    void pointer(Uint32 kind, engine::Vec2 at);
    void windowEvent(const SDL_WindowEvent& window);

    engine::Application& _app;
    SDL_Window* _window;
    InputRecorder* _recorder;
    std::function<void(const engine::Size&)> _screenMapped;
    engine::Director& _director;
    engine::TouchInput _touches;
    HeldKeys _heldKeys;
    GameControllers _controllers;
    bool _quit = false;
    bool _background = false;
};
