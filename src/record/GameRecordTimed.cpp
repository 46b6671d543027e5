#include "record/GameRecord.h"

#include "engine/base/Random.h"
#include "record/Counter.h"
#include "record/TimeStamp.h"
#include "record/TimedRewards.h"

namespace Koboru {

using namespace timed_rewards;

void GameRecord::TimeStempUpdatedHook() {
    // Without a time there is no day to compare with, and a bonus drawn now would start at 0.
    const TimeStamp& clock = TimeStamp::getInstance();
    if (clock.Get() == 0) {
        return;
    }
    if (timeBonusStart == 0) {
        SetNewTimeBonus();
    }
    if (clock.GetDay() != dailyQuest.timestamp) {
        UpdateNewDay();
    }
    // "misc" waits for its next save: the coin-video count reset by a new day goes with it then.
    SaveTimeRecord();
}

void GameRecord::SetNewTimeBonus() {
    if (timeBonusReward == kBigBonusItemId) {
        timeBonusCarry = 0;
    } else {
        timeBonusCarry = clampToInt(int64_t{timeBonusCarry} + (int64_t{timeBonusEnd} - timeBonusStart));
    }
    const int now = TimeStamp::getInstance().Get();
    const int draw = engine::Random::shared().next() % static_cast<int>(kTimeBonusDraws.size());
    const TimeBonus& bonus = timeBonusCarry >= kBigBonusCarrySeconds ? kBigBonus : kTimeBonusDraws[draw];
    timeBonusStart = now;
    timeBonusRewardAmount = bonus.reward.amount;
    timeBonusReward = bonus.reward.itemId;
    timeBonusEnd = clampToInt(int64_t{now} + bonus.waitSeconds);
}

void GameRecord::UpdateNewDay() {
    moneyVideoCount = 0;
    SetNewDailyQuest();
    dailyBonusIsGet = false;
    // A count outside the cycle (a damaged save) restarts it too, so the check-in table is never read past day 15.
    ++dailyBonusTotalCount;
    if (dailyBonusTotalCount > kCheckInDays || dailyBonusTotalCount < 1) {
        dailyBonusTotalCount = 1;
    }
}

void GameRecord::SetNewDailyQuest() {
    dailyQuest.timestamp = TimeStamp::getInstance().GetDay();
    for (int i = 0; i < DailyQuestRecord::kQuestCount; ++i) {
        dailyQuest.needCount[i] = kDailyQuests[i].needCount;
        dailyQuest.itemCount[i] = 0;
        dailyQuest.status[i] = 0;
    }
}

void GameRecord::UpdateDailyQuest(int index, int amount) {
    // A negative index is as far out of the table as one above 5.
    if (index < 0 || index >= DailyQuestRecord::kQuestCount) {
        return;
    }
    int& progress = dailyQuest.itemCount[index];
    const int goal = dailyQuest.needCount[index];
    if (dailyQuest.status[index] == 1 || progress == goal) {
        return;
    }
    progress = clampToInt(int64_t{progress} + amount);
    if (progress >= goal) {
        progress = goal;
        if (index != 0) {
            dailyQuest.itemCount[0] = clampToInt(int64_t{dailyQuest.itemCount[0]} + 1);
        }
    }
}

int GameRecord::GetVideoMoney() const {
    if (moneyVideoCount < 0 || moneyVideoCount >= static_cast<int>(kVideoMoney.size())) {
        return 0;
    }
    return kVideoMoney[moneyVideoCount];
}

void GameRecord::AddVideoMoneyCount() {
    moneyVideoCount = clampToInt(int64_t{moneyVideoCount} + 1);
}

} // namespace Koboru
