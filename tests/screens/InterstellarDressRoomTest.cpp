/*
 * Opens the mall screen on a prepared record, taps its tabs, cells and buttons, and checks the
 * screen and the record afterwards. A test sets money, berries and owned pieces first, then calls
 * openMall, then reaches a dialog through openItem or openDress. A piece can have one cell in its
 * category panel and another in the top list, so worn and owned marks are checked in both maps.
 * Where saving matters, reloadRecord is called before the values are read again.
 */
#include "screens/InterstellarDressRoom.h"

#include "DressRoomTestSupport.h"
#include "engine/text/Label.h"
#include "ui/DressViewDialog.h"

#include <gmock/gmock.h>

namespace dress_room_test {
namespace {

using engine::Vec2;
using Koboru::DressRoom;
using Koboru::InterstellarDressRoom;
using ::testing::ElementsAre;

class MallTest : public DressRoomTest {
protected:
    // mall points at the screen under its own type and owns nothing, so it must not be used once
    // the fixture's room has been reset.
    InterstellarDressRoom* openMall() { return mall = show(InterstellarDressRoom::create()); }
    // Brings the tab's panel to the front and opens the item dialog of its cell.
    Dialog* openItem(const std::string& category, int itemId) {
        tapOn(tabOf(category));
        // The top list keeps its cells in a map of its own, so the lookup depends on which panel
        // the cell belongs to.
        engine::Node* cell = category == "top" ? mall->getTopCell(itemId) : mall->getCell(itemId);
        // The ASSERT_ macros return without a value and cannot be used in a method that returns a
        // pointer. EXPECT_ records the failure, and the streamed id tells which item had no cell.
        EXPECT_NE(cell, nullptr) << itemId;
        tapOn(cell);
        return mall->getDialog();
    }
    // Fails when the tap brought up a plain Dialog, which is what a refusal or a "visit first"
    // message uses. Only a DressViewDialog has the try button and the description.
    DressViewDialog* openDress(const std::string& category, int itemId) {
        auto* dialog = dynamic_cast<DressViewDialog*>(openItem(category, itemId));
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    int berries() const { return record().GetUsableItemCount(kBerry); }

    InterstellarDressRoom* mall = nullptr;
};

TEST_F(MallTest, ListsEveryMallByKindAndTheTopTenWithOwnedMarks) {
    // Loaded before the mall opens, so that the foot panel can list 30122 beside the free sandal.
    ASSERT_TRUE(ItemHelper::LoadFromString(R"({"30122": {"type": "clothes-foot", "region": "prairie",
        "sell_location": "mall", "material_mall": "M:0:1"}})"));
    own(kBowNeck, 1);
    record().money = 1234;
    openMall();

    EXPECT_THAT(idsIn("hat"), ElementsAre(kCrownHat, kFoxHat));
    EXPECT_THAT(idsIn("neck"), ElementsAre(kBowNeck));
    EXPECT_THAT(idsIn("foot"), ElementsAre(kFreeSandal, 30122));
    // The ids are not in ascending order, and the order matters: a cell's place in the grid
    // follows from its index here.
    EXPECT_EQ(mall->getTopData(),
              (std::vector<int>{30122, 30140, 30146, 30120, 30121, 30143, 30162, 30521, 30160, 30180}));
    EXPECT_EQ(room->getScrollView("top")->getChildren().size(), 10u);
    // Ten cells in two columns make five rows of 94 units, and 5 x 94 = 470. The visible part is
    // only 255.5 high, so the list scrolls.
    EXPECT_EQ(room->getScrollView("top")->getInnerContainerSize(), (engine::Size{310, 470}));
    EXPECT_EQ(room->getScrollView("top")->getContentSize(), (engine::Size{310, 255.5f}));
    // The first cell is at the top left and the tenth at the bottom right. Four row steps lie
    // between them: 15 + 4 x 94 = 391.
    EXPECT_EQ(mall->getTopCell(30122)->getPosition(), (Vec2{2, 391}));
    EXPECT_EQ(mall->getTopCell(30180)->getPosition(), (Vec2{151, 15}));
    // Seven cells count as three full pairs, 3 x 94 = 282.
    EXPECT_EQ(InterstellarDressRoom::TopGridHeight(7), 282);
    EXPECT_EQ(mall->getTopCell(30122)->getContentSize(), (engine::Size{135, 80}));

    EXPECT_EQ(room->getPanel("top")->getLocalZOrder(), 1);
    EXPECT_EQ(tabOf("top")->getPosition(), (Vec2{-44, 225.5f}));
    EXPECT_EQ(tabOf("foot")->getPosition(), (Vec2{-44, 69.5f}));
    // The bow was owned before the screen opened, so these marks come from building the cells, not
    // from a purchase.
    EXPECT_TRUE(InterstellarDressRoom::isMarkedOwned(mall->getCell(kBowNeck)));
    EXPECT_TRUE(InterstellarDressRoom::isMarkedOwned(mall->getTopCell(kBowNeck)));
    EXPECT_FALSE(InterstellarDressRoom::isMarkedOwned(mall->getCell(kCrownHat)));
    EXPECT_FALSE(InterstellarDressRoom::isMarkedOwned(mall->getTopCell(kCrownHat)));
    EXPECT_EQ(mall->getCoinLabel()->getString(), "1234");
}

TEST_F(MallTest, TryingOnChangesOnlyTheTrialTripleAndMarksBothMaps) {
    openMall();
    DressViewDialog* dialog = openDress("hat", kCrownHat);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getInfoLabel()->getString(), "Crown");
    // The two adjacent literals join into one string, "Berryx2", a line break and "$500". This is
    // the same cost that the purchase test pays.
    EXPECT_EQ(dialog->getDescLabel()->getString(), "Berry"
                                                   "x2\n$500");
    tapOn(dialog->getTryButton());

    EXPECT_EQ(mall->getTrialHat(), kCrownHat);
    EXPECT_EQ(catShows("other-hat"), "hat-crown");
    EXPECT_TRUE(DressRoom::isMarkedWorn(mall->getCell(kCrownHat)));
    EXPECT_TRUE(DressRoom::isMarkedWorn(mall->getTopCell(kCrownHat)));

    // A second hat takes the mark from the first in both maps; the record never changes.
    record().SetSystemItemCount("mission10-2", 1);
    // The fox hat opens a DressViewDialog only once mission10-2 is counted; without it the tap
    // would give a plain Dialog with no try button. This time the hat is reached through its top
    // cell, so both ways in are covered.
    tapOn(openDress("top", kFoxHat)->getTryButton());
    EXPECT_EQ(mall->getTrialHat(), kFoxHat);
    EXPECT_FALSE(DressRoom::isMarkedWorn(mall->getCell(kCrownHat)));
    EXPECT_FALSE(DressRoom::isMarkedWorn(mall->getTopCell(kCrownHat)));
    EXPECT_TRUE(DressRoom::isMarkedWorn(mall->getCell(kFoxHat)));
    EXPECT_TRUE(DressRoom::isMarkedWorn(mall->getTopCell(kFoxHat)));
    // The trial hat lives in the screen alone, and the record still holds the hat the player wore
    // on entering.
    EXPECT_EQ(record().playerSkinHat, 30000);

    tapOn(room->getLeaveButton());
    EXPECT_THAT(finished, ElementsAre(room.get()));
    EXPECT_EQ(room->getParent(), nullptr);
    // Reading the record back after leaving shows that the leave button does not save the trial
    // hat either.
    reloadRecord();
    EXPECT_EQ(record().playerSkinHat, 30000);
}

TEST_F(MallTest, BuyingPaysTheMallCostSavesAndShowsOwnedInBothMaps) {
    record().money = 1000;
    own(kBerry, 3);
    openMall();
    tapOn(openDress("hat", kCrownHat)->getYesButton());

    // The crown costs 500 coins and 2 berries: 1000 - 500 = 500 and 3 - 2 = 1.
    EXPECT_EQ(record().GetMoney(), 500);
    EXPECT_EQ(berries(), 1);
    EXPECT_EQ(record().GetItemCount(kCrownHat), 1);
    EXPECT_EQ(mall->getCoinLabel()->getString(), "500");
    EXPECT_TRUE(InterstellarDressRoom::isMarkedOwned(mall->getCell(kCrownHat)));
    EXPECT_TRUE(InterstellarDressRoom::isMarkedOwned(mall->getTopCell(kCrownHat)));
    EXPECT_EQ(mall->getDialog(), nullptr);
    // Buying is not wearing.
    EXPECT_EQ(record().playerSkinHat, 30000);

    // Already in the store: a quit now loses nothing.
    mall->removeFromParent();
    // The screen is let go without a tap on its leave button, so what the reload finds must have
    // been saved by the purchase itself.
    room.reset();
    reloadRecord();
    EXPECT_EQ(record().GetMoney(), 500);
    EXPECT_EQ(berries(), 1);
    EXPECT_EQ(record().GetItemCount(kCrownHat), 1);
    // The owned count can also be read as a system item, under a key made of "Item" and the id.
    EXPECT_EQ(record().GetSystemItemCount("Item30120"), 1);
}

TEST_F(MallTest, ACostThePlayerCannotPayOrNoMallPriceChangesNothing) {
    struct Case {
        const char* name;
        int money;
        int berries;
        const char* category;
        int itemId;
    };
    // The first two cases each miss the crown's cost of 500 coins and 2 berries by one unit. The
    // third shows that a piece without a mall price is refused, not given away for nothing.
    for (const Case c :
         {Case{"too few coins", 499, 3, "hat", kCrownHat}, Case{"too few berries", 900, 1, "hat", kCrownHat},
          Case{"no mall price", 0, 0, "foot", kFreeSandal}}) {
        SCOPED_TRACE(c.name);
        record().money = c.money;
        // The loop relies on own setting the count rather than adding to it: the second case
        // expects exactly 1 berry although the first left 3.
        own(kBerry, c.berries);
        openMall();
        DressViewDialog* dialog = openDress(c.category, c.itemId);
        ASSERT_NE(dialog, nullptr);
        tapOn(dialog->getYesButton());

        Dialog* refusal = mall->getDialog();
        ASSERT_NE(refusal, nullptr);
        // The refusal takes the place of the purchase dialog, so getDialog now returns a plain
        // Dialog.
        EXPECT_EQ(dynamic_cast<DressViewDialog*>(refusal), nullptr);
        EXPECT_EQ(refusal->getInfoLabel()->getString(), "Too poor");
        EXPECT_EQ(record().GetMoney(), c.money);
        EXPECT_EQ(berries(), c.berries);
        EXPECT_EQ(record().GetItemCount(c.itemId), 0);
        EXPECT_FALSE(InterstellarDressRoom::isMarkedOwned(mall->getCell(c.itemId)));
        // Closes this case's screen before the next one opens a new one.
        mall->Finish();
    }
}

TEST_F(MallTest, APieceOfAPlanetNotYetReachableOnlySaysWhereItComesFrom) {
    record().money = 1000;
    openMall();
    Dialog* dialog = openItem("hat", kFoxHat);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dynamic_cast<DressViewDialog*>(dialog), nullptr);
    EXPECT_EQ(dialog->getInfoLabel()->getString(), "Visit Sakura first");
    // The yes button of this message sells nothing, even though 1000 coins would cover the price
    // of 100.
    tapOn(dialog->getYesButton());
    EXPECT_EQ(record().GetMoney(), 1000);
    EXPECT_EQ(record().GetItemCount(kFoxHat), 0);

    // Once the trip is open, the same cell sells it.
    record().SetSystemItemCount("mission10-2", 1);
    // The mall was not reopened after the counter changed, so whether a piece can be reached is
    // decided at the tap and not when the cells are built.
    tapOn(openDress("hat", kFoxHat)->getYesButton());
    EXPECT_EQ(record().GetMoney(), 900);
    EXPECT_EQ(record().GetItemCount(kFoxHat), 1);
}

TEST_F(MallTest, ThePlusButtonOffersCoinsForAVideo) {
    record().money = 10;
    openMall();
    // Read before any video is watched and reused below, so the test does not depend on the size
    // of the reward.
    const int coins = record().GetVideoMoney();
    ASSERT_GT(coins, 0);

    // With no video ready the offer still opens, but its yes button is disabled and reads
    // "Loading".
    video->setAvailable(Koboru::ADHander::kMoney, false);
    tapOn(mall->getPlusButton());
    ASSERT_NE(mall->getDialog(), nullptr);
    EXPECT_EQ(mall->getDialog()->getInfoLabel()->getString(), "Get " + std::to_string(coins) + " coins?");
    EXPECT_FALSE(mall->getDialog()->getYesButton()->isEnabled());
    EXPECT_EQ(mall->getDialog()->getYesButton()->getTitleText(), "Loading");
    mall->getDialog()->removeFromParent();
    engine::testing::advanceFrames(1);

    video->setAvailable(Koboru::ADHander::kMoney, true);
    // Forgets earlier requests, so the check below sees just the one made by this tap.
    video->clearRequests();
    tapOn(mall->getPlusButton());
    tapOn(mall->getDialog()->getYesButton());
    EXPECT_THAT(video->getShowRequests(), ElementsAre("money"));
    // The coins and the count are checked after the video has run to its end; the tap alone only
    // asks for it to be shown.
    video->playToEnd(Koboru::ADHander::kMoney);
    engine::testing::advanceFrames(1);
    EXPECT_EQ(record().GetMoney(), 10 + coins);
    EXPECT_EQ(mall->getCoinLabel()->getString(), std::to_string(10 + coins));
    EXPECT_EQ(record().moneyVideoCount, 1);
    reloadRecord();
    EXPECT_EQ(record().GetMoney(), 10 + coins);
    EXPECT_EQ(record().moneyVideoCount, 1);
}

TEST_F(MallTest, WithNoVideoMoneyLeftThePlusButtonSaysSo) {
    // With four videos already counted, the same button opens a message instead of the offer.
    record().moneyVideoCount = 4;
    openMall();
    tapOn(mall->getPlusButton());
    ASSERT_NE(mall->getDialog(), nullptr);
    EXPECT_EQ(mall->getDialog()->getInfoLabel()->getString(), "No more videos");
}

} // namespace
} // namespace dress_room_test
