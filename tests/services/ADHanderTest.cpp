/*
 * Drives the reward video handler through a service that the tests play by hand, and checks
 * callbacks, load and show requests, daily quest credit, saving and log lines. The handler is a
 * single shared instance that registers its listener on first use, so a test that only delivers
 * service events must first call getInstance(). It keeps one reward callback and one cancel
 * callback for all placements, and whichever pair was set last is run. Watching to the end also
 * credits the daily quest, independently of the callbacks.
 */
#include "services/ADHander.h"

#include "ServicesTestSupport.h"
#include "services/IMListener.h"

#include <utility>

using Koboru::ADHander;
using Koboru::GameRecord;

namespace {

class ADHanderTest : public services_test::ServicesTest {
protected:
    // What the callbacks of the screens saw, in order: "<screen> reward" or "<screen> cancel".
    std::vector<std::string> calls;

    // A screen's opening sequence: its reward and cancel callbacks.
    void openScreen(const std::string& screen) {
        auto& ads = ADHander::getInstance();
        // The screen name is captured by value because the callback runs long after openScreen()
        // has returned. Each call replaces the pair set by the screen before it.
        ads.SetRewardCallbackFunction([this, screen](engine::Ref* sender) {
            EXPECT_EQ(sender, nullptr);
            calls.push_back(screen + " reward");
        });
        ads.SetCancelCallbackFunction([this, screen](engine::Ref* sender) {
            EXPECT_EQ(sender, nullptr);
            calls.push_back(screen + " cancel");
        });
    }

    // Today's daily quests as a new day deals them.
    static void dealDailyQuests() { GameRecord::getInstance().dailyQuest.needCount = {5, 1, 3, 1, 1, 50000}; }
};

} // namespace

TEST_F(ADHanderTest, FirstUseRegistersTheListenerWithTheService) {
    EXPECT_EQ(video->getListener(), nullptr);
    ADHander::getInstance();
    EXPECT_NE(dynamic_cast<Koboru::IMListener*>(video->getListener()), nullptr);
    // Destroying the handler must also take its listener out of the service, which would otherwise
    // keep pointing at it.
    ADHander::destroyInstance();
    EXPECT_EQ(video->getListener(), nullptr);
}

TEST_F(ADHanderTest, ReadinessCheckLoadsOnlyWhatIsNotReady) {
    video->setAvailable("money", true);
    video->setAvailable("game_fly", true);
    auto& ads = ADHander::getInstance();
    EXPECT_TRUE(ads.CheckRewardADReady("money"));
    EXPECT_FALSE(ads.CheckRewardADReady("energy"));
    EXPECT_EQ(video->getCacheRequests(), (std::vector<std::string>{"energy"}));
    EXPECT_TRUE(video->getShowRequests().empty());

    // Forgets the earlier request for "energy", so that the next list holds only what CheckAllAD()
    // asks for. "energy" appears again because it is still not ready, while "money" and "game_fly"
    // are skipped.
    video->clearRequests();
    ads.CheckAllAD();
    EXPECT_EQ(video->getCacheRequests(),
              (std::vector<std::string>{"energy", "level_again", "refill_cans", "shopping_money", "refresh_shop"}));

    // "refill_cans" was never made available, yet the request goes through: FireRewardAD() does
    // not check readiness, so a caller has to do that first.
    ads.FireRewardAD("refill_cans");
    EXPECT_EQ(video->getShowRequests(), (std::vector<std::string>{"refill_cans"}));
}

TEST_F(ADHanderTest, FailedLoadIsOnlyLoggedAndTheNextCheckAsksAgain) {
    auto& ads = ADHander::getInstance();
    openScreen("room");
    EXPECT_FALSE(ads.CheckRewardADReady("energy"));
    video->deliverFailed("energy", "no fill");
    EXPECT_TRUE(calls.empty());
    // A failed load starts no retry by itself; it takes this second check to make the second
    // request.
    EXPECT_FALSE(ads.CheckRewardADReady("energy"));
    EXPECT_EQ(video->getCacheRequests(), (std::vector<std::string>{"energy", "energy"}));
    EXPECT_EQ(debugLines, (std::vector<std::string>{"adViewDidFailToReceiveAdWithError name=energy, msg=no fill"}));
}

TEST_F(ADHanderTest, VideoWatchedToTheEndRewardsCreditsQuestOneAndSavesTime) {
    dealDailyQuests();
    openScreen("room");
    ADHander::getInstance().FireRewardAD("energy");
    video->playToEnd("energy", "coins", 1.0);

    // A finished video runs both callbacks, reward first, so a cancel callback must not assume
    // that nothing was earned.
    EXPECT_EQ(calls, (std::vector<std::string>{"room reward", "room cancel"}));
    EXPECT_EQ(GameRecord::getInstance().dailyQuest.itemCount[1], 1);
    EXPECT_EQ(GameRecord::getInstance().dailyQuest.itemCount[0], 1) << "quest 1 reached its goal";

    // Only "time" is written, and it holds the credit.
    EXPECT_EQ(store().getKeys(), (std::vector<std::string>{"time"}));
    auto& stored = reload();
    EXPECT_EQ(stored.dailyQuest.itemCount[1], 1);
    EXPECT_EQ(stored.dailyQuest.itemCount[0], 1);
    // The goals are stored together with the counts.
    EXPECT_EQ(stored.dailyQuest.needCount[1], 1);

    // A second video pays again but quest 1 stays at its goal.
    video->playToEnd("energy");
    // Two calls for each of the two videos. The reward is paid again, but quest 1 stays at 1 and
    // is not counted as finished a second time.
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(GameRecord::getInstance().dailyQuest.itemCount[1], 1);
    EXPECT_EQ(GameRecord::getInstance().dailyQuest.itemCount[0], 1);
}

TEST_F(ADHanderTest, VideoClosedEarlyRunsOnlyTheCancelCallback) {
    dealDailyQuests();
    openScreen("room");
    video->closeEarly("energy");
    EXPECT_EQ(calls, (std::vector<std::string>{"room cancel"}));
    EXPECT_EQ(GameRecord::getInstance().dailyQuest.itemCount[1], 0);
    EXPECT_TRUE(store().getKeys().empty()) << "nothing is credited, so nothing is saved";
}

TEST_F(ADHanderTest, MostRecentCallbacksGetEveryRewardWhicheverPlacementPlayed) {
    dealDailyQuests();
    auto& ads = ADHander::getInstance();
    openScreen("room");
    ads.FireRewardAD("energy");
    openScreen("planet"); // opened before the room's video ends
    // The room started this video, but the planet set its callbacks afterwards and so receives the
    // reward. Two finished videos give two calls each and the closed one gives a single cancel,
    // five in all.
    video->playToEnd("energy");
    video->playToEnd("refresh_shop", "gems", 5.0);
    video->closeEarly("money");
    EXPECT_EQ(calls, (std::vector<std::string>{"planet reward", "planet cancel", "planet reward", "planet cancel",
                                               "planet cancel"}));
}

TEST_F(ADHanderTest, WithoutCallbacksAFinishedVideoStillCredits) {
    dealDailyQuests();
    ADHander::getInstance();
    video->playToEnd("money");
    video->closeEarly("money");
    // The count is 1 after one finished and one closed video, so the early close added nothing.
    EXPECT_EQ(reload().dailyQuest.itemCount[1], 1);
}

TEST_F(ADHanderTest, EmptyCallbacksReplaceEarlierOnes) {
    openScreen("room");
    auto& ads = ADHander::getInstance();
    // Calling an empty std::function throws, so the handler has to check for one before each call.
    ads.SetRewardCallbackFunction({});
    ads.SetCancelCallbackFunction({});
    video->playToEnd("energy");
    EXPECT_TRUE(calls.empty());
}

TEST_F(ADHanderTest, CallbackMayReplaceTheCallbacksWhileItRuns) {
    auto& ads = ADHander::getInstance();
    const std::string next = "the next offer's reward";
    // Replacing the stored callback destroys its captures, including the string next. The handler
    // must therefore run a copy, or the push_back below would read a destroyed string.
    ads.SetRewardCallbackFunction([this, &ads, next](engine::Ref*) {
        ads.SetRewardCallbackFunction([this](engine::Ref*) { calls.push_back("second"); });
        // Still reading this callback's own captures after it was replaced.
        calls.push_back(next);
    });
    video->playToEnd("energy");
    video->playToEnd("energy");
    EXPECT_EQ(calls, (std::vector<std::string>{next, "second"}));
}

TEST_F(ADHanderTest, EveryNotificationLogsItsLine) {
    ADHander::getInstance();
    video->deliverReceived("energy");
    video->deliverFailed("money", "timeout");
    video->deliverWillPresent("game_fly");
    video->deliverWillDismiss("game_fly");
    video->deliverDidDismiss("game_fly");
    video->deliverWillLeaveApplication("refill_cans");
    // The amount is logged with six decimals, so 2.5 reads 2.500000.
    video->deliverReward("level_again", "coins", 2.5);
    const std::vector<std::string> expected = {
        "adViewDidReceiveAd name=energy",
        "adViewDidFailToReceiveAdWithError name=money, msg=timeout",
        "adViewWillPresentScreen name=game_fly",
        "adViewWillDismissScreen name=game_fly",
        "adViewDidDismissScreen name=game_fly",
        "adViewWillLeaveApplication name=refill_cans",
        "reward name=level_again currency=coins amount=2.500000",
    };
    EXPECT_EQ(debugLines, expected);
}
