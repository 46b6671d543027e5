#pragma once

#include "record/Bag.h"

#include <vector>

namespace Koboru {

// The wallet and bag through which screens earn and spend coins and gain items. It works in place on the game
// record's `money` and `bag` and never saves: callers save "misc" for coins, "bag" for items and "system_item"
// for the acquisition counters.
class User {
public:
    // Created on first use; creating it creates the record if needed.
    static User& getInstance();
    // Drops the user (tests; GameRecord::destroyInstance() calls it too).
    static void destroyInstance();

    int getMoney() const;
    // Adds coins and credits the coin daily quest with them.
    void addMoney(int n);
    // Takes coins; the balance stops at 0.
    void subMoney(int n);
    // Counts the acquisition ("Item" + id), reports it, and adds the pieces to the bag.
    void addItem(int itemId, int n);
    std::vector<Item> getItemList() const;
    Bag& getBag() { return _bag; }

    User(const User&) = delete;
    User& operator=(const User&) = delete;

private:
    explicit User(GameRecord& record);
    friend struct std::default_delete<User>;
    ~User() = default;

    GameRecord& _record;
    Bag _bag;
};

} // namespace Koboru
