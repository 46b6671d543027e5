/*
 * Checks the workshop screen, which offers a seeded random choice of craftable items and makes one
 * for a price in materials and coins. The fixture adds a catalogue and a story file to the shared
 * shop setup; a test then sets the seed, the record and the money before it opens the workshop by
 * its id. From there the path goes from a tapped cell to a dialog, its yes button, the payment and
 * the saved record. A first craft also starts a talk. Other tests cover redrawing after a video,
 * the bag opened on top, and leaving.
 */
#include "screens/CraftView.h"

#include "ShopTestSupport.h"
#include "engine/ui/ScrollView.h"
#include "screens/BagView.h"
#include "story/TalkScene.h"
#include "ui/CraftViewDialog.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

namespace shop_test {
namespace {

using Koboru::CraftView;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// "few-craft" lists three items, "many-craft" twelve (601 ... 612, each made of two berries and 10 coins);
// "mixed-craft" holds the lamp (two berries and 100 coins) and the free chair, whose entry has no cost. 501 is
// the berry, a material.
std::string catalogue() {
    // An id such as "mixed-craft" joins an item's region and its sell_location. The berry has
    // neither and so is in no list. The text stays open after the chair, and each entry added
    // below brings its own leading comma.
    std::string text = R"({"501": {"name": "Berry", "type": "item", "picture": "wide.png"},
        "701": {"name": "Lamp", "type": "furniture", "picture": "wide.png", "material": "I:501:2,M:0:100",
                "region": "mixed", "sell_location": "craft"},
        "702": {"name": "Chair", "type": "furniture", "picture": "wide.png", "region": "mixed",
                "sell_location": "craft"})";
    for (int i = 1; i <= 3; ++i) {
        text += ", \"" + std::to_string(300 + i) + "\": {\"name\": \"Few" + std::to_string(i) +
                "\", \"type\": \"item\", \"material\": \"M:0:1\", \"region\": \"few\", \"sell_location\": \"craft\"}";
    }
    for (int i = 1; i <= 12; ++i) {
        text += ", \"" + std::to_string(600 + i) + "\": {\"name\": \"Many" + std::to_string(i) +
                "\", \"type\": \"item\", \"material\": \"I:501:2,M:0:10\", \"region\": \"many\", "
                "\"sell_location\": \"craft\"}";
    }
    return text + "}";
}

std::string storyFile() {
    return R"({"begin10-1": [{"visble": true, "tachie1": "", "tachie2": "", "location1": 1, "location2": 2,
                               "script": 0, "font_size": 20, "text": "Your first piece!"}],
               "default-1": [{"text": "..."}]})";
}

// Keeps the current workshop and the workshops that reported being finished. The catalogue is
// loaded and the story file written before a test opens anything.
class CraftViewTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        ASSERT_TRUE(ItemHelper::LoadFromString(catalogue()));
        writeAsset(StoryHelper::kStoryFile, storyFile());
    }
    void TearDown() override {
        // Gives up the workshop before the base fixture cleans up, as members are destroyed only
        // after TearDown.
        workshop.reset();
        ShopTest::TearDown();
    }

    // Replaces an earlier workshop, so tests may call this repeatedly. The id is set before the
    // view enters the scene, and one frame is run before the cells are read. Seed and owned items
    // have to be set beforehand, as they decide the offer.
    CraftView* open(const std::string& id) {
        if (workshop) {
            workshop->removeFromParent();
        }
        workshop = CraftView::create();
        workshop->SetCraftID(id);
        workshop->setFinishCallBack([this](CraftView* view) { finished.push_back(view); });
        scene->addChild(workshop);
        engine::testing::advanceFrames(1);
        return workshop.get();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> texts;
        for (engine::ui::Button* cell : cellsOf(workshop->getContentNode())) {
            texts.push_back(tagText(cell));
        }
        return texts;
    }
    // Finds a cell by the text it shows now. A crafted cell reads "Gone!", so it can't be found by
    // its item's name any more.
    engine::ui::Button* cellNamed(const std::string& name) const {
        for (engine::ui::Button* cell : cellsOf(workshop->getContentNode())) {
            if (tagText(cell) == name) {
                return cell;
            }
        }
        return nullptr;
    }
    // Returns the dialog that is open after the tap, or null if the cell didn't react. A missing
    // cell also gives null but is recorded as a failure first, which covers a draw that left the
    // wanted item out.
    CraftViewDialog* tapCell(engine::ui::Button* cell) {
        EXPECT_NE(cell, nullptr);
        if (!cell) {
            return nullptr;
        }
        tapOn(cell);
        return workshop->getCraftDialog();
    }
    template <typename T> T* childOf(engine::Node* node) const {
        for (engine::Node* child : node->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) {
                return found;
            }
        }
        return nullptr;
    }

    engine::RefPtr<CraftView> workshop;
    std::vector<CraftView*> finished;
};

// The number of draws is the number of candidates, at most 10. A draw that hits an item already
// chosen adds nothing, so draws of 1, 2, 1 from three items leave two cells. Twenty seeds are
// tried because a single one might not repeat a draw.
TEST_F(CraftViewTest, DrawsAreDistinctAndARepeatedDrawIsDroppedNotRedrawn) {
    struct Case {
        const char* list;
        size_t candidates;
    };
    for (const Case& c : {Case{"few-craft", 3}, Case{"many-craft", 12}}) {
        SCOPED_TRACE(c.list);
        std::set<size_t> sizes;
        for (int seed = 0; seed < 20; ++seed) {
            setSeed(seed);
            open(c.list);
            const std::vector<std::string> shown = names();
            const std::set<std::string> distinct(shown.begin(), shown.end());
            EXPECT_EQ(distinct.size(), shown.size()) << "seed " << seed;
            EXPECT_GE(shown.size(), 1u);
            EXPECT_LE(shown.size(), std::min<size_t>(c.candidates, 10));
            sizes.insert(shown.size());
            // Fixed by the seed.
            open(c.list);
            EXPECT_EQ(names(), shown);
        }
        // Some seed repeats a draw, and the offer is then shorter than the number of draws.
        EXPECT_LT(*sizes.begin(), std::min<size_t>(c.candidates, 10));
    }
}

TEST_F(CraftViewTest, OwnedItemsAreNeverOffered) {
    own(601, 1);
    own(602, 1, 1); // placed in the room: owned all the same
    // Together with the two above, 601 to 609 are owned, which leaves only the last three as
    // candidates.
    for (int i = 3; i <= 9; ++i) {
        own(600 + i, 2);
    }
    for (int seed = 0; seed < 20; ++seed) {
        setSeed(seed);
        open("many-craft");
        for (const std::string& name : names()) {
            EXPECT_TRUE(name == "Many10" || name == "Many11" || name == "Many12") << name << " seed " << seed;
        }
    }
    for (int i = 10; i <= 12; ++i) {
        own(600 + i, 1);
    }
    // Two ways to an empty offer: a list whose items are all owned, and an id that no item belongs
    // to. The buttons have to keep their places in both.
    for (const char* id : {"many-craft", "nowhere-craft"}) {
        open(id);
        EXPECT_THAT(names(), IsEmpty());
        EXPECT_EQ(workshop->getLeaveButton()->getPosition(), (engine::Vec2{590, 310}));
        EXPECT_EQ(workshop->getBagButton()->getPosition(), (engine::Vec2{545, 310}));
    }
}

// The lamp costs two berries and 100 coins, so 3 berries and 150 coins leave 1 and 50. Record,
// cell, talk and stored data are checked in turn.
TEST_F(CraftViewTest, CraftingPaysAMixedCostAndSavesBeforeTheCellShowsIt) {
    own(501, 3);
    user().addMoney(150);
    open("mixed-craft");
    CraftViewDialog* dialog = tapCell(cellNamed("Lamp"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(infoOf(dialog), "Lamp");
    EXPECT_EQ(dialog->getDescLabel()->getString(), "Berryx2\n$100");
    EXPECT_EQ(dialog->getYesButton()->getTitleText(), "Craft!");
    EXPECT_EQ(dialog->getNoButton()->getTitleText(), "Cancel!");
    // The pointer is taken before the craft, because the cell loses the text "Lamp" with it.
    engine::ui::Button* lamp = cellNamed("Lamp");
    tapOn(dialog->getYesButton());

    EXPECT_EQ(record().GetItemCount(501), 1);
    EXPECT_EQ(user().getMoney(), 50);
    EXPECT_EQ(record().GetItemCount(701), 1);
    EXPECT_EQ(lamp->getTag(), 1);
    EXPECT_EQ(tagText(lamp), "Gone!");
    EXPECT_EQ(tapCell(lamp), nullptr) << "a crafted cell takes no more orders";

    // The tutorial talk follows the first craft.
    Koboru::TalkScene* talk = childOf<Koboru::TalkScene>(workshop.get());
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->getCurrentTalkId(), "begin10-1");
    EXPECT_EQ(talk->getLocalZOrder(), 2);

    // The coins paid are stored with the bag: a quit now hands nothing back.
    Koboru::GameRecord& stored = reloaded();
    EXPECT_EQ(stored.GetMoney(), 50);
    EXPECT_EQ(stored.GetItemCount(501), 1);
    EXPECT_EQ(stored.GetItemCount(701), 1);
    EXPECT_EQ(stored.GetSystemItemCount("Item701"), 1);
}

// Both parts of the price have to be checked before either is taken: with 5 berries and 99 coins
// the berries must stay, with 1 berry and 500 coins the coins must. An item without a cost is
// refused in the same way and not given away.
TEST_F(CraftViewTest, ACostThatCannotBePaidChangesNothing) {
    struct Case {
        const char* name;
        const char* item;
        int berries;
        int coins;
    };
    for (const Case& c :
         {Case{"a berry short", "Lamp", 1, 500}, Case{"coins short", "Lamp", 5, 99},
          Case{"berries placed in the room", "Lamp", -2, 500}, Case{"no cost in the catalogue", "Chair", 5, 500}}) {
        SCOPED_TRACE(c.name);
        // The -2 isn't an amount but selects the case with three berries of which two are placed,
        // one fewer than the lamp needs.
        if (c.berries < 0) {
            own(501, 3, 2); // one usable
        } else {
            own(501, c.berries);
        }
        // Brings the money down to zero first, so that each round starts with exactly c.coins
        // whatever the last one left.
        user().subMoney(user().getMoney());
        user().addMoney(c.coins);
        // Read back from the record, since c.berries is negative in one case.
        const int berries = record().GetItemCount(501);
        open("mixed-craft");
        CraftViewDialog* dialog = tapCell(cellNamed(c.item));
        ASSERT_NE(dialog, nullptr);
        tapOn(dialog->getYesButton());
        EXPECT_EQ(infoOf(openDialog(workshop.get())), "Too poor!");
        EXPECT_EQ(record().GetItemCount(501), berries);
        EXPECT_EQ(user().getMoney(), c.coins);
        EXPECT_EQ(record().GetItemCount(701), 0);
        EXPECT_EQ(record().GetItemCount(702), 0);
        EXPECT_EQ(childOf<Koboru::TalkScene>(workshop.get()), nullptr);
    }
}

TEST_F(CraftViewTest, AfterTheTutorialACraftOpensNoTalk) {
    // The talk's own id, kept as a system item, marks it as seen. The two berries and 100 coins
    // below are exactly the price, so paying down to nothing has to work too.
    record().SetSystemItemCount("begin10-1", 1);
    own(501, 2);
    user().addMoney(100);
    open("mixed-craft");
    CraftViewDialog* dialog = tapCell(cellNamed("Lamp"));
    ASSERT_NE(dialog, nullptr);
    tapOn(dialog->getYesButton());
    EXPECT_EQ(record().GetItemCount(701), 1);
    EXPECT_EQ(childOf<Koboru::TalkScene>(workshop.get()), nullptr);
}

// The order matters: the video is made available, the refresh button asks, yes requests the video,
// and the new offer is checked once it has played to its end.
TEST_F(CraftViewTest, AWatchedVideoDrawsAgainAndTheBagOpensOverTheWorkshop) {
    setSeed(5);
    open("many-craft");
    const std::vector<std::string> before = names();
    video->setAvailable("refresh_shop", true);
    tapOn(workshop->getRefreshButton());
    Dialog* question = openDialog(workshop.get());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(infoOf(question), "Refresh?");
    tapOn(question->getYesButton());
    EXPECT_THAT(video->getShowRequests(), ElementsAre("refresh_shop"));
    video->playToEnd("refresh_shop");
    engine::testing::advanceFrames(1);
    // The redraw comes from a changed seed; with the old one the same cells would come back.
    EXPECT_NE(level()->getSeed(), 5);
    EXPECT_NE(names(), before);

    own(501, 4);
    tapOn(workshop->getBagButton());
    Koboru::BagView* bag = childOf<Koboru::BagView>(workshop.get());
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->getItemEditor(), nullptr);
    // Four berries take up one cell, as the bag shows one cell for each kind of item.
    EXPECT_EQ(bag->getScrollView()->getChildrenCount(), 1u);
    // Drawn above the workshop's cells, so its close button is the one a tap reaches.
    tapOn(bag->getCloseButton());
    EXPECT_EQ(childOf<Koboru::BagView>(workshop.get()), nullptr);

    tapOn(workshop->getLeaveButton());
    // Leaving reports the workshop once and takes it out of the scene. The fixture's reference
    // keeps it valid for these two checks.
    EXPECT_THAT(finished, ElementsAre(workshop.get()));
    EXPECT_EQ(workshop->getParent(), nullptr);
}

} // namespace
} // namespace shop_test
