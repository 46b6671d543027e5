/*
 * Keeps item counts and room placements in a map the caller owns. Adding and removing change
 * count, placing and returning change usedInRoom, and the difference between the two is what can
 * still be taken or placed. Entries are never erased, even at count 0.
 */
#include "record/Bag.h"

#include "record/Counter.h"

namespace Koboru {

namespace {

// Widened before subtracting, so the difference cannot overflow an int.
int64_t usable(const Item& item) {
    return int64_t{item.count} - item.usedInRoom;
}

} // namespace

void Bag::addItem(int itemId, int n) {
    auto [it, created] = _items.try_emplace(itemId, Item{itemId, 0, 0});
    Item& item = it->second;
    // A negative amount can take usable pieces but never the ones placed in the room.
    const int64_t count = int64_t{item.count} + n;
    // With 5 owned, 2 placed and n = -4 the sum is 1, so count stops at 2.
    item.count = clampToInt(count < item.usedInRoom ? item.usedInRoom : count);
}

int Bag::removeItem(int itemId, int n) {
    const auto it = _items.find(itemId);
    if (it == _items.end() || usable(it->second) < n) {
        return 0;
    }
    it->second.count = clampToInt(int64_t{it->second.count} - n);
    return 1;
}

bool Bag::checkHaveItem(int itemId, int n) const {
    const auto it = _items.find(itemId);
    // An item with no entry fails even for n = 0.
    return it != _items.end() && usable(it->second) >= n;
}

int Bag::getUseableItem(int itemId) const {
    const auto it = _items.find(itemId);
    return it == _items.end() ? 0 : clampToInt(usable(it->second));
}

int Bag::useInRoom(int itemId) {
    const auto it = _items.find(itemId);
    if (it == _items.end() || usable(it->second) <= 0) {
        return 0;
    }
    ++it->second.usedInRoom;
    return 1;
}

int Bag::retrunFromRoom(int itemId) {
    const auto it = _items.find(itemId);
    if (it == _items.end()) {
        return 0;
    }
    if (it->second.usedInRoom > 0) {
        --it->second.usedInRoom;
    }
    return 1;
}

std::vector<Item> Bag::getItemList() const {
    // The map is ordered by item id already.
    std::vector<Item> list;
    for (const auto& [id, item] : _items) {
        // Equivalent to having usable pieces, because usedInRoom never exceeds count.
        if (item.count != item.usedInRoom) {
            list.push_back(item);
        }
    }
    return list;
}

} // namespace Koboru
