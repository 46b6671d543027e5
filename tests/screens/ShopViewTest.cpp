/*
 * Opens the shop screen in a test scene, taps its cells and buttons, and checks the wallet, the
 * item record, the level's running settings and the tags on the cells. The fixture loads a made-up
 * catalogue whose lists each exercise one kind of offer, then holds the opened shop by reference
 * so that it can still be read after it has left the scene. An offer follows from the level seed
 * and the list, so tests set the seed before opening a shop and may rely on the same cells coming
 * back. Refresh tests also play the video service by hand, which lets them look at the shop before
 * and after the reward.
 */
#include "screens/ShopView.h"

#include "ShopTestSupport.h"
#include "engine/ui/ScrollView.h"
#include "screens/SellView.h"
#include "ui/BagViewDialog.h"

#include <gmock/gmock.h>

#include <set>

namespace shop_test {
namespace {

using engine::Vec2;
using Koboru::ShopView;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// "moon-mall" lists twelve priced items (101 "Thing1" at $10 ... 112 at $120); "dup-mall" lists 201 and 202 five
// times each (the file repeats their members); "free-mall" lists an item without a value ten times; "short-mall"
// holds nine items, one short of an offer.
std::string catalogue() {
    std::string text = "{";
    auto add = [&text](const std::string& id, const std::string& fields) {
        // At the first entry the text is just "{", size 1, so no comma is written; from the second
        // entry on a comma precedes the member.
        text += std::string(text.size() > 1 ? ", " : "") + "\"" + id + "\": {\"type\": \"item\", " + fields + "}";
    };
    for (int i = 1; i <= 12; ++i) {
        // Id and price move together: i = 4 gives id 104, "Thing4" and value 40. Tests work the
        // price back out as (id - 100) * 10, so both formulas must change together.
        add(std::to_string(100 + i), "\"name\": \"Thing" + std::to_string(i) + "\", \"picture\": \"wide.png\", " +
                                         "\"value\": " + std::to_string(10 * i) +
                                         ", \"region\": \"moon\", \"sell_location\": \"mall\"");
    }
    for (int i = 0; i < 5; ++i) {
        add("201", R"("name": "Cup", "value": 50, "region": "dup", "sell_location": "mall")");
        add("202", R"("name": "Pot", "value": 60, "region": "dup", "sell_location": "mall")");
    }
    for (int i = 0; i < 10; ++i) {
        // The value member is left out on purpose: this list stands for items that have no price
        // to pay.
        add("301", R"("name": "Gift", "region": "free", "sell_location": "mall")");
    }
    for (int i = 1; i <= 9; ++i) {
        add(std::to_string(400 + i), R"("name": "Few", "value": 5, "region": "short", "sell_location": "mall")");
    }
    return text + "}";
}

class ShopViewTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        ASSERT_TRUE(ItemHelper::LoadFromString(catalogue()));
    }
    // The fixture lets go of its shop before the base class takes down the surroundings the shop
    // was built in.
    void TearDown() override {
        shop.reset();
        ShopTest::TearDown();
    }

    // The shop id and the finish callback are set before the shop joins the scene, and one frame
    // runs before a test looks at it. The returned pointer is borrowed from the shop member.
    // Opening another shop replaces that reference but does not take the earlier shop out of the
    // scene; a test that needs it gone removes it or taps Leave first.
    ShopView* open(const std::string& id) {
        shop = ShopView::create();
        shop->SetShopID(id);
        shop->setFinishCallBack([this](ShopView* view) { finished.push_back(view); });
        scene->addChild(shop);
        engine::testing::advanceFrames(1);
        return shop.get();
    }
    std::vector<engine::ui::Button*> cells() const { return cellsOf(shop->getContentNode()); }
    std::vector<std::string> tagTexts() const {
        std::vector<std::string> texts;
        for (engine::ui::Button* cell : cells()) {
            texts.push_back(tagText(cell));
        }
        return texts;
    }
    // Returns null when the tap opened no purchase dialog, which is how tests see that a cell is
    // sold out. An index past the last cell throws from at().
    BagViewDialog* tapCell(size_t k) {
        tapOn(cells().at(k));
        return shop->getBuyDialog();
    }
    // Taps cell k and answers yes.
    void buy(size_t k) {
        BagViewDialog* dialog = tapCell(k);
        // This assertion ends only buy(), not the calling test, so the expectations after a failed
        // buy() still run.
        ASSERT_NE(dialog, nullptr) << "cell " << k;
        tapOn(dialog->getYesButton());
    }

    // Keeps the view alive after Leave detaches it, so that getParent() can still be asked.
    engine::RefPtr<ShopView> shop;
    std::vector<ShopView*> finished;
};

TEST_F(ShopViewTest, TheOfferIsTenDrawsFromTheListFixedBySeedAndListAlone) {
    setSeed(7);
    open("moon-mall");
    const std::vector<std::string> first = tagTexts();
    ASSERT_EQ(first.size(), 10u);
    std::vector<Vec2> positions;
    for (engine::ui::Button* cell : cells()) {
        positions.push_back(cell->getPosition());
        EXPECT_EQ(cell->getContentSize(), (engine::Size{80, 80}));
        EXPECT_EQ(cell->getAnchorPoint(), Vec2::ZERO);
        EXPECT_EQ(cell->getLocalZOrder(), 1);
        EXPECT_EQ(Koboru::shop_offer::TagPlateOf(cell)->getPosition(), (Vec2{40, -17.5f}));
    }
    // Cells fill two rows of five from left to right, upper row first. Columns are 116 apart and
    // rows 127: cell 7 is column 2 of the second row, x = 48 + 2 * 116 = 280 and y = 163.5 - 127 =
    // 36.5.
    EXPECT_THAT(positions, ElementsAre(Vec2{48, 163.5f}, Vec2{164, 163.5f}, Vec2{280, 163.5f}, Vec2{396, 163.5f},
                                       Vec2{512, 163.5f}, Vec2{48, 36.5f}, Vec2{164, 36.5f}, Vec2{280, 36.5f},
                                       Vec2{396, 36.5f}, Vec2{512, 36.5f}));
    std::set<std::string> listed;
    for (int i = 1; i <= 12; ++i) {
        listed.insert("Thing" + std::to_string(i) + "\n$" + std::to_string(10 * i));
    }
    // Only membership in the list is checked, not that the ten tags differ, because one item may
    // be drawn more than once.
    for (const std::string& text : first) {
        EXPECT_EQ(listed.count(text), 1u) << text;
    }

    // Draws made elsewhere in between change nothing: the shop reseeds the shared generator itself.
    for (int i = 0; i < 5; ++i) {
        engine::Random::shared().next();
    }
    shop->removeFromParent();
    open("moon-mall");
    EXPECT_EQ(tagTexts(), first);

    setSeed(8);
    open("moon-mall");
    EXPECT_EQ(tagTexts().size(), 10u);
    EXPECT_NE(tagTexts(), first);
}

TEST_F(ShopViewTest, AShopWithoutAnOfferStillShowsItsCoinsAndButtons) {
    user().addMoney(345);
    // An unknown list and one with nine items both end without cells. The wallet is filled once
    // before the loop, so the label must read 345 in each round.
    for (const char* id : {"nowhere-mall", "short-mall", ""}) {
        SCOPED_TRACE(id);
        open(id);
        EXPECT_THAT(cells(), IsEmpty());
        EXPECT_EQ(shop->getMoneyLabel()->getString(), "345");
        EXPECT_EQ(shop->getMoneyLabel()->getPosition(), (Vec2{130, 350}));
        // With the anchor at its right edge the label ends at x = 130, and a longer amount grows
        // to the left.
        EXPECT_EQ(shop->getMoneyLabel()->getAnchorPoint(), (Vec2{1, 1}));
        EXPECT_EQ(shop->getRefreshButton()->getPosition(), (Vec2{500, 310}));
        EXPECT_EQ(shop->getSellButton()->getPosition(), (Vec2{545, 310}));
        EXPECT_EQ(shop->getLeaveButton()->getPosition(), (Vec2{590, 310}));
        tapOn(shop->getLeaveButton());
        EXPECT_EQ(shop->getParent(), nullptr);
    }
    // One call for each of the three taps on Leave.
    EXPECT_EQ(finished.size(), 3u);
}

TEST_F(ShopViewTest, BuyingWithExactlyThePriceIsSavedBeforeTheCellShowsItSoldOut) {
    open("moon-mall");
    const std::string text = tagText(cells()[0]);
    const int itemId = shop->GetItemList()[0];
    // The price comes from the catalogue's formula: if item 104 was drawn, it is 40, and exactly
    // 40 coins go into the empty wallet.
    const int price = (itemId - 100) * 10;
    user().addMoney(price);
    // The coins arrived after the shop was opened, so the view is told to update its amount.
    shop->UpdateMoney();

    BagViewDialog* dialog = tapCell(0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(infoOf(dialog), text);
    EXPECT_EQ(dialog->getYesButton()->getTitleText(), "Buy!");
    EXPECT_EQ(dialog->getNoButton()->getTitleText(), "Cancel!");
    EXPECT_FLOAT_EQ(dialog->getInfoLabel()->getScale(), 0.8f);
    tapOn(dialog->getYesButton());

    EXPECT_EQ(user().getMoney(), 0);
    EXPECT_EQ(record().GetItemCount(itemId), 1);
    // The key is spelled out here, such as "shop-item-sell-104", while other tests go through
    // SoldOutKey(); this line therefore pins its format.
    EXPECT_EQ(level()->GetRunningSetting("shop-item-sell-" + std::to_string(itemId)), 1);
    EXPECT_EQ(cells()[0]->getTag(), 1);
    EXPECT_EQ(tagText(cells()[0]), "Gone!");
    EXPECT_EQ(shop->getMoneyLabel()->getString(), "0");
    // One offer, one purchase.
    EXPECT_EQ(tapCell(0), nullptr);

    // The checks above see the record in use; these repeat them on the reloaded one, so a purchase
    // that was never saved fails here.
    Koboru::GameRecord& stored = reloaded();
    EXPECT_EQ(stored.GetMoney(), 0);
    EXPECT_EQ(stored.GetItemCount(itemId), 1);
    EXPECT_EQ(stored.GetSystemItemCount("Item" + std::to_string(itemId)), 1);
}

TEST_F(ShopViewTest, WhatCannotBePaidLeavesWalletBagAndOfferAsTheyWere) {
    struct Case {
        const char* name;
        const char* list;
        int coinsShort; // below the price; the free item is offered with 100 coins
    };
    for (const Case& c : {Case{"one coin short", "moon-mall", 1}, Case{"no coins", "moon-mall", 0},
                          Case{"no value in the catalogue", "free-mall", 0}}) {
        SCOPED_TRACE(c.name);
        open(c.list);
        const int itemId = shop->GetItemList()[0];
        const int price = ItemHelper::getItemSetting(std::to_string(itemId)).value;
        // For a price of 40, one coin short gives 39 and the second case gives 0. An item without
        // a value has price 0 and gets 100 coins, so its refusal cannot come from a lack of money.
        const int coins = price > 0 ? (c.coinsShort > 0 ? price - c.coinsShort : 0) : 100;
        // Coins left over from the previous case are taken out first, so the wallet holds exactly
        // the amount of this case.
        user().subMoney(user().getMoney());
        user().addMoney(coins);
        buy(0);
        EXPECT_EQ(infoOf(openDialog(shop.get())), "Too poor!");
        EXPECT_EQ(user().getMoney(), coins);
        EXPECT_EQ(record().GetItemCount(itemId), 0);
        EXPECT_EQ(record().GetSystemItemCount("Item" + std::to_string(itemId)), 0);
        EXPECT_EQ(level()->GetRunningSetting(ShopView::SoldOutKey(itemId)), 0);
        EXPECT_EQ(cells()[0]->getTag(), 0);
        shop->removeFromParent();
    }
}

TEST_F(ShopViewTest, AnIdDrawnTwiceIsTwoCellsAndARebuiltShopShowsBothSoldOut) {
    user().addMoney(1000);
    open("dup-mall");
    // A copy, because the list is still needed after this shop has been left and another one
    // opened.
    const std::vector<int> offer = shop->GetItemList();
    ASSERT_EQ(offer.size(), 10u);
    const int bought = offer[0];
    std::vector<size_t> same;
    for (size_t k = 0; k < offer.size(); ++k) {
        if (offer[k] == bought) {
            same.push_back(k);
        }
    }
    // Index 0 is in the list for certain, as offer[0] matches itself. The test also needs a second
    // cell with that id, and whether there is one depends on the draw, so it is asserted before
    // same[1] is used.
    ASSERT_GE(same.size(), 2u) << "two ids, ten draws";

    buy(same[0]);
    EXPECT_EQ(tagText(cells()[same[0]]), "Gone!");
    EXPECT_NE(tagText(cells()[same[1]]), "Gone!"); // only the cell bought from
    EXPECT_EQ(user().getMoney(), 1000 - ItemHelper::getItemSetting(std::to_string(bought)).value);

    // Leaving and talking to the shopkeeper again in the same level run.
    tapOn(shop->getLeaveButton());
    // The seed has not changed, so the same offer is drawn and the remembered indices still fit.
    // The sold mark is stored by item id, not by cell, so the rebuilt shop shows it on both cells.
    open("dup-mall");
    for (size_t k : same) {
        EXPECT_EQ(tagText(cells()[k]), "Gone!") << k;
        EXPECT_EQ(cells()[k]->getTag(), 1);
        EXPECT_EQ(tapCell(k), nullptr);
    }
    for (size_t k = 0; k < offer.size(); ++k) {
        if (offer[k] != bought) {
            EXPECT_NE(tagText(cells()[k]), "Gone!") << k;
        }
    }
}

TEST_F(ShopViewTest, AWatchedVideoDrawsANewOfferWithItsMarksCleared) {
    user().addMoney(10000);
    setSeed(3);
    open("moon-mall");
    const std::vector<int> oldOffer = shop->GetItemList();
    buy(0);
    // A mark of an item the next offer holds again must not carry over.
    for (int id = 101; id <= 112; ++id) {
        // The next offer can only hold ids 101 to 112, so marking all of them guarantees that each
        // newly drawn item starts out marked.
        level()->SetRunningSetting(ShopView::SoldOutKey(id), 1);
    }

    video->setAvailable("refresh_shop", true);
    tapOn(shop->getRefreshButton());
    Dialog* question = openDialog(shop.get());
    EXPECT_EQ(infoOf(question), "Refresh?");
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->getYesButton()->isEnabled());
    tapOn(question->getYesButton());
    EXPECT_THAT(video->getShowRequests(), ElementsAre("refresh_shop"));
    // Tapping yes only asks for the video. Seed and offer may change no earlier than the reward,
    // or a video closed early would still give a new offer.
    EXPECT_EQ(level()->getSeed(), 3) << "nothing changes before the reward";

    video->playToEnd("refresh_shop");
    engine::testing::advanceFrames(1);
    EXPECT_NE(level()->getSeed(), 3);
    const std::vector<int> newOffer = shop->GetItemList();
    EXPECT_NE(newOffer, oldOffer);
    ASSERT_EQ(cells().size(), 10u);
    EXPECT_THAT(tagTexts(), Each(Not("Gone!")));
    for (int id : newOffer) {
        EXPECT_EQ(level()->GetRunningSetting(ShopView::SoldOutKey(id)), 0) << id;
    }
    // Only the purchase from the old offer was paid: had cell 0 held item 105, 9950 coins would
    // remain.
    EXPECT_EQ(user().getMoney(), 10000 - (oldOffer[0] - 100) * 10) << "the refresh costs only the video";
}

TEST_F(ShopViewTest, WithoutAReadyVideoTheRefreshCannotStart) {
    open("moon-mall");
    tapOn(shop->getRefreshButton());
    Dialog* question = openDialog(shop.get());
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(question->getYesButton()->isEnabled());
    EXPECT_EQ(question->getYesButton()->getTitleText(), "Loading!");
    // The disabled button is tapped all the same, to show that no video is requested.
    tapOn(question->getYesButton());
    EXPECT_THAT(video->getShowRequests(), IsEmpty());

    // A reward arriving after the shop closed reaches nothing.
    tapOn(question->getNoButton());
    tapOn(shop->getLeaveButton());
    ASSERT_EQ(finished.size(), 1u);
    // Drops the fixture's own reference, so the fixture no longer keeps the closed shop alive when
    // the reward arrives. The seed must stay at 1, the value this test started with.
    shop.reset();
    engine::testing::advanceFrames(1);
    video->playToEnd("refresh_shop");
    EXPECT_EQ(level()->getSeed(), 1);
}

TEST_F(ShopViewTest, TheSellButtonOpensTheSellScreenOverTheShopWithTheShopsCoinLabel) {
    own(101, 2);
    user().addMoney(40);
    open("moon-mall");
    tapOn(shop->getSellButton());
    // The sell screen is found by its type among the shop's children.
    Koboru::SellView* sell = nullptr;
    for (engine::Node* child : shop->getChildren()) {
        if (auto* found = dynamic_cast<Koboru::SellView*>(child)) {
            sell = found;
        }
    }
    ASSERT_NE(sell, nullptr);
    EXPECT_EQ(sell->getLocalZOrder(), 1);
    // Both screens must hold the very same label object; that is why a sale made in the upper
    // screen shows in the shop below.
    EXPECT_EQ(sell->getMoneyLabel(), shop->getMoneyLabel());

    // Entries in the sell list carry the item id as their tag.
    tapOn(sell->getScrollView()->getChildByTag(101));
    ASSERT_NE(sell->getItemDialog(), nullptr);
    tapOn(sell->getItemDialog()->getYesButton());
    // The item is valued at 10 in the catalogue and the sale brings 3 coins: 40 + 3 = 43.
    EXPECT_EQ(user().getMoney(), 43);
    EXPECT_EQ(shop->getMoneyLabel()->getString(), "43");
}

} // namespace
} // namespace shop_test
