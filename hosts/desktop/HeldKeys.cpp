/*
 * Keeps a set of holders per key code and erases the entry with its last holder, so isHeld() needs
 * only look for an entry.
 */
#include "desktop/HeldKeys.h"

bool HeldKeys::press(int holder, int keyCode) {
    std::set<int>& holders = _holders[keyCode];
    const bool first = holders.empty();
    holders.insert(holder);
    return first;
}

bool HeldKeys::release(int holder, int keyCode) {
    const auto it = _holders.find(keyCode);
    if (it == _holders.end() || it->second.erase(holder) == 0) {
        return false;
    }
    if (!it->second.empty()) {
        return false;
    }
    _holders.erase(it);
    return true;
}
