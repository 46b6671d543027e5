#pragma once

#include <map>
#include <set>

// Keys held by several devices at once (the keyboard and each game controller). The game sees a key go down when
// the first of them presses it and up when the last lets go, so centring a controller's stick does not stop a cat
// the arrow key still runs, and a key up nobody pressed (Enter after Alt+Enter) reaches nobody.
class HeldKeys {
public:
    // True when nobody held the key before.
    bool press(int holder, int keyCode);
    // True when the holder was the key's last one.
    bool release(int holder, int keyCode);
    bool isHeld(int keyCode) const { return _holders.count(keyCode) != 0; }

private:
    std::map<int, std::set<int>> _holders; // key code -> its holders
};
