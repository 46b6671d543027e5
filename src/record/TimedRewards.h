#pragma once

#include <array>

namespace Koboru {

// The tables of the rewards that the network clock deals out: the six daily quests, the 15-day check-in cycle,
// the timed bonus and the coin-video scale. The record's timed rules and the daily quests screen read them.
namespace timed_rewards {

// An item id and how many; the coin id stands for coins.
struct Reward {
    int itemId = 0;
    int amount = 0;
};

struct DailyQuest {
    int needCount = 0;
    Reward reward;
};

struct TimeBonus {
    Reward reward;
    int waitSeconds = 0;
};

inline constexpr int kCoinItemId = 22002;
inline constexpr int kBigBonusItemId = 22000;
// Also the timed bonus's speed-up.
inline constexpr int kSpeedUpItemId = 22001;

// By daily-quest index. Quest 0 counts the others that reach their goal; quest 5 counts coins earned.
inline constexpr std::array<DailyQuest, 6> kDailyQuests{{
    {5, {22000, 1}},
    {1, {kCoinItemId, 30000}},
    {3, {2001, 1}},
    {1, {22001, 2}},
    {1, {kCoinItemId, 50000}},
    {50000, {21000, 3}},
}};

// Day 1 ... 15 of the check-in cycle, at index day - 1.
inline constexpr int kCheckInDays = 15;
inline constexpr std::array<Reward, kCheckInDays> kCheckInRewards{{
    {21000, 1},
    {22002, 30000},
    {22001, 1},
    {22002, 50000},
    {22000, 1},
    {22001, 2},
    {21000, 2},
    {22002, 70000},
    {2001, 1},
    {22000, 1},
    {22001, 3},
    {2001, 2},
    {21000, 3},
    {22002, 100000},
    {22000, 1},
}};

// By the draw r = (random draw) mod 10.
inline constexpr TimeBonus kBigBonus{{kBigBonusItemId, 1}, 21600};
inline constexpr std::array<TimeBonus, 10> kTimeBonusDraws{{
    kBigBonus,
    kBigBonus,
    {{21000, 2}, 7200},
    {{21000, 2}, 7200},
    {{21000, 2}, 7200},
    {{kCoinItemId, 50000}, 10800},
    {{kCoinItemId, 50000}, 10800},
    {{22001, 5}, 3600},
    {{22001, 5}, 3600},
    {{22001, 5}, 3600},
}};
// Seconds of smaller bonuses' waits, summed since the last big bonus, that earn the big bonus at the next draw.
inline constexpr int kBigBonusCarrySeconds = 21600;

// Coins a coin video pays, by the number of coin videos already watched today; none after these.
inline constexpr std::array<int, 4> kVideoMoney{300000, 200000, 100000, 10000};

// Pays a reward of any of these tables: coins through User::addMoney (which also credits the coin quest), any
// other id into the bag through User::addItem. Saves nothing.
void PayReward(const Reward& reward);

} // namespace timed_rewards

} // namespace Koboru
