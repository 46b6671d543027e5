/*
 * Checks what the record does once the clock knows the time: dealing daily quests, moving the
 * check-in cycle, resetting coin videos and drawing timed bonuses. A test sets the clock from a
 * header line, may seed the shared random generator, then calls the hook or a draw and compares
 * the fields with the clock's time. The clock must be set before the hook, which otherwise does
 * nothing. The seed must come directly before the draw it controls, because any other draw in
 * between would shift the result.
 */
#include "record/GameRecord.h"

#include "RecordTestSupport.h"
#include "engine/base/Random.h"
#include "record/TimeStamp.h"
#include "record/TimedRewards.h"
#include "record/User.h"

using Koboru::GameRecord;
using Koboru::TimeStamp;
namespace rewards = Koboru::timed_rewards;

namespace {

constexpr const char* kFirstDay = "Date: Tue, 03 Jan 2023 22:03:28 GMT";
constexpr const char* kNextDay = "Date: Wed, 04 Jan 2023 06:00:00 GMT";

// A seed of the shared generator whose next draw gives r = draw mod 10.
int64_t seedForDraw(int r) {
    // Tries seeds in turn until the first draw fits. The search can only end for r from 0 to 9,
    // the remainders of a division by 10.
    for (int64_t seed = 0;; ++seed) {
        if (engine::Random(seed).next() % 10 == r) {
            return seed;
        }
    }
}

// The record and the clock, synchronised from a header line without a server.
class GameRecordTimedTest : public record_test::RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        // With the monotonic clock held at 0 no time passes during a test, so start and end of a
        // bonus can be compared to the exact second.
        TimeStamp::getInstance().setMonotonicClock([] { return int64_t{0}; });
    }
    // A failed ASSERT_TRUE leaves this helper only; the calling test goes on and is still marked
    // as failed.
    static void syncClock(const char* dateLine) { ASSERT_TRUE(TimeStamp::getInstance().readHeaderLines({dateLine})); }
    static GameRecord& record() { return GameRecord::getInstance(); }
};

TEST_F(GameRecordTimedTest, FirstHookOfAFreshRecordDrawsABonusAndStartsDayOne) {
    syncClock(kFirstDay);
    engine::Random::shared().seed(seedForDraw(3));
    auto& r = record();
    r.moneyVideoCount = 2;
    // Puts 2 into the store, so the reload below can tell the saved count from the one the hook
    // resets in memory.
    r.SaveMiscRecord();
    r.TimeStempUpdatedHook();

    const int now = TimeStamp::getInstance().Get();
    EXPECT_EQ(r.timeBonusStart, now);
    EXPECT_EQ(r.timeBonusReward, 21000);
    EXPECT_EQ(r.timeBonusRewardAmount, 2);
    // Draw 3 gives two pieces of item 21000 and a wait of 7200 seconds.
    EXPECT_EQ(r.timeBonusEnd, now + 7200);
    EXPECT_EQ(r.dailyQuest.timestamp, TimeStamp::getInstance().GetDay());
    EXPECT_EQ(r.dailyQuest.needCount, (std::array<int, 6>{5, 1, 3, 1, 1, 50000}));
    EXPECT_EQ(r.dailyBonusTotalCount, 1);
    EXPECT_FALSE(r.dailyBonusIsGet);
    EXPECT_EQ(r.moneyVideoCount, 0);

    // "time" was saved; "misc" (with the reset coin-video count) waits for its own save.
    const auto saved = r.dailyQuest;
    auto& loaded = reload();
    EXPECT_EQ(loaded.dailyQuest, saved);
    EXPECT_EQ(loaded.dailyBonusTotalCount, 1);
    EXPECT_EQ(loaded.timeBonusStart, now);
    EXPECT_EQ(loaded.timeBonusEnd, now + 7200);
    EXPECT_EQ(loaded.timeBonusReward, 21000);
    EXPECT_EQ(loaded.moneyVideoCount, 2);
}

TEST_F(GameRecordTimedTest, HookOnTheSameDayKeepsTheDayAndTheBonus) {
    syncClock(kFirstDay);
    auto& r = record();
    r.TimeStempUpdatedHook();
    // Quest, check-in and video values are changed between the two hooks, so a second dealing on
    // the same day would show as a reset.
    r.UpdateDailyQuest(2, 1);
    r.dailyBonusIsGet = true;
    r.AddVideoMoneyCount();
    const auto quests = r.dailyQuest;
    const int bonusEnd = r.timeBonusEnd;

    r.TimeStempUpdatedHook();
    EXPECT_EQ(r.dailyQuest, quests);
    EXPECT_TRUE(r.dailyBonusIsGet);
    EXPECT_EQ(r.dailyBonusTotalCount, 1);
    EXPECT_EQ(r.moneyVideoCount, 1);
    EXPECT_EQ(r.timeBonusEnd, bonusEnd);
}

TEST_F(GameRecordTimedTest, NewDayRestartsQuestsVideosAndMovesTheCheckInCycle) {
    struct Case {
        int countBefore;
        int countAfter;
    };
    // 15 wraps to day 1; a count outside the cycle (a damaged save) restarts it.
    for (const Case c : {Case{1, 2}, Case{14, 15}, Case{15, 1}, Case{40, 1}, Case{-3, 1}}) {
        SCOPED_TRACE(c.countBefore);
        // The previous case left the clock on the next day, so it is cleared and set back to the
        // first.
        TimeStamp::getInstance().Clear();
        syncClock(kFirstDay);
        auto& r = record();
        r.TimeStempUpdatedHook();
        r.timeBonusStart = 123;
        // This end lies far in the past. The hook still leaves the bonus alone, because a start
        // other than 0 means one has been drawn.
        r.timeBonusEnd = 456;
        r.dailyBonusTotalCount = c.countBefore;
        r.dailyBonusIsGet = true;
        r.moneyVideoCount = 3;
        // Status and progress are made non-zero so that the reset to zeros below proves something.
        r.dailyQuest.status[1] = 1;
        r.UpdateDailyQuest(2, 2);

        syncClock(kNextDay);
        r.TimeStempUpdatedHook();
        EXPECT_EQ(r.dailyBonusTotalCount, c.countAfter);
        EXPECT_FALSE(r.dailyBonusIsGet);
        EXPECT_EQ(r.moneyVideoCount, 0);
        EXPECT_EQ(r.dailyQuest.timestamp, TimeStamp::getInstance().GetDay());
        EXPECT_EQ(r.dailyQuest.status, (std::array<int, 6>{}));
        EXPECT_EQ(r.dailyQuest.itemCount, (std::array<int, 6>{}));
        EXPECT_EQ(r.timeBonusStart, 123) << "a bonus once drawn is not drawn again by the hook";
        EXPECT_EQ(r.timeBonusEnd, 456);
        EXPECT_EQ(reload().dailyBonusTotalCount, c.countAfter);
    }
}

TEST_F(GameRecordTimedTest, HookWithoutAClockTimeChangesAndSavesNothing) {
    auto& r = record();
    // No header line has been read here. The values are set by hand and not saved, so the reload
    // shows 0 unless the hook wrote the section.
    r.dailyQuest.timestamp = 19000;
    r.dailyBonusTotalCount = 4;
    r.TimeStempUpdatedHook();
    EXPECT_EQ(r.timeBonusStart, 0);
    EXPECT_EQ(r.dailyQuest.timestamp, 19000);
    EXPECT_EQ(r.dailyBonusTotalCount, 4);
    EXPECT_EQ(reload().dailyBonusTotalCount, 0) << "nothing was saved";
}

TEST_F(GameRecordTimedTest, DealtQuestsCapCoinsAndCreditQuestZero) {
    syncClock(kFirstDay);
    auto& r = record();
    r.TimeStempUpdatedHook();
    auto& user = Koboru::User::getInstance();

    user.addMoney(60000);
    EXPECT_EQ(r.dailyQuest.itemCount[5], 50000);
    EXPECT_EQ(r.dailyQuest.itemCount[0], 1);
    user.addMoney(5000);
    EXPECT_EQ(r.dailyQuest.itemCount[5], 50000) << "no more credit until the next day";
    EXPECT_EQ(r.dailyQuest.itemCount[0], 1);

    // A collected quest takes no credit, quest 0 included.
    r.dailyQuest.status[2] = 1;
    r.UpdateDailyQuest(2, 3);
    EXPECT_EQ(r.dailyQuest.itemCount[2], 0);
    EXPECT_EQ(r.dailyQuest.itemCount[0], 1);
    r.dailyQuest.status[0] = 1;
    // Quest 3 has a goal of 1, so this reaches it. That raises quest 0 from 1 to 2 although quest
    // 0 is marked as collected; the direct credit below is refused.
    r.UpdateDailyQuest(3, 1);
    EXPECT_EQ(r.dailyQuest.itemCount[3], 1);
    EXPECT_EQ(r.dailyQuest.itemCount[0], 2) << "a goal reached still counts on quest 0";
    r.UpdateDailyQuest(0, 1);
    EXPECT_EQ(r.dailyQuest.itemCount[0], 2);
}

TEST_F(GameRecordTimedTest, TimedBonusIsDrawnByTheTable) {
    struct Case {
        int r;
        int itemId;
        int amount;
        int wait;
    };
    // The ten remainders spread over four rewards: two for 22000, three for 21000, two for 22002
    // and three for 22001. The wait is in seconds.
    const Case cases[] = {
        {0, 22000, 1, 21600}, {1, 22000, 1, 21600},     {2, 21000, 2, 7200},      {3, 21000, 2, 7200},
        {4, 21000, 2, 7200},  {5, 22002, 50000, 10800}, {6, 22002, 50000, 10800}, {7, 22001, 5, 3600},
        {8, 22001, 5, 3600},  {9, 22001, 5, 3600},
    };
    syncClock(kFirstDay);
    const int now = TimeStamp::getInstance().Get();
    auto& r = record();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        // A bonus that follows the big one starts with no carry, so the draw alone decides in
        // every round.
        r.timeBonusReward = rewards::kBigBonusItemId; // no carry
        engine::Random::shared().seed(seedForDraw(c.r));
        r.SetNewTimeBonus();
        EXPECT_EQ(r.timeBonusCarry, 0);
        EXPECT_EQ(r.timeBonusReward, c.itemId);
        EXPECT_EQ(r.timeBonusRewardAmount, c.amount);
        EXPECT_EQ(r.timeBonusStart, now);
        EXPECT_EQ(r.timeBonusEnd, now + c.wait);
    }
}

TEST_F(GameRecordTimedTest, SmallBonusesCarryTheirWaitsUntilTheBigOne) {
    syncClock(kFirstDay);
    auto& r = record();
    // Three 2-hour bonuses make 21600 s of carry: the next draw is the big bonus whatever r is.
    for (int i = 0; i < 3; ++i) {
        engine::Random::shared().seed(seedForDraw(3));
        r.SetNewTimeBonus();
        ASSERT_EQ(r.timeBonusReward, 21000);
    }
    // A draw first adds the wait of the bonus it replaces. The first had none to add, so three
    // draws make 14400, and the fourth brings it to 21600.
    EXPECT_EQ(r.timeBonusCarry, 2 * 7200);
    // Draw 9 stands for item 22001 in the table. Getting 22000 here shows that the carry overrides
    // the draw.
    engine::Random::shared().seed(seedForDraw(9));
    r.SetNewTimeBonus();
    EXPECT_EQ(r.timeBonusCarry, 21600);
    EXPECT_EQ(r.timeBonusReward, 22000);
    EXPECT_EQ(r.timeBonusEnd - r.timeBonusStart, 21600);
    // After the big bonus the carry starts again.
    engine::Random::shared().seed(seedForDraw(9));
    r.SetNewTimeBonus();
    EXPECT_EQ(r.timeBonusCarry, 0);
    // The same seed as two draws before now gives its table reward, since the carry is back at 0.
    EXPECT_EQ(r.timeBonusReward, 22001);
    // The carry lives in memory only.
    EXPECT_EQ(reload().timeBonusCarry, 0);
}

TEST_F(GameRecordTimedTest, RewardsPayCoinsToTheWalletAndItemsToTheBag) {
    auto& r = record();
    rewards::PayReward({rewards::kCoinItemId, 30000});
    EXPECT_EQ(r.money, 30000);
    // Coins are an item id in the reward but never enter the bag; the id only selects the wallet.
    EXPECT_EQ(r.GetItemCount(rewards::kCoinItemId), 0);
    rewards::PayReward({22001, 2});
    EXPECT_EQ(r.GetItemCount(22001), 2);
    // Items are paid through the same path as found ones, so the acquisition counter rises along
    // with the bag.
    EXPECT_EQ(r.GetSystemItemCount("Item22001"), 2);
    EXPECT_EQ(r.money, 30000);
}

} // namespace
