/*
 * Checks the timed bonus tab: its countdown, the dialogs its button opens, the speed-ups bought
 * with hourglasses, and the payout that draws the next bonus. The outcome of a draw is fixed by
 * seeding the shared generator just before the code that draws. Time is fixed as well: running
 * frames does not move the network clock, so countdown values are exact until a test calls
 * advanceSeconds. Payouts and speed-ups are finally read from a reloaded record, which shows that
 * they were stored.
 */
#include "screens/DailyQuest.h"

#include "DailyQuestTestSupport.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/text/Label.h"
#include "record/TimedRewards.h"
#include "ui/Dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using daily_quest_test::kDay1;
using daily_quest_test::seedForDraw;
using Koboru::DailyQuest;
namespace layout = daily_quest;

class DailyQuestTimeBonusTest : public daily_quest_test::DailyQuestTest {
protected:
    // Day 1 dealt with the timed bonus of draw `r` starting now.
    void visitWithBonus(int r) {
        // The seed is chosen so that the generator's first number gives `r`, so it must be set
        // right before newVisit, whose hook makes the draw. Another draw in between would select a
        // different bonus.
        engine::Random::shared().seed(seedForDraw(r));
        newVisit(kDay1);
    }
    DailyQuest* openOnTimeBonus() {
        DailyQuest* screen = open();
        tapButton(screen->getTabButton(layout::kTimeBonusTab));
        return screen;
    }
    static engine::Sprite* bonusPicture(DailyQuest* screen) {
        return screen->getContent(layout::kTimeBonusTab)->getChildByName<engine::Sprite*>("picture");
    }
    static std::string bonusAmount(DailyQuest* screen) {
        return screen->getContent(layout::kTimeBonusTab)->getChildByName<engine::Label*>("amount_label")->getString();
    }
    static std::string countdown(DailyQuest* screen) { return screen->getCountdownLabel()->getString(); }
    void press(DailyQuest* screen) { tapButton(screen->getTimeBonusButton()); }
};

TEST_F(DailyQuestTimeBonusTest, TheCountdownShowsMinutesAndSecondsEverySecondAndIsEmptyWhenDue) {
    visitWithBonus(0); // the 6-hour gold bag
    DailyQuest* screen = openOnTimeBonus();
    // Six hours are 21600 seconds, or 360 full minutes. Opening the screen ran frames but left the
    // clock alone, so no second is missing.
    EXPECT_EQ(countdown(screen), "360:00") << "minutes are not cut to two digits";
    EXPECT_EQ(bonusAmount(screen), "x1");
    // gold.png is 200 x 100: the picture covers the 100 box.
    EXPECT_EQ(bonusPicture(screen)->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance().getSpriteFrameByName("gold.png"));
    // Covering takes the larger ratio, max(100 / 200, 100 / 100) = 1. Fitting the whole picture
    // into the box would give 0.5.
    EXPECT_FLOAT_EQ(bonusPicture(screen)->getScale(), 1.0f);
    EXPECT_EQ(bonusPicture(screen)->getPosition(), (engine::Vec2{302.5f, 226}));
    EXPECT_EQ(screen->getCountdownLabel()->getPosition(), (engine::Vec2{302.5f, 121.5f}));

    advanceSeconds(61);
    // 21600 - 61 = 21539 seconds, which is 358 minutes and 59 seconds.
    EXPECT_EQ(countdown(screen), "358:59");
    // The clock jumps by almost six hours while just 120 frames run, so the label has to be worked
    // out from the clock and not by counting its own ticks.
    advanceSeconds(21600 - 61 - 1);
    EXPECT_EQ(countdown(screen), "00:01");
    advanceSeconds(1);
    EXPECT_EQ(countdown(screen), "");
}

TEST_F(DailyQuestTimeBonusTest, WithoutNetworkTimeItShowsQuestionMarksAndNeverPays) {
    visitWithBonus(7);
    record().timeBonusEnd = 0; // even a bonus whose end has long passed
    // The clock is cleared after the visit because newVisit needs it to deal the bonus.
    clock().Clear();
    DailyQuest* screen = openOnTimeBonus();
    EXPECT_EQ(countdown(screen), "??:??");
    press(screen);
    ASSERT_NE(screen->getDialog(), nullptr);
    EXPECT_EQ(screen->getDialog()->getInfoLabel()->getString(), "Not yet!");
    EXPECT_EQ(screen->getDialog()->getLocalZOrder(), 2);
    EXPECT_EQ(record().GetItemCount(22001), 0);
    // The reward is still the one dealt, so the press neither paid it nor replaced it with a new
    // draw.
    EXPECT_EQ(record().timeBonusReward, 22001);
}

TEST_F(DailyQuestTimeBonusTest, BeforeItsEndTheButtonOffersTheSpeedUpOnlyWithAnHourglass) {
    visitWithBonus(7); // 22001 x 5 in an hour
    DailyQuest* screen = openOnTimeBonus();
    press(screen);
    ASSERT_NE(screen->getDialog(), nullptr);
    EXPECT_EQ(screen->getDialog()->getInfoLabel()->getString(), "Not yet!");
    // The answer is given by calling the dialog's handler directly. A frame then runs before the
    // screen is read or pressed again.
    screen->getDialog()->YesButtonOnCallBack(nullptr);
    engine::testing::advanceFrames(1);
    EXPECT_EQ(countdown(screen), "60:00") << "the not-yet box changes nothing";

    // One hourglass in the bag is what turns the same press from a refusal into an offer.
    // Declining must leave both the hourglass and the end time as they were.
    Koboru::User::getInstance().addItem(22001, 1);
    press(screen);
    ASSERT_NE(screen->getDialog(), nullptr);
    EXPECT_EQ(screen->getDialog()->getInfoLabel()->getString(), "Speed up?");
    screen->getDialog()->NoButtonOnCallBack(nullptr);
    engine::testing::advanceFrames(1);
    EXPECT_EQ(record().GetItemCount(22001), 1) << "declined";
    EXPECT_EQ(countdown(screen), "60:00");
}

TEST_F(DailyQuestTimeBonusTest, ThreeSpeedUpsBringAnHourBonusHalfAnHourCloserAndAreKeptWithTheirHourglasses) {
    visitWithBonus(8);
    // The end is noted before any speed-up, since each accepted one rewrites it in the record.
    const int end = record().timeBonusEnd;
    Koboru::User::getInstance().addItem(22001, 3);
    DailyQuest* screen = openOnTimeBonus();
    for (int i = 0; i < 3; ++i) {
        press(screen);
        ASSERT_NE(screen->getDialog(), nullptr);
        screen->getDialog()->YesButtonOnCallBack(nullptr);
        engine::testing::advanceFrames(1);
    }
    // Three hourglasses take 1800 seconds off, 600 for each. The clock has not moved in this test,
    // so the drop from 60:00 to 30:00 comes from them alone.
    EXPECT_EQ(record().timeBonusEnd, end - 1800);
    EXPECT_EQ(record().timeBonusCarry, 1800);
    EXPECT_EQ(record().GetItemCount(22001), 0);
    EXPECT_EQ(countdown(screen), "30:00");
    press(screen);
    ASSERT_NE(screen->getDialog(), nullptr);
    EXPECT_EQ(screen->getDialog()->getInfoLabel()->getString(), "Not yet!") << "the hourglasses are spent";

    // The spent hourglasses and the nearer end were stored together.
    screen->removeFromParent();
    Koboru::GameRecord& saved = reload();
    EXPECT_EQ(saved.timeBonusEnd, end - 1800);
    EXPECT_EQ(saved.GetItemCount(22001), 0);
}

TEST_F(DailyQuestTimeBonusTest, ADueBonusPaysCoinsOrItemsDrawsTheNextAndSavesThemTogether) {
    struct Case {
        int draw;
        int coins;
        int itemId;
        int itemAmount;
        int wait;
    };
    // Draw 5 is coins after three hours, draw 7 five hourglasses after one hour, and draw 2 two
    // cans after two hours.
    const std::vector<Case> cases{{5, 50000, 0, 0, 10800}, {7, 0, 22001, 5, 3600}, {2, 0, 21000, 2, 7200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        visitWithBonus(c.draw);
        DailyQuest* screen = openOnTimeBonus();
        press(screen);
        EXPECT_EQ(record().money, 0) << "not before its end";
        screen->getDialog()->NoButtonOnCallBack(nullptr);
        advanceSeconds(c.wait);
        EXPECT_EQ(countdown(screen), "");

        // The next bonus is the record's draw: the 6-hour gold bag from draw 0.
        engine::Random::shared().seed(seedForDraw(0));
        press(screen);
        EXPECT_EQ(screen->getDialog(), nullptr);
        // Frames do not move the clock, so the time read after the press is still the moment of
        // payment.
        const int now = clock().Get();
        EXPECT_EQ(bonusAmount(screen), "x1");
        EXPECT_EQ(bonusPicture(screen)->getSpriteFrame(),
                  engine::SpriteFrameCache::getInstance().getSpriteFrameByName("gold.png"));
        EXPECT_EQ(countdown(screen), "360:00");
        // After draw 7 the bag holds five hourglasses, so this press offers a speed-up where the
        // other cases get a refusal. The offer stays unanswered and the five must still be there
        // after the reload.
        press(screen); // the new one is not due
        screen->removeFromParent();

        Koboru::GameRecord& saved = reload();
        EXPECT_EQ(saved.money, c.coins);
        if (c.itemId != 0) {
            EXPECT_EQ(saved.GetItemCount(c.itemId), c.itemAmount);
        }
        EXPECT_EQ(saved.GetItemCount(22002), 0) << "coins never go into the bag";
        EXPECT_EQ(saved.timeBonusReward, 22000);
        EXPECT_EQ(saved.timeBonusStart, now);
        // The new six hours count from the collection. As the clock was advanced by exactly the
        // wait, that moment is also the old bonus's end.
        EXPECT_EQ(saved.timeBonusEnd, now + 21600);
        // Emptying the record lets the next case's visit count as a first one and deal a bonus
        // from its own seed.
        reload().InitWithEmptyRecord();
        reload(); // the fields the empty sections leave at 0
    }
}

} // namespace
