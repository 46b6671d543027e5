/*
 * Changes the game record's coins and items and passes gains on to the counters, holding the
 * record by reference, so the record must outlive the user.
 */
#include "record/User.h"

#include "record/Counter.h"
#include "services/LogHander.h"

#include <string>

namespace Koboru {

namespace {

// The daily quest that counts coins earned.
constexpr int kCoinDailyQuest = 5;

std::unique_ptr<User>& instanceSlot() {
    static std::unique_ptr<User> instance;
    return instance;
}

} // namespace

User& User::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new User(GameRecord::getInstance()));
    }
    return *slot;
}

void User::destroyInstance() {
    instanceSlot().reset();
}

User::User(GameRecord& record) : _record(record), _bag(record.bag) {}

int User::getMoney() const {
    return _record.money;
}

void User::addMoney(int n) {
    // The sum is made in 64 bits, so it is clamped instead of overflowing. The quest is credited
    // with the full n.
    _record.money = clampToInt(int64_t{_record.money} + n);
    _record.UpdateDailyQuest(kCoinDailyQuest, n);
}

void User::subMoney(int n) {
    // Taking 150 from 100 coins stores 0 and reports no shortfall.
    const int64_t left = int64_t{_record.money} - n;
    _record.money = left < 0 ? 0 : clampToInt(left);
}

void User::addItem(int itemId, int n) {
    const std::string id = std::to_string(itemId);
    _record.AddSystemItem("Item" + id, n);
    LogHander::getInstance().AddItem(id, n);
    _bag.addItem(itemId, n);
}

std::vector<Item> User::getItemList() const {
    return _bag.getItemList();
}

} // namespace Koboru
