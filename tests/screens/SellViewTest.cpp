/*
 * Tests the sell screen through real taps: which bag items get a cell, what price the dialog
 * shows, what may be sold and what a sale changes. Each test stocks the record with own, opens the
 * screen, taps a cell and reads the dialog that appears. Results are then checked in the labels,
 * the player's money and the record, and once in the record read back from the store. Stock has to
 * be set before open, because the cells are expected to be there after its single frame.
 */
#include "screens/SellView.h"

#include "ShopTestSupport.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "ui/BagViewDialog.h"

#include <gmock/gmock.h>

namespace shop_test {
namespace {

using engine::Vec2;
using Koboru::SellView;

// 10 is worth 25 (sells for 7), 11 is worth 3 (sells for 0); 12 has no value; 50 is a quest item, 60 to 62 are
// clothes; 13 is a worth-10 item without a picture.
constexpr const char* kCatalogue = R"({
    "10": {"name": "Lamp", "type": "item", "picture": "wide.png", "value": 25},
    "11": {"name": "Pebble", "type": "item", "picture": "wide.png", "value": 3},
    "12": {"name": "Dust", "type": "item", "picture": "wide.png"},
    "13": {"name": "Cog", "type": "item", "value": 10},
    "50": {"name": "Letter", "type": "quest", "picture": "wide.png", "value": 100},
    "60": {"name": "Cap", "type": "clothes-hat", "picture": "wide.png", "value": 100},
    "61": {"name": "Boots", "type": "clothes-foot", "picture": "wide.png", "value": 100},
    "62": {"name": "Scarf", "type": "clothes-neck", "picture": "wide.png", "value": 100}
})";

class SellViewTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        // Loaded after the base SetUp, which supplies the texts and the frames, including
        // wide.png, that this catalogue's items use.
        ASSERT_TRUE(ItemHelper::LoadFromString(kCatalogue));
    }
    void TearDown() override {
        // Lets go of the screen before the base class destroys the singletons and the store.
        sell.reset();
        ShopTest::TearDown();
    }

    SellView* open() {
        sell = SellView::create();
        // No outside money label is handed over, yet the first test expects one whose parent is
        // the screen itself.
        sell->SetMoneyLabel(nullptr);
        scene->addChild(sell);
        engine::testing::advanceFrames(1);
        return sell.get();
    }
    // Cells carry their item id as tag, so an item without a cell gives null.
    engine::Node* cellOf(int itemId) const { return sell->getScrollView()->getChildByTag(itemId); }
    std::string countOf(int itemId) const {
        engine::Label* count = sell->getCountLabel(itemId);
        return count ? count->getString() : "(no cell)";
    }
    BagViewDialog* tapItem(int itemId) {
        engine::Node* cell = cellOf(itemId);
        // ASSERT macros work only in void functions, so a missing cell is recorded with EXPECT and
        // null is returned for the caller to stop on.
        EXPECT_NE(cell, nullptr) << itemId;
        if (!cell) {
            return nullptr;
        }
        tapOn(cell);
        return sell->getItemDialog();
    }

    engine::RefPtr<SellView> sell;
};

TEST_F(SellViewTest, TheSellScreenIsTheBagWithALowerPanelItsOwnCellsAndItsOwnCoinLabel) {
    own(10, 2);
    own(13, 1);
    own(11, 3, 3); // every piece placed in the room: nothing to sell
    user().addMoney(77);
    open();
    EXPECT_EQ(sell->getPanel()->getContentSize(), (engine::Size{495, 275}));
    // Lamp and Cog. Cog has no picture and still gets a cell, while all three Pebbles are in the
    // room and get none.
    EXPECT_EQ(sell->getScrollView()->getChildrenCount(), 2u);
    EXPECT_EQ(cellOf(11), nullptr);

    engine::Node* lamp = cellOf(10);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->getContentSize(), (engine::Size{75, 75}));
    EXPECT_EQ(countOf(10), "x2");
    EXPECT_EQ(sell->getCountLabel(10)->getPosition(), (Vec2{37, 14.5f}));
    EXPECT_EQ(sell->getCountLabel(10)->getColor(), (engine::Color3B{124, 115, 127}));
    engine::Sprite* picture = nullptr;
    // Sprites without a frame are passed over, so what remains is the item's picture.
    for (engine::Node* child : lamp->getChildren()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child); sprite && sprite->getSpriteFrame()) {
            picture = sprite;
        }
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(picture->getScale(), 0.25f); // 160 x 40 into 40 x 40
    EXPECT_EQ(picture->getPosition(), (Vec2{37.5f, 45}));

    ASSERT_NE(sell->getMoneyLabel(), nullptr);
    EXPECT_EQ(sell->getMoneyLabel()->getParent(), sell.get());
    EXPECT_EQ(sell->getMoneyLabel()->getString(), "77");
    EXPECT_EQ(sell->getMoneyLabel()->getPosition(), (Vec2{130, 350}));
}

TEST_F(SellViewTest, ThePriceIsThirtyPercentCutTowardZeroAndSomeThingsAreNotForSale) {
    struct Case {
        int itemId;
        const char* info;
        bool sellable;
    };
    // Thirty percent of 25 is 7.5, shown as 7; of 3 it is 0.9, shown as 0. A price of 0 does not
    // itself block a sale: Pebble has a value and can be sold, Dust has none and cannot.
    const Case cases[] = {{10, "Lamp\n$7", true},    {11, "Pebble\n$0", true},   {13, "Cog\n$3", true},
                          {12, "Dust\n$0", false},   {50, "Letter\n$30", false}, {60, "Cap\n$30", false},
                          {61, "Boots\n$30", false}, {62, "Scarf\n$30", false}};
    for (const Case& c : cases) {
        own(c.itemId, 1);
    }
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemId);
        BagViewDialog* dialog = tapItem(c.itemId);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(infoOf(dialog), c.info);
        EXPECT_EQ(dialog->getYesButton()->getTitleText(), "Sell!");
        EXPECT_EQ(dialog->getYesButton()->isEnabled(), c.sellable);
        // Closes the dialog so that the next round's tap can reach its own cell.
        tapOn(dialog->getNoButton());
    }
}

TEST_F(SellViewTest, SellingTheLastPieceIsSavedAndLeavesTheCellAtZero) {
    own(10, 1);
    user().addMoney(5);
    open();
    BagViewDialog* dialog = tapItem(10);
    ASSERT_NE(dialog, nullptr);
    tapOn(dialog->getYesButton());

    // 5 coins to start with plus 7 for the lamp.
    EXPECT_EQ(user().getMoney(), 12);
    EXPECT_EQ(record().GetItemCount(10), 0);
    EXPECT_EQ(countOf(10), "x0");
    EXPECT_EQ(sell->getMoneyLabel()->getString(), "12");
    // The cell stays after the last piece is gone and still opens the dialog, only with selling
    // switched off.
    dialog = tapItem(10);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->getYesButton()->isEnabled());

    // Destroys the record and loads it again, so these figures come from the store and not from
    // memory. References to the old record are dead from here on.
    Koboru::GameRecord& stored = reloaded();
    EXPECT_EQ(stored.GetMoney(), 12);
    EXPECT_EQ(stored.GetItemCount(10), 0);
}

TEST_F(SellViewTest, APiecePlacedInTheRoomIsNeverSold) {
    // Two owned and one placed leaves one to sell, hence "x1".
    own(10, 2, 1);
    open();
    EXPECT_EQ(countOf(10), "x1");
    BagViewDialog* dialog = tapItem(10);
    ASSERT_NE(dialog, nullptr);
    tapOn(dialog->getYesButton());
    EXPECT_EQ(countOf(10), "x0");
    EXPECT_EQ(user().getMoney(), 7);

    // The room takes its piece out of the bag's usable stock while the dialog is open: no sale, no coins.
    own(10, 2, 1);
    dialog = tapItem(10);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->getYesButton()->isEnabled());
    // Changed behind the open dialog, whose button was enabled for one free piece. Now 2 - 2
    // leaves none, so the tap passes only if the stock is checked again at the moment of sale.
    record().bag[10].usedInRoom = 2;
    tapOn(dialog->getYesButton());
    EXPECT_EQ(record().bag[10].count, 2);
    EXPECT_EQ(record().bag[10].usedInRoom, 2);
    // Still the 7 coins from the first sale.
    EXPECT_EQ(user().getMoney(), 7);
}

} // namespace
} // namespace shop_test
