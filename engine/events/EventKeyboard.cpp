/*
 * Translates between key codes and their names through one table indexed by the code's value. Code
 * to name is a direct lookup, while name to code scans the table and ignores case and the prefix.
 * A compile-time check ties the row order to the enumeration, and the direct lookup depends on it.
 */
#include "engine/events/EventKeyboard.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {

using KeyCode = EventKeyboard::KeyCode;

// In the order of the enumeration, so a code's name is found by its value.
constexpr std::array kKeyNames{
    std::pair{KeyCode::KEY_NONE, "KEY_NONE"},
    std::pair{KeyCode::KEY_BACKSPACE, "KEY_BACKSPACE"},
    std::pair{KeyCode::KEY_TAB, "KEY_TAB"},
    std::pair{KeyCode::KEY_ENTER, "KEY_ENTER"},
    std::pair{KeyCode::KEY_ESCAPE, "KEY_ESCAPE"},
    std::pair{KeyCode::KEY_SPACE, "KEY_SPACE"},
    std::pair{KeyCode::KEY_DELETE, "KEY_DELETE"},
    std::pair{KeyCode::KEY_LEFT_ARROW, "KEY_LEFT_ARROW"},
    std::pair{KeyCode::KEY_RIGHT_ARROW, "KEY_RIGHT_ARROW"},
    std::pair{KeyCode::KEY_UP_ARROW, "KEY_UP_ARROW"},
    std::pair{KeyCode::KEY_DOWN_ARROW, "KEY_DOWN_ARROW"},
    std::pair{KeyCode::KEY_HOME, "KEY_HOME"},
    std::pair{KeyCode::KEY_END, "KEY_END"},
    std::pair{KeyCode::KEY_PG_UP, "KEY_PG_UP"},
    std::pair{KeyCode::KEY_PG_DOWN, "KEY_PG_DOWN"},
    std::pair{KeyCode::KEY_SHIFT, "KEY_SHIFT"},
    std::pair{KeyCode::KEY_CTRL, "KEY_CTRL"},
    std::pair{KeyCode::KEY_ALT, "KEY_ALT"},
    std::pair{KeyCode::KEY_0, "KEY_0"},
    std::pair{KeyCode::KEY_1, "KEY_1"},
    std::pair{KeyCode::KEY_2, "KEY_2"},
    std::pair{KeyCode::KEY_3, "KEY_3"},
    std::pair{KeyCode::KEY_4, "KEY_4"},
    std::pair{KeyCode::KEY_5, "KEY_5"},
    std::pair{KeyCode::KEY_6, "KEY_6"},
    std::pair{KeyCode::KEY_7, "KEY_7"},
    std::pair{KeyCode::KEY_8, "KEY_8"},
    std::pair{KeyCode::KEY_9, "KEY_9"},
    std::pair{KeyCode::KEY_A, "KEY_A"},
    std::pair{KeyCode::KEY_B, "KEY_B"},
    std::pair{KeyCode::KEY_C, "KEY_C"},
    std::pair{KeyCode::KEY_D, "KEY_D"},
    std::pair{KeyCode::KEY_E, "KEY_E"},
    std::pair{KeyCode::KEY_F, "KEY_F"},
    std::pair{KeyCode::KEY_G, "KEY_G"},
    std::pair{KeyCode::KEY_H, "KEY_H"},
    std::pair{KeyCode::KEY_I, "KEY_I"},
    std::pair{KeyCode::KEY_J, "KEY_J"},
    std::pair{KeyCode::KEY_K, "KEY_K"},
    std::pair{KeyCode::KEY_L, "KEY_L"},
    std::pair{KeyCode::KEY_M, "KEY_M"},
    std::pair{KeyCode::KEY_N, "KEY_N"},
    std::pair{KeyCode::KEY_O, "KEY_O"},
    std::pair{KeyCode::KEY_P, "KEY_P"},
    std::pair{KeyCode::KEY_Q, "KEY_Q"},
    std::pair{KeyCode::KEY_R, "KEY_R"},
    std::pair{KeyCode::KEY_S, "KEY_S"},
    std::pair{KeyCode::KEY_T, "KEY_T"},
    std::pair{KeyCode::KEY_U, "KEY_U"},
    std::pair{KeyCode::KEY_V, "KEY_V"},
    std::pair{KeyCode::KEY_W, "KEY_W"},
    std::pair{KeyCode::KEY_X, "KEY_X"},
    std::pair{KeyCode::KEY_Y, "KEY_Y"},
    std::pair{KeyCode::KEY_Z, "KEY_Z"},
    std::pair{KeyCode::KEY_F1, "KEY_F1"},
    std::pair{KeyCode::KEY_F2, "KEY_F2"},
    std::pair{KeyCode::KEY_F3, "KEY_F3"},
    std::pair{KeyCode::KEY_F4, "KEY_F4"},
    std::pair{KeyCode::KEY_F5, "KEY_F5"},
    std::pair{KeyCode::KEY_F6, "KEY_F6"},
    std::pair{KeyCode::KEY_F7, "KEY_F7"},
    std::pair{KeyCode::KEY_F8, "KEY_F8"},
    std::pair{KeyCode::KEY_F9, "KEY_F9"},
    std::pair{KeyCode::KEY_F10, "KEY_F10"},
    std::pair{KeyCode::KEY_F11, "KEY_F11"},
    std::pair{KeyCode::KEY_F12, "KEY_F12"},
    std::pair{KeyCode::KEY_BACK, "KEY_BACK"},
};

// Compares each row's code with its index. If the KEY_TAB and KEY_ENTER rows were swapped, index 2
// would hold value 3 and the build would stop. Only rows that exist are checked, so a code
// appended to the enumeration needs its row added by hand.
constexpr bool namesFollowEnumeration() {
    for (size_t i = 0; i < kKeyNames.size(); ++i) {
        if (static_cast<size_t>(kKeyNames[i].first) != i) {
            return false;
        }
    }
    return true;
}
static_assert(namesFollowEnumeration(), "key name table must follow the KeyCode enumeration");

// Its length is what the name search cuts off, so every name in the table must begin with it.
constexpr std::string_view kPrefix = "KEY_";

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter: std::toupper is undefined for negative values, which a plain char
        // above 127 can give.
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string_view EventKeyboard::getKeyName(KeyCode keyCode) {
    const auto index = static_cast<size_t>(keyCode);
    // A value outside the table, including a negative one turned huge by the cast, yields
    // "KEY_NONE". The names are string literals, so the returned view stays valid.
    return index < kKeyNames.size() ? kKeyNames[index].second : kKeyNames[0].second;
}

std::optional<EventKeyboard::KeyCode> EventKeyboard::getKeyCodeByName(std::string_view name) {
    for (const auto& [code, full] : kKeyNames) {
        const std::string_view fullName = full;
        // Whole names are compared, so "back" finds KEY_BACK and not KEY_BACKSPACE, and "1" finds
        // KEY_1 and not KEY_F1.
        if (equalsIgnoringCase(name, fullName) || equalsIgnoringCase(name, fullName.substr(kPrefix.size()))) {
            return code;
        }
    }
    // An unknown or empty name ends here, which keeps it distinct from "none", a real match for
    // KEY_NONE.
    return std::nullopt;
}

} // namespace engine
