/*
 * Maps SDL key codes to the engine's: letters, digits and function keys by offset within their
 * ranges, the others through a switch.
 */
#include "desktop/SdlKeys.h"

using KeyCode = engine::EventKeyboard::KeyCode;

KeyCode keyCodeFromSdl(SDL_Keycode key) {
    // Relies on both enumerations running in the same order without gaps: SDLK_c is SDLK_a + 2 and
    // becomes KEY_A + 2.
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_F1) + (key - SDLK_F1));
    }
    switch (key) {
    case SDLK_LEFT:
        return KeyCode::KEY_LEFT_ARROW;
    case SDLK_RIGHT:
        return KeyCode::KEY_RIGHT_ARROW;
    case SDLK_UP:
        return KeyCode::KEY_UP_ARROW;
    case SDLK_DOWN:
        return KeyCode::KEY_DOWN_ARROW;
    case SDLK_SPACE:
        return KeyCode::KEY_SPACE;
    // The keypad's Enter shares a code with the main one, so the game cannot tell them apart; left
    // and right modifiers are merged likewise below.
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::KEY_ENTER;
    case SDLK_ESCAPE:
        return KeyCode::KEY_ESCAPE;
    case SDLK_BACKSPACE:
        return KeyCode::KEY_BACKSPACE;
    case SDLK_TAB:
        return KeyCode::KEY_TAB;
    case SDLK_DELETE:
        return KeyCode::KEY_DELETE;
    case SDLK_HOME:
        return KeyCode::KEY_HOME;
    case SDLK_END:
        return KeyCode::KEY_END;
    case SDLK_PAGEUP:
        return KeyCode::KEY_PG_UP;
    case SDLK_PAGEDOWN:
        return KeyCode::KEY_PG_DOWN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return KeyCode::KEY_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return KeyCode::KEY_CTRL;
    case SDLK_LALT:
    case SDLK_RALT:
        return KeyCode::KEY_ALT;
    case SDLK_AC_BACK:
        return KeyCode::KEY_BACK;
    // DesktopInput drops keys that map to KEY_NONE, so a new key needs a case here to reach the
    // game.
    default:
        return KeyCode::KEY_NONE;
    }
}
