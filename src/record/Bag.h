#pragma once

#include "record/GameRecord.h"

#include <vector>

namespace Koboru {

// Operations on an item map (normally the record's `bag`): owned counts and pieces placed in the home room. It
// keeps no data of its own and never saves; the caller saves "bag". The operations keep
// 0 <= usedInRoom <= count for every item. Results of 1 mean success and 0 failure.
class Bag {
public:
    explicit Bag(GameRecord::ItemMap& items) : _items(items) {}

    // Creates the item at count 0 if it was never owned, then adds `n`.
    void addItem(int itemId, int n);
    // Takes `n` usable pieces; fails when fewer are usable. Placed pieces are never touched.
    int removeItem(int itemId, int n);
    bool checkHaveItem(int itemId, int n) const;
    int getUseableItem(int itemId) const;
    // Places one usable piece in the room.
    int useInRoom(int itemId);
    // Takes one piece back from the room; 1 for any owned item, even with none placed.
    int retrunFromRoom(int itemId);
    // Copies of the items with at least one usable piece, by item id ascending.
    std::vector<Item> getItemList() const;

private:
    GameRecord::ItemMap& _items;
};

} // namespace Koboru
