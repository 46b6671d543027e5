/*
 * Checks how a bag changes a record's item map, and how the user object ties that bag, the wallet,
 * the daily quests and analytics to the shared record. The bag tests fill a plain map, call the
 * bag and read the same map back. An entry holds an id, an owned count and the number placed in
 * the room; the usable pieces are the difference of the two counts. The user tests go through
 * singletons, so they run on the record fixture instead of a map of their own.
 */
#include "record/Bag.h"
#include "record/User.h"

#include "RecordTestSupport.h"
#include "engine/base/Random.h"

using Koboru::Bag;
using Koboru::GameRecord;
using Koboru::Item;
using Koboru::User;

namespace {

class BagTest : public ::testing::Test {
protected:
    GameRecord::ItemMap items;
    // Must stay below items: members are built in declaration order, and the bag works on that
    // map.
    Bag bag{items};
};

class UserTest : public record_test::RecordTest {};

} // namespace

TEST_F(BagTest, AddingNothingCreatesAnItemThatIsNotListed) {
    bag.addItem(7, 0);
    // Tested with count() before items[7] is read, because operator[] would itself create the
    // missing entry.
    ASSERT_EQ(items.count(7), 1u);
    EXPECT_EQ(items[7].itemId, 7);
    EXPECT_EQ(items[7].count, 0);
    EXPECT_TRUE(bag.getItemList().empty());
    bag.addItem(7, 3);
    bag.addItem(7, 2);
    EXPECT_EQ(items[7].count, 5);
}

TEST_F(BagTest, RemovingTakesOnlyUsablePieces) {
    items[4] = {4, 5, 2};
    // Of 5 pieces 2 are placed, so 3 are usable. Asking for 4 fails as a whole; nothing is taken
    // in part.
    EXPECT_EQ(bag.removeItem(4, 4), 0);
    EXPECT_EQ(items[4].count, 5);
    EXPECT_EQ(bag.removeItem(4, 3), 1);
    EXPECT_EQ(items[4].count, 2);
    EXPECT_EQ(items[4].usedInRoom, 2);
    EXPECT_EQ(bag.removeItem(4, 1), 0);
    EXPECT_EQ(bag.removeItem(99, 0), 0) << "never owned";
    EXPECT_EQ(items.count(99), 0u);
}

TEST_F(BagTest, UsableQueries) {
    items[4] = {4, 5, 2};
    const struct {
        int id;
        // Zero pieces of an owned item count as held, but zero of an id without an entry do not.
        int n;
        bool has;
    } cases[] = {{4, 3, true}, {4, 4, false}, {4, 0, true}, {5, 0, false}, {5, 1, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(bag.checkHaveItem(c.id, c.n), c.has) << c.id << " x" << c.n;
    }
    EXPECT_EQ(bag.getUseableItem(4), 3);
    EXPECT_EQ(bag.getUseableItem(5), 0);
}

TEST_F(BagTest, PlacingAndTakingBackPieces) {
    items[8] = {8, 2, 0};
    EXPECT_EQ(bag.retrunFromRoom(8), 1) << "nothing placed: success, no change";
    EXPECT_EQ(items[8].usedInRoom, 0);
    EXPECT_EQ(bag.useInRoom(8), 1);
    EXPECT_EQ(bag.useInRoom(8), 1);
    EXPECT_EQ(bag.useInRoom(8), 0) << "every piece placed";
    EXPECT_EQ(items[8].usedInRoom, 2);
    EXPECT_TRUE(bag.getItemList().empty());
    EXPECT_EQ(bag.retrunFromRoom(8), 1);
    EXPECT_EQ(items[8].usedInRoom, 1);
    EXPECT_EQ(bag.useInRoom(3), 0);
    EXPECT_EQ(bag.retrunFromRoom(3), 0);
    EXPECT_EQ(items.count(3), 0u);
}

TEST_F(BagTest, ListHoldsItemsWithUsablePiecesByIdAscending) {
    items[30] = {30, 1, 0};
    // All 4 pieces are placed, so id 2 is left out just like id 5, which has none; id 11 stays
    // with 2 usable pieces.
    items[2] = {2, 4, 4};
    items[11] = {11, 3, 1};
    items[5] = {5, 0, 0};
    const std::vector<Item> expected = {{11, 3, 1}, {30, 1, 0}};
    EXPECT_EQ(bag.getItemList(), expected);
}

TEST_F(BagTest, RandomOperationsKeepPlacedPiecesWithinTheCount) {
    // A fixed seed repeats the same sequence, so a failing step can be reached again.
    engine::Random random(7);
    for (int step = 0; step < 20000; ++step) {
        const int id = random.next() % 4;
        // A non-negative draw gives -2 to 4, so zero and negative amounts are tried as well.
        const int n = random.next() % 7 - 2;
        switch (random.next() % 4) {
        case 0:
            bag.addItem(id, n);
            break;
        case 1:
            bag.removeItem(id, n);
            break;
        case 2:
            bag.useInRoom(id);
            break;
        default:
            bag.retrunFromRoom(id);
            break;
        }
        for (const auto& [key, item] : items) {
            ASSERT_EQ(key, item.itemId);
            ASSERT_GE(item.usedInRoom, 0);
            ASSERT_LE(item.usedInRoom, item.count) << "step " << step;
        }
    }
}

TEST_F(UserTest, WalletWorksOnTheRecordsMoney) {
    auto& user = User::getInstance();
    auto& record = GameRecord::getInstance();
    user.addMoney(300);
    EXPECT_EQ(record.money, 300);
    user.subMoney(100);
    EXPECT_EQ(user.getMoney(), 200);
    user.subMoney(500);
    EXPECT_EQ(user.getMoney(), 0) << "the balance stops at 0";
    record.money = 42;
    EXPECT_EQ(user.getMoney(), 42);
}

TEST_F(UserTest, EarnedCoinsCreditTheCoinDailyQuest) {
    auto& record = GameRecord::getInstance();
    record.dailyQuest.needCount = {5, 1, 3, 1, 1, 50000};
    User::getInstance().addMoney(30000);
    // Quest 5 goes from 30000 to its goal of 50000, not to 60000, and reaching it adds one to
    // quest 0. The wallet still gets the full sum.
    User::getInstance().addMoney(30000);
    EXPECT_EQ(record.dailyQuest.itemCount[5], 50000);
    EXPECT_EQ(record.dailyQuest.itemCount[0], 1);
    EXPECT_EQ(record.money, 60000);
}

TEST_F(UserTest, AddingItemsCountsReportsAndFillsTheBag) {
    auto& user = User::getInstance();
    user.addItem(2001, 2);
    user.addItem(2001, 1);
    auto& record = GameRecord::getInstance();
    EXPECT_EQ(record.GetSystemItemCount("Item2001"), 3);
    EXPECT_EQ(record.GetItemCount(2001), 3);
    using Event = engine::services::RecordingAnalytics::Event;
    // One addItem sends two events, the system item first, and the value is the amount just added,
    // not the new total of 3.
    const std::vector<Event> expected = {
        {"get_system_item", {{"item_id", "Item2001"}, {"value", "2"}}},
        {"get_item", {{"item_id", "2001"}, {"value", "2"}}},
        {"get_system_item", {{"item_id", "Item2001"}, {"value", "1"}}},
        {"get_item", {{"item_id", "2001"}, {"value", "1"}}},
    };
    EXPECT_EQ(analytics->events(), expected);

    // The acquisition counter only grows: spending does not lower it.
    EXPECT_EQ(user.getBag().removeItem(2001, 3), 1);
    EXPECT_EQ(record.GetSystemItemCount("Item2001"), 3);
    EXPECT_TRUE(user.getItemList().empty());
}

TEST_F(UserTest, DestroyingTheRecordDropsTheUser) {
    User::getInstance().addItem(5, 1);
    // The next getInstance() loads from the store, so without this save the item would be gone.
    GameRecord::getInstance().SaveBag();
    GameRecord::destroyInstance();
    // A user left behind would point into the destroyed record.
    auto& user = User::getInstance();
    EXPECT_EQ(user.getBag().getUseableItem(5), 1);
    user.getBag().addItem(5, 1);
    EXPECT_EQ(GameRecord::getInstance().GetItemCount(5), 2);
}
