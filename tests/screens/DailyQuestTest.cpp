/*
 * Drives the daily quests screen through taps and frames, then checks both what it draws and what
 * the game record holds. A typical test deals a day with newVisit, adjusts the record, opens the
 * screen, acts on it, and reads the record again, often after a reload that proves the change
 * reached the store. The order matters: newVisit runs the daily hook on the record, so values a
 * test forces are written after it. Screen and test share the one record instance, and the
 * fixture's held reference keeps a screen readable after it has left the scene.
 */
#include "screens/DailyQuest.h"

#include "DailyQuestTestSupport.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using daily_quest_test::kDay1;
using daily_quest_test::kDay2;
using Koboru::DailyQuest;
namespace layout = daily_quest;

class DailyQuestScreenTest : public daily_quest_test::DailyQuestTest {
protected:
    static engine::SpriteFrame* frame(const char* name) {
        return engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    }
    static engine::ui::ScrollView* questList(DailyQuest* screen) {
        // The list is expected to be the quest tab's first child. With another kind of node in
        // front of it the cast gives null, and the row helpers, which build on this one, have
        // nothing to search.
        return dynamic_cast<engine::ui::ScrollView*>(screen->getContent(layout::kQuestTab)->getChildren().front());
    }
    static engine::Node* row(DailyQuest* screen, int index) {
        return questList(screen)->getInnerContainer()->getChildByName("quest-" + std::to_string(index));
    }
    static engine::ui::Button* collectButton(DailyQuest* screen, int index) {
        return row(screen, index)->getChildByName<engine::ui::Button*>("get_button");
    }
    static engine::Sprite* rowMark(DailyQuest* screen, int index) {
        return collectButton(screen, index)->getChildByName<engine::Sprite*>("get_picture");
    }
    static std::string rowText(DailyQuest* screen, int index) {
        // A row has several children, so the wanted label is recognised by its text: the fixture
        // names the quests Q0 to Q5, which gives strings such as "Q2 (2/3)".
        for (engine::Node* child : row(screen, index)->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child); label && label->getString().front() == 'Q') {
                return label->getString();
            }
        }
        return {};
    }
    static engine::Node* cell(DailyQuest* screen, int day) {
        return screen->getContent(layout::kCheckInTab)->getChildByName("day-" + std::to_string(day));
    }
    static engine::Sprite* cellMark(DailyQuest* screen, int day) {
        return cell(screen, day)->getChildByName<engine::Sprite*>("get_picture");
    }
    // Days are collected in ascending order, so the result can be compared directly with a list
    // such as {1}.
    static std::vector<int> stampedDays(DailyQuest* screen) {
        std::vector<int> days;
        for (int day = 1; day <= 15; ++day) {
            if (cellMark(screen, day)->isVisible()) {
                days.push_back(day);
            }
        }
        return days;
    }
    // Taps row `index`'s collect button where the list shows it: rows 3 to 5 lie below the first view.
    void tapCollect(DailyQuest* screen, int index) {
        if (index >= 3) {
            questList(screen)->jumpToBottom();
        } else {
            questList(screen)->jumpToTop();
        }
        // The tap point comes from the button's current world position, so the list has to be
        // scrolled first and a frame run before the button is measured.
        engine::testing::advanceFrames(1);
        tapButton(collectButton(screen, index));
    }
    // Brings quest `index` to its goal as the game's events would.
    static void reachGoal(int index) {
        Koboru::GameRecord& r = record();
        // UpdateDailyQuest adds to the count, so just the missing part is passed: a quest standing
        // at 2 of 3 gets 1. Going through it, instead of writing itemCount, also lets a finished
        // quest credit quest 0.
        r.UpdateDailyQuest(index, r.dailyQuest.needCount[index] - r.dailyQuest.itemCount[index]);
    }
};

TEST_F(DailyQuestScreenTest, OpensOnTheQuestTabAndTheTabsSwitchTheirPicturesAndContents) {
    newVisit(kDay1);
    DailyQuest* screen = open();
    EXPECT_EQ(screen->getChildren().front(), screen->getMask());
    EXPECT_EQ(screen->getBackground()->getPosition(), (engine::Vec2{320, 180}));
    const std::array<engine::Vec2, 3> positions{{{10, 260}, {10, 205}, {10, 150}}};
    for (int tab = 0; tab < 3; ++tab) {
        EXPECT_EQ(screen->getTabButton(tab)->getName(), layout::kTabs[tab].name);
        EXPECT_EQ(screen->getTabButton(tab)->getPosition(), positions[tab]);
        EXPECT_EQ(screen->getContent(tab)->isVisible(), tab == layout::kQuestTab);
    }
    EXPECT_EQ(screen->getTabButton(1)->getTitleText(), "Check-in");
    // Picture 01 is tab 0 selected and 04 is tab 1 unselected. After the switch below, tab 0 falls
    // back to 02 and tab 2 takes its selected picture, 05.
    EXPECT_EQ(screen->getTabButton(0)->getRendererNormal()->getSpriteFrame(), frame("daily-quest-01.png"));
    EXPECT_EQ(screen->getTabButton(1)->getRendererNormal()->getSpriteFrame(), frame("daily-quest-04.png"));

    tapButton(screen->getTabButton(layout::kTimeBonusTab));
    EXPECT_EQ(screen->getTabButton(0)->getRendererNormal()->getSpriteFrame(), frame("daily-quest-02.png"));
    EXPECT_EQ(screen->getTabButton(2)->getRendererNormal()->getSpriteFrame(), frame("daily-quest-05.png"));
    EXPECT_FALSE(screen->getContent(layout::kQuestTab)->isVisible());
    EXPECT_TRUE(screen->getContent(layout::kTimeBonusTab)->isVisible());
    // The title keeps its place after the picture changed.
    EXPECT_EQ(screen->getTabButton(2)->getTitleLabel()->getPosition(), (engine::Vec2{17.5f, 7}));

    // Rows and cells stand where the tables put them.
    EXPECT_EQ(row(screen, 0)->getPosition(), (engine::Vec2{10, 415}));
    // From row 0 at 415 down to row 5 at 0 there are five steps, so evenly spaced rows lie 83
    // apart.
    EXPECT_EQ(row(screen, 5)->getPosition(), (engine::Vec2{10, 0}));
    EXPECT_EQ(cell(screen, 1)->getPosition(), (engine::Vec2{134, 211.5f}));
    // Day 15 has index 14 in a grid of five columns: column 14 % 5 = 4 and row 14 / 5 = 2, which
    // gives x = 398 and y = 13.5.
    EXPECT_EQ(cell(screen, 15)->getPosition(), (engine::Vec2{134 + 66 * 4, 211.5f - 99 * 2}));
    EXPECT_EQ(rowText(screen, 5), "Q5 (0/50000)");
}

TEST_F(DailyQuestScreenTest, TouchesInsideTheBackgroundStayAndOneOutsideFinishesOnceAndCloses) {
    DailyQuest* screen = open();
    int finished = 0;
    // Counting the calls, rather than setting a flag, would reveal a screen that finishes twice
    // for one touch.
    screen->setFinishCallBack([&finished](DailyQuest*) { ++finished; });
    addBackstop();
    tap(100, 40); // on the background, on no control
    EXPECT_EQ(screen->getParent(), scene);
    EXPECT_EQ(finished, 0);
    // A background of 520 x 320 centred on (320, 180) spans x from 60 to 580, so x = 30 falls to
    // its left, while (100, 40) above falls inside.
    tap(30, 340);
    // The screen has left the scene here, and it can still be asked for its parent because the
    // fixture holds a reference.
    EXPECT_EQ(screen->getParent(), nullptr);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(backstopTouches.empty()) << "the screen's touches never reach what lies under it";
}

TEST_F(DailyQuestScreenTest, AQuestAtItsGoalPaysOnceAndIsSavedBeforeItShowsTheCheckMark) {
    struct Case {
        int quest;
        int coins;  // paid as coins
        int itemId; // or paid as items
        int itemAmount;
    };
    // Quest 1 covers payment in coins, the other three payment in items of different kinds and
    // amounts. The order is free because the record is emptied after each case.
    const std::vector<Case> cases{{1, 30000, 0, 0}, {3, 0, 22001, 2}, {5, 0, 21000, 3}, {2, 0, 2001, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quest);
        newVisit(kDay1);
        // Starting from 100 shows that the reward is added to the balance, not written over it:
        // quest 1 must end at 30100 and the item quests at 100.
        record().money = 100;
        reachGoal(c.quest);
        DailyQuest* screen = open();
        EXPECT_FALSE(rowMark(screen, c.quest)->isVisible());
        EXPECT_EQ(collectButton(screen, c.quest)->getTitleText(), "Collect");

        tapCollect(screen, c.quest);
        EXPECT_TRUE(rowMark(screen, c.quest)->isVisible());
        // The mark appears at double size and shrinks to normal within the 60 frames of the next
        // second, so this has to be checked before time moves on.
        EXPECT_FLOAT_EQ(rowMark(screen, c.quest)->getScale(), 2.0f);
        EXPECT_EQ(collectButton(screen, c.quest)->getTitleText(), "");
        advanceSeconds(1);
        EXPECT_FLOAT_EQ(rowMark(screen, c.quest)->getScale(), 1.0f);
        tapCollect(screen, c.quest); // once only
        screen->removeFromParent();

        // All the following checks read a record loaded from the store, so a reward that was paid
        // in memory without being saved would fail them.
        Koboru::GameRecord& saved = reload();
        EXPECT_EQ(saved.dailyQuest.status[c.quest], 1);
        EXPECT_EQ(saved.money, 100 + c.coins);
        if (c.itemId != 0) {
            EXPECT_EQ(saved.GetItemCount(c.itemId), c.itemAmount);
            EXPECT_EQ(saved.GetSystemItemCount("Item" + std::to_string(c.itemId)), c.itemAmount);
        } else {
            // Coins earned count towards the coin quest.
            EXPECT_EQ(saved.dailyQuest.itemCount[5], c.coins);
        }
        // The cases share one store. Without emptying it, this case's collected status, coins and
        // items would carry over into the next.
        saved.InitWithEmptyRecord();
        reload(); // the fields the empty sections leave at 0
    }
}

TEST_F(DailyQuestScreenTest, AQuestShortOfItsGoalOrAlreadyCollectedPaysNothing) {
    newVisit(kDay1);
    record().UpdateDailyQuest(2, 2); // 2 of 3 trips
    // A status of 1 marks the quest as collected. It is written directly, so nothing is paid
    // during the setup and the money check below can expect 0.
    record().dailyQuest.status[4] = 1;
    record().dailyQuest.itemCount[4] = 1;
    DailyQuest* screen = open();
    EXPECT_EQ(rowText(screen, 2), "Q2 (2/3)");
    EXPECT_TRUE(rowMark(screen, 4)->isVisible());
    EXPECT_EQ(collectButton(screen, 4)->getTitleText(), "");
    tapCollect(screen, 2);
    tapCollect(screen, 4);
    EXPECT_FALSE(rowMark(screen, 2)->isVisible());
    EXPECT_EQ(record().GetItemCount(2001), 0);
    // Quest 4 would pay 50000 coins if its collected status were ignored, so a balance of 0 covers
    // that tap and the missing 2001 covers the tap on quest 2.
    EXPECT_EQ(record().money, 0);
    EXPECT_EQ(record().dailyQuest.status[2], 0);
}

TEST_F(DailyQuestScreenTest, QuestZeroIsCreditedByTheOthersAndTheCoinsOfACollectedQuestCountForQuestFive) {
    newVisit(kDay1);
    for (int quest : {1, 2, 3, 4}) {
        reachGoal(quest);
    }
    // Quest 0 counts quests that reach their goal, not quests that are collected: nothing has been
    // collected yet and it already stands at 4.
    ASSERT_EQ(record().dailyQuest.itemCount[0], 4);
    DailyQuest* screen = open();
    tapCollect(screen, 0);
    EXPECT_EQ(record().GetItemCount(22000), 0) << "4 of 5";

    // Quest 4 pays 50000 coins, which fills the coin quest, which credits quest 0 with its fifth.
    tapCollect(screen, 4);
    EXPECT_EQ(record().dailyQuest.itemCount[5], 50000);
    EXPECT_EQ(record().dailyQuest.itemCount[0], 5);
    // The screen has stayed open since quest 0 stood at 4 of 5, so the same button has to work
    // from the record's present count, not from the one it was opened with.
    tapCollect(screen, 0);
    EXPECT_EQ(record().GetItemCount(22000), 1);
    tapCollect(screen, 5);
    EXPECT_EQ(record().GetItemCount(21000), 3);
    screen->removeFromParent();
    // Quests 1 to 3 stay at 0 although they reached their goals and were credited to quest 0,
    // because status records collecting alone.
    EXPECT_EQ(reload().dailyQuest.status, (std::array<int, 6>{1, 0, 0, 0, 1, 1}));
}

TEST_F(DailyQuestScreenTest, TheDueCheckInIsStampedThenPaidAndSavedAndReopeningOnlyShowsIt) {
    newVisit(kDay1);
    ASSERT_EQ(record().dailyBonusTotalCount, 1);
    DailyQuest* screen = open();
    EXPECT_TRUE(stampedDays(screen).empty());
    screen->JumpToDailyBonus();
    EXPECT_TRUE(screen->getContent(layout::kCheckInTab)->isVisible());
    EXPECT_FALSE(screen->getContent(layout::kQuestTab)->isVisible());
    // The cell being stamped is raised to order 1, which draws it over siblings left at 0 while
    // its mark is at double size.
    EXPECT_EQ(cell(screen, 1)->getLocalZOrder(), 1);
    EXPECT_TRUE(cellMark(screen, 1)->isVisible());
    EXPECT_FLOAT_EQ(cellMark(screen, 1)->getScale(), 2.0f);
    EXPECT_EQ(record().GetItemCount(21000), 0) << "paid when the stamp lands";
    // At this point the stamp has started but the reward is still unpaid, so the record alone
    // cannot tell that the day is being handled. The count of 1 below shows that the second call
    // started no second payment.
    screen->JumpToDailyBonus(); // a second call during the stamp pays nothing more
    advanceSeconds(1);
    EXPECT_FLOAT_EQ(cellMark(screen, 1)->getScale(), 1.0f);
    EXPECT_EQ(record().GetItemCount(21000), 1);
    EXPECT_TRUE(record().dailyBonusIsGet);
    screen->removeFromParent();
    EXPECT_TRUE(reload().dailyBonusIsGet);
    EXPECT_EQ(reload().GetItemCount(21000), 1);

    screen = open();
    // The reloaded record already has the day marked as taken, so its stamp is there on opening,
    // without a call to JumpToDailyBonus.
    EXPECT_EQ(stampedDays(screen), (std::vector<int>{1}));
    screen->JumpToDailyBonus();
    advanceSeconds(1);
    EXPECT_EQ(record().GetItemCount(21000), 1);
    EXPECT_FLOAT_EQ(cellMark(screen, 1)->getScale(), 1.0f);
}

TEST_F(DailyQuestScreenTest, DayFifteenPaysTheGoldBagAndTheNextDayStartsTheCalendarAgainAtOne) {
    newVisit(kDay1);
    // The total is forced after newVisit, whose hook sets it to 1 for a new record. The day is
    // still unclaimed.
    record().dailyBonusTotalCount = 15;
    DailyQuest* screen = open();
    // An unclaimed day is not stamped yet: a total of 15 shows days 1 to 14. Once it is paid, all
    // 15 are shown.
    EXPECT_EQ(stampedDays(screen).size(), 14u);
    screen->JumpToDailyBonus();
    advanceSeconds(1);
    EXPECT_EQ(record().GetItemCount(22000), 1);
    EXPECT_EQ(stampedDays(screen).size(), 15u);
    screen->removeFromParent();

    // The hook wraps the total from 15 to 1 and makes the day claimable again, which is why the
    // full calendar turns empty when the screen is reopened.
    newVisit(kDay2);
    ASSERT_EQ(record().dailyBonusTotalCount, 1);
    screen = open();
    EXPECT_TRUE(stampedDays(screen).empty());
    screen->JumpToDailyBonus();
    advanceSeconds(1);
    EXPECT_EQ(stampedDays(screen), (std::vector<int>{1}));
    // Day 1 pays its can once more in the new round. The count is 1, not 2, because the first
    // round was entered at day 15.
    EXPECT_EQ(record().GetItemCount(21000), 1);
}

TEST_F(DailyQuestScreenTest, ACheckInDayOfTheCoinColumnPaysCoins) {
    newVisit(kDay1);
    record().dailyBonusTotalCount = 14;
    DailyQuest* screen = open();
    screen->JumpToDailyBonus();
    advanceSeconds(1);
    EXPECT_EQ(record().money, 100000);
    // 22002 is the catalogue entry that gives coins their name and picture. The amount goes to the
    // money balance and no such item enters the bag.
    EXPECT_EQ(record().GetItemCount(22002), 0);
}

TEST_F(DailyQuestScreenTest, WithoutADealtDayNothingIsStampedOrPaid) {
    // A record whose first day was never dealt (no clock yet) has no day to stamp.
    DailyQuest* screen = open();
    screen->JumpToDailyBonus();
    advanceSeconds(1);
    EXPECT_TRUE(stampedDays(screen).empty());
    EXPECT_FALSE(record().dailyBonusIsGet);
    EXPECT_TRUE(record().bag.empty());
}

} // namespace
