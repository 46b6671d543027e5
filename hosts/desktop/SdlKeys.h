#pragma once

#include "engine/events/EventKeyboard.h"

#include <SDL_keycode.h>

// The engine's key code for an SDL key, KEY_NONE for keys the game does not use.
engine::EventKeyboard::KeyCode keyCodeFromSdl(SDL_Keycode key);
