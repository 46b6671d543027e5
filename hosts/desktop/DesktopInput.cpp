/*
 * Turns SDL events into game input. Controllers are offered each event first; the rest is
 * dispatched by type to the window, pointer, key and text paths. Keyboard and controllers meet in
 * holdKey, whose shared table of holders lets a key through only on its first press and last
 * release. A recorder, when there is one, is told of an input just before the game is, in the
 * units the game receives.
 */
#include "desktop/DesktopInput.h"

#include "desktop/SdlKeys.h"
#include "engine/app/Application.h"
#include "engine/events/TextInput.h"
#include "engine/scene/Director.h"
#include "headless/InputRecorder.h"
#include "headless/ScriptInput.h"

#include <SDL.h>

#include <algorithm>

namespace {

constexpr int64_t kMousePointer = 0;

} // namespace

// Opens the controllers already present, so SDL's controller subsystem must be running by now for
// them to be found. The key callback uses _heldKeys, which is declared, and so built, before
// _controllers.
DesktopInput::DesktopInput(engine::Application& app, SDL_Window* window, InputRecorder* recorder,
                           std::function<void(const engine::Size&)> screenMapped)
    : _app(app), _window(window), _recorder(recorder), _screenMapped(std::move(screenMapped)),
      _director(engine::Director::getInstance()),
      _controllers([this](int controller, GameControllers::KeyCode code, bool pressed) {
          holdKey(controller, static_cast<int>(code), pressed);
      }) {
    _controllers.openPresent();
}

void DesktopInput::resized() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    const engine::Size drawable{static_cast<float>(w), static_cast<float>(h)};
    // Set before the callback runs, since the desktop host's callback maps the screen through this
    // same Director.
    _director.setFrameSize(drawable);
    if (_screenMapped) {
        _screenMapped(drawable);
    }
}

void DesktopInput::toggleFullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
    // The desktop fullscreen flag contains the SDL_WINDOW_FULLSCREEN bit, so the test above
    // recognises both kinds of fullscreen.
    SDL_SetWindowFullscreen(_window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // The size-changed event follows, but the drawable may have its new size already; map it now so no frame
    // is drawn or touched under the old mapping.
    resized();
}

// Window coordinates (points, top-left origin) to design units.
engine::Vec2 DesktopInput::toDesign(int x, int y) const {
    int windowW = 1, windowH = 1, drawableW = 1, drawableH = 1;
    SDL_GetWindowSize(_window, &windowW, &windowH);
    SDL_GL_GetDrawableSize(_window, &drawableW, &drawableH);
    // On a high-density display the drawable has more pixels than the window has points: with 1280
    // points across 2560 pixels, sx is 2 and x = 100 becomes 200. The max keeps a zero-sized
    // window from dividing by zero.
    const float sx = static_cast<float>(drawableW) / static_cast<float>(std::max(windowW, 1));
    const float sy = static_cast<float>(drawableH) / static_cast<float>(std::max(windowH, 1));
    return _director.convertToGL(engine::Vec2{x * sx, y * sy});
}

// Forwards to the global sendKey; without the leading :: the method would call itself.
void DesktopInput::sendKey(int keyCode, bool pressed) {
    if (_recorder) {
        _recorder->key(keyCode, pressed);
    }
    ::sendKey(keyCode, pressed);
}

void DesktopInput::holdKey(int holder, int keyCode, bool pressed) {
    // If the keyboard and a controller both hold the left arrow, only the first press and the last
    // release are sent.
    if (pressed ? _heldKeys.press(holder, keyCode) : _heldKeys.release(holder, keyCode)) {
        sendKey(keyCode, pressed);
    }
}

void DesktopInput::keyboard(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const bool pressed = key.type == SDL_KEYDOWN;
    const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    // Repeats are excluded, so holding F11 toggles once.
    if (pressed && !key.repeat && (sym == SDLK_F11 || (enter && (key.keysym.mod & KMOD_ALT) != 0))) {
        toggleFullscreen(); // its key up finds the key not held and goes nowhere
        return;
    }
    const auto code = static_cast<int>(keyCodeFromSdl(sym));
    if (code == static_cast<int>(engine::EventKeyboard::KeyCode::KEY_NONE)) {
        return;
    }
    // Auto-repeats skip holdKey, which would swallow them because the keyboard already holds the
    // key.
    if (!key.repeat) {
        holdKey(kKeyboard, code, pressed);
    } else if (pressed && engine::TextInput::isActive() && sym == SDLK_BACKSPACE) {
        sendKey(code, true); // a held backspace keeps deleting
    }
}

// Any kind other than button down or motion is taken as a release.
void DesktopInput::pointer(Uint32 kind, engine::Vec2 at) {
    const int finger = static_cast<int>(kMousePointer);
    if (kind == SDL_MOUSEBUTTONDOWN) {
        if (_recorder) {
            _recorder->down(finger, at);
        }
        _touches.pointerDown(kMousePointer, at);
    } else if (kind == SDL_MOUSEMOTION) {
        if (_recorder) {
            _recorder->move(finger, at);
        }
        _touches.pointerMove(kMousePointer, at);
    } else {
        if (_recorder) {
            _recorder->up(finger, at);
        }
        _touches.pointerUp(kMousePointer, at);
    }
}

void DesktopInput::windowEvent(const SDL_WindowEvent& window) {
    if (window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // SDL sends this event for resizes by the user and by the program alike, so toggling
        // fullscreen arrives here too.
        resized();
    } else if (window.event == SDL_WINDOWEVENT_MINIMIZED && !_background) {
        // The flag pairs the two notifications: a second minimise is ignored, and so is a restore
        // that follows a maximise rather than a minimise.
        _background = true;
        if (_recorder) {
            _recorder->background();
        }
        // Touches in progress are cancelled before the application hears that it is in the
        // background.
        _touches.cancelAll();
        _app.applicationDidEnterBackground();
    } else if (window.event == SDL_WINDOWEVENT_RESTORED && _background) {
        _background = false;
        if (_recorder) {
            _recorder->foreground();
        }
        _app.applicationWillEnterForeground();
    }
}

void DesktopInput::handle(const SDL_Event& e) {
    if (_controllers.handle(e)) {
        return;
    }
    switch (e.type) {
    case SDL_QUIT:
        _quit = true;
        break;
    case SDL_WINDOWEVENT:
        windowEvent(e.window);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
            pointer(e.type, toDesign(e.button.x, e.button.y));
        }
        break;
    case SDL_MOUSEMOTION:
        // Motion without the left button held is hovering, which has no touch counterpart.
        if (e.motion.state & SDL_BUTTON_LMASK) {
            pointer(SDL_MOUSEMOTION, toDesign(e.motion.x, e.motion.y));
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        keyboard(e.key);
        break;
    case SDL_TEXTINPUT:
        if (_recorder) {
            _recorder->text(e.text.text);
        }
        engine::TextInput::insertText(e.text.text);
        break;
    default:
        break;
    }
}
