/*
 * Checks the dressing room: which clothes its tabs list, how the grid is laid out, and what
 * wearing a piece and leaving do to the record. Tests fill the bag first and then show the room,
 * which lists clothes from it beside the defaults. Taps go through real touch positions, so a
 * piece has to lie in the front tab to be reached. What is worn changes in memory at the tap, and
 * the last test reloads the record to show that leaving stored it.
 */
#include "DressRoomTestSupport.h"

#include <gmock/gmock.h>

namespace dress_room_test {
namespace {

using engine::Vec2;
using Koboru::DressRoom;
using ::testing::ElementsAre;

TEST_F(DressRoomTest, ABagWithoutClothesStillShowsTheDefaultsWornInTheirTabs) {
    // A berry makes the bag non-empty without adding clothes, so the three pieces found below can
    // come from the defaults alone.
    own(kBerry, 3);
    addBackstop();
    show(DressRoom::create());

    EXPECT_THAT(idsIn("hat"), ElementsAre(30000));
    EXPECT_THAT(idsIn("neck"), ElementsAre(30002));
    EXPECT_THAT(idsIn("foot"), ElementsAre(30001));
    for (const int id : {30000, 30001, 30002}) {
        EXPECT_TRUE(DressRoom::isMarkedWorn(room->getCell(id))) << id;
    }
    // The open category's panel is the one at order 1, in front of the others. The room starts on
    // hats.
    EXPECT_EQ(room->getPanel("hat")->getLocalZOrder(), 1);
    EXPECT_EQ(room->getPanel("neck")->getLocalZOrder(), 0);
    EXPECT_EQ(catShows("other-hat"), "hat-cap");

    // Tabs stick out on the panel's left, one under the other.
    EXPECT_EQ(tabOf("hat")->getPosition(), (Vec2{-44, 225.5f}));
    EXPECT_EQ(tabOf("neck")->getPosition(), (Vec2{-44, 173.5f}));
    EXPECT_EQ(tabOf("foot")->getPosition(), (Vec2{-44, 121.5f}));
    EXPECT_EQ(room->getPanel("foot")->getPosition(), (Vec2{315, 10}));
    EXPECT_EQ(room->getSkeleton()->getPosition(), (Vec2{154.5f, 121.5f}));

    // The room takes every touch, even one on its background.
    tap(100, 330);
    EXPECT_TRUE(backstopTouches.empty());
}

TEST_F(DressRoomTest, GridHeightAndCellPlacesFollowTheItemCount) {
    struct Case {
        int count;
        float height;
        float firstRowY;
    };
    // The grid has four columns and count / 4 + 1 rows of 75, plus 10, but never less than four
    // rows. So 15 gives 310, while 16 already opens a fifth row and gives 385. The first row sits
    // 70 below the top: 385 - 70 = 315.
    for (const Case c : {Case{1, 310, 240}, Case{15, 310, 240}, Case{16, 385, 315}, Case{21, 460, 390}}) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(DressRoom::GridHeight(c.count), c.height);
        EXPECT_EQ(DressRoom::GridPosition(c.count, 0), (Vec2{2, c.firstRowY}));
        EXPECT_EQ(DressRoom::GridPosition(c.count, 3), (Vec2{2 + 73.5f * 3, c.firstRowY}));
        EXPECT_EQ(DressRoom::GridPosition(c.count, 5), (Vec2{2 + 73.5f, c.firstRowY - 75}));
    }

    // The default hat and fifteen from the bag: sixteen hats in the room's grid.
    std::string catalogue = "{";
    for (int i = 0; i < 15; ++i) {
        catalogue += (i ? "," : "") + std::string("\"") + std::to_string(31000 + i) +
                     "\": {\"type\": \"clothes-hat\", \"picture\": \"hat-crown.png\"}";
        own(31000 + i, 1);
    }
    ASSERT_TRUE(ItemHelper::LoadFromString(catalogue + "}"));
    own(31020, 2, 2); // all placed in the room: not listed
    show(DressRoom::create());

    engine::ui::ScrollView* hats = room->getScrollView("hat");
    EXPECT_EQ(hats->getInnerContainerSize(), (engine::Size{310, 385}));
    EXPECT_EQ(hats->getContentSize(), (engine::Size{310, 269.5f}));
    ASSERT_EQ(idsIn("hat").size(), 16u);
    EXPECT_EQ(room->getCell(30000)->getPosition(), (Vec2{2, 315}));
    // The default hat takes index 0, so this one has index 15: column 3 and row 3, at y = 315 - 3
    // * 75 = 90.
    EXPECT_EQ(room->getCell(31014)->getPosition(), (Vec2{2 + 73.5f * 3, 90}));
    EXPECT_EQ(room->getCell(31014)->getContentSize(), (engine::Size{60, 60}));
    EXPECT_EQ(room->getCell(31020), nullptr);
}

TEST_F(DressRoomTest, TappingAPiecePutsItOnAndEveryTapCountsForTheDailyQuest) {
    // A goal of 5 keeps the quest unfinished through both taps, so the count can show each of
    // them.
    record().dailyQuest.needCount[3] = 5;
    own(kBowNeck, 1);
    own(kCrownHat, 1);
    show(DressRoom::create());

    // The neck panel must come to the front first, since the room opens with the hats before it.
    tapOn(tabOf("neck"));
    EXPECT_EQ(room->getPanel("neck")->getLocalZOrder(), 1);
    EXPECT_EQ(room->getPanel("hat")->getLocalZOrder(), 0);
    tapOn(room->getCell(kBowNeck));
    EXPECT_EQ(record().playerSkinNeck, kBowNeck);
    EXPECT_EQ(record().playerSkinHat, 30000);
    EXPECT_TRUE(DressRoom::isMarkedWorn(room->getCell(kBowNeck)));
    EXPECT_FALSE(DressRoom::isMarkedWorn(room->getCell(30002)));
    EXPECT_EQ(catShows("other-neck"), "bow");
    EXPECT_EQ(record().dailyQuest.itemCount[3], 1);

    // The piece already worn stays worn and still counts.
    tapOn(room->getCell(kBowNeck));
    EXPECT_EQ(record().playerSkinNeck, kBowNeck);
    EXPECT_TRUE(DressRoom::isMarkedWorn(room->getCell(kBowNeck)));
    EXPECT_EQ(record().dailyQuest.itemCount[3], 2);
}

TEST_F(DressRoomTest, LeavingSavesTheWornTripleAndTheQuestAndFinishesOnce) {
    record().dailyQuest.needCount[3] = 5;
    own(kCrownHat, 1);
    show(DressRoom::create());
    tapOn(room->getCell(kCrownHat));

    tapOn(room->getLeaveButton());
    EXPECT_THAT(finished, ElementsAre(room.get()));
    EXPECT_EQ(room->getParent(), nullptr);
    // Dropping the record makes the next checks read the store, where the untouched neck default
    // must appear beside the new hat.
    reloadRecord();
    EXPECT_EQ(record().playerSkinHat, kCrownHat);
    EXPECT_EQ(record().playerSkinNeck, 30002);
    EXPECT_EQ(record().dailyQuest.itemCount[3], 1);

    // The room is already off the scene but still referenced by the fixture, so it can be finished
    // again. The callback must not run a second time.
    room->Finish();
    EXPECT_EQ(finished.size(), 1u);
}

} // namespace
} // namespace dress_room_test
