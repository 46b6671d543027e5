/*
 * Pays out one reward, choosing by its item id between the user's coins and the user's bag.
 */
#include "record/TimedRewards.h"

#include "record/User.h"

namespace Koboru::timed_rewards {

void PayReward(const Reward& reward) {
    User& user = User::getInstance();
    if (reward.itemId == kCoinItemId) {
        user.addMoney(reward.amount);
    } else {
        user.addItem(reward.itemId, reward.amount);
    }
}

} // namespace Koboru::timed_rewards
