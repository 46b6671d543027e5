/*
 * Checks the collection book: its three pages of earned and unearned entries, the tabs that switch
 * them and the card a tapped cell opens. The fixture loads texts, items, visits, picture sizes and
 * a game record before a test builds the book, because counters, names and silhouettes come from
 * that data. A test then opens the book in the scene, taps screen points, and reads back counters,
 * cells, cards and z-orders. Closing is seen through the finish callback, which adds the book to a
 * list. Tap points and expected scales follow from the registered picture sizes, so these have to
 * change together.
 */
#include "screens/CollectionView.h"
#include "screens/CollectionInfo.h"

#include "engine/base/RefPtr.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "record/GameRecord.h"
#include "tests/ui/UiTestSupport.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using Koboru::CollectionInfo;
using Koboru::CollectionView;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The text for how to get an item is keyed by item_get_from_ plus its sell_location: mall gives
// "Mall!", craft gives "Craft!", and an item without a place reads the bare key, "Gift!". Regions
// such as tapir are keys as they stand. Each value differs from its key, so an untranslated key
// would show in a comparison.
constexpr const char* kTexts = R"({
    "item": "Items!", "cloth": "Clothes!", "visit": "Visits!", "item_value": "Value!", "item_get_info": "Get!",
    "item_get_from_mall": "Mall!", "item_get_from_craft": "Craft!", "item_get_from_": "Gift!",
    "item_get_from_level": "Level!", "item_planet_info": "From!", "item_planet_from_mall": "Star mall!",
    "visit_condition": "Needs!", "tapir": "Tapir!", "japandesu": "Japan!"
})";

// Items 1 to 3 on the item page, 30 to 32 on the clothes page, 4 in no list. 3 has only the members that put
// it in the book; 31 names a picture no sheet holds; 32's value is of the wrong type.
constexpr const char* kCatalogue = R"({
    "1": {"name": "Berry", "type": "item", "picture": "berry.png", "value": 30, "region": "tapir",
          "desc": "Sweet.", "sell_location": "mall", "is_drop_from_level": true, "collection_book": true},
    "2": {"name": "Lens", "type": "quest", "picture": "berry.png", "region": "tapir", "desc": "Glass.",
          "is_drop_from_level": true, "collection_book": true},
    "3": {"type": "item", "collection_book": true},
    "4": {"name": "Hidden", "type": "item", "picture": "berry.png"},
    "30": {"name": "Cap", "type": "clothes-hat", "picture": "cap.png", "value": 120, "region": "tapir",
           "desc": "Red.", "sell_location": "mall", "material_mall": "I:1:2,M:0:50", "collection_book": true},
    "31": {"name": "Scarf", "type": "clothes-neck", "picture": "nowhere.png", "value": 80, "region": "japandesu",
           "desc": "Warm.", "sell_location": "craft", "material": "I:2:1,I:1:3", "collection_book": true},
    "32": {"name": "Socks", "type": "clothes-foot", "picture": "cap.png", "value": "many", "region": "tapir",
           "sell_location": "craft", "collection_book": true}
})";

// v2 has no condition (always earned) and a missing picture.
constexpr const char* kVisits = R"({
    "v1": {"name": "Mayor", "picture": "mayor.png", "desc": "Likes pie.", "visit_1": "I:1:3", "visit_2": "",
           "visit_3": "M:0:300,S:x:1", "collection_condition": "S:met-mayor:1"},
    "v2": {"name": "Baker", "picture": "nowhere.png", "desc": "Bakes.", "visit_1": "I:30:1", "visit_2": "",
           "visit_3": "", "collection_condition": ""},
    "v3": {"name": "Fox", "picture": "mayor.png", "desc": "Sly.", "visit_1": "", "visit_2": "", "visit_3": "",
           "collection_condition": "S:met-fox:1"}
})";

// SetUp writes this text as the shader asset and isBlack compares a sprite's fragment source with
// it, so both have to use this one constant.
constexpr const char* kBlackSource = "void main() { gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0); }\n";

// Middles of the tabs on the screen: the panel's corner plus the tab's place plus half its 50 x 48.
constexpr Vec2 kVisitTab{97.5f, 267};
// Worked through: x is 103.5 - 31 + 25 = 97.5 and y is 17.5 + 173.5 + 24 = 215. The tabs stand 52
// apart, which gives 267 above and 163 below.
constexpr Vec2 kItemTab{97.5f, 215};
constexpr Vec2 kClothTab{97.5f, 163};

// Holds the open book and the list of books that reported being finished. The catalogues and the
// record are reached through static calls, not handed to the book, so a test that wants other data
// has to change them before it calls open().
class CollectionViewTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        _store = std::make_unique<engine::testing::ScopedWritableDirectory>();
        // A failed ASSERT leaves SetUp at once and gtest then skips the test body, so no test runs
        // on a partly loaded set of tables.
        ASSERT_TRUE(LanguageHelper::LoadFromString(kTexts));
        ASSERT_TRUE(ItemHelper::LoadFromString(kCatalogue));
        ASSERT_TRUE(VisitHelper::LoadFromString(kVisits));
        writeAsset("shader/BlackShader.fsh", kBlackSource);
        ui_test::addFrame("collection-book-bg.png", 450, 285);
        for (const char* tab : {"collection-book-red.png", "collection-book-blue.png", "collection-book-yellow.png"}) {
            // Half of this size, 25 and 24, is part of the tap points above; another size here
            // moves the middles of the tabs away from them.
            ui_test::addFrame(tab, 50, 48);
        }
        ui_test::addFrame("X.png", 30, 30);
        ui_test::addFrame("text-point.png", 10, 10);
        // Twice as wide as high, so the width decides the scale: 160 into a box of 40 gives 0.25,
        // where the height alone would allow 0.5. mayor.png has the same shape. No frame is added
        // for nowhere.png, which is why Scarf and Baker have no sprite.
        ui_test::addFrame("berry.png", 160, 80);
        ui_test::addFrame("cap.png", 40, 40);
        ui_test::addFrame("mayor.png", 200, 100);
        // Earned: item 1 and the cap; one berry is in the bag, so cost texts name it.
        record().SetSystemItemCount("Item1", 1);
        // A count of 2 still earns a single entry: the clothes counter is expected to read 1.
        record().SetSystemItemCount("Item30", 2);
        record().bag[1] = {1, 1, 0};
    }
    void TearDown() override {
        // gtest destroys the fixture's members only after TearDown, so without this the book would
        // outlive the base fixture's own clean-up.
        book.reset();
        _store.reset();
        UiTest::TearDown();
    }

    static Koboru::GameRecord& record() { return Koboru::GameRecord::getInstance(); }

    // Builds a new book and runs one frame with it in the scene. Assigning to the member only
    // gives up the fixture's hold on an earlier book; the scene still keeps that one, so a test
    // that opens twice removes the first book itself.
    CollectionView* open() {
        book = CollectionView::create();
        book->setFinishCallBack([this](CollectionView* view) { finished.push_back(view); });
        scene->addChild(book, 4);
        engine::testing::advanceFrames(1);
        return book.get();
    }
    // Cells come in the order of the scroll view's children, which the tests match with the order
    // of the catalogue: Berry, Lens and the nameless item 3 on the item page.
    std::vector<engine::Node*> cells(const std::string& pageKey) const {
        return book->getScrollView(pageKey)->getChildren();
    }
    static std::string nameOf(const engine::Node* cell) {
        const auto* label = childOfType<engine::Label>(cell);
        return label ? label->getString() : "(no label)";
    }
    static void tapAt(Vec2 point) { tap(point.x, point.y); }
    // Taps the node's middle, worked out in its own coordinates and then converted, so the
    // position of its parents and the scrolling are counted in. An 80 x 80 cell is hit at its
    // local point (40, 40).
    static void tapOn(const engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        tapAt(node->convertToWorldSpace(Vec2{size.width / 2, size.height / 2}));
    }
    // The card of the page's k-th cell; the page's tab is tapped first, so the page is in front.
    CollectionInfo* openCard(const std::string& pageKey, size_t k, Vec2 tab) {
        // A card from an earlier call has to be gone by now: the tabs lie outside the card's
        // panel, and a tap there closes the card instead of switching the page.
        tapAt(tab);
        const std::vector<engine::Node*> all = cells(pageKey);
        EXPECT_LT(k, all.size());
        // EXPECT_LT records the failure but goes on, so this return keeps the index below in
        // range; the caller's ASSERT_NE on the result then ends the test.
        if (k >= all.size()) {
            return nullptr;
        }
        tapOn(all[k]);
        return book->getInfo();
    }
    // Gives the texts in the order of the card's labels, which is from the top line down, so whole
    // cards can be compared as one list.
    static std::vector<std::string> detailsOf(const CollectionInfo* card) {
        std::vector<std::string> lines;
        for (const engine::Label* label : card->getDetailLabels()) {
            lines.push_back(label->getString());
        }
        return lines;
    }

    // Looks at direct children only and returns the first match, or null. Because of dynamic_cast
    // an object of a class derived from T matches too.
    template <typename T> static T* childOfType(const engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) {
                return found;
            }
        }
        return nullptr;
    }
    // A sprite without a program state counts as not black. The sprite itself must not be null, so
    // tests check for a missing picture separately.
    static bool isBlack(const engine::Sprite* sprite) {
        const engine::GLProgramState* state = sprite->getGLProgramState();
        return state && state->getGLProgram()->getFragmentSource() == kBlackSource;
    }

    // This reference keeps the book alive after it leaves the scene, so a test can still ask it
    // for its parent or whether it closed.
    engine::RefPtr<CollectionView> book;
    // Plain pointers without ownership, used only to compare which book finished and how often.
    std::vector<CollectionView*> finished;

private:
    std::unique_ptr<engine::testing::ScopedWritableDirectory> _store;
};

// A counter's name is the page key plus "count" or "total", and the keys are case-sensitive:
// "Cloth" has a capital, the other two don't. Item 4 lacks the collection_book member and so is
// missing from the total of 3.
TEST_F(CollectionViewTest, TabsCountEarnedAndTotalEntriesAfreshOnEachOpening) {
    open();
    EXPECT_EQ(book->getCounter("itemcount"), 1);
    EXPECT_EQ(book->getCounter("itemtotal"), 3);
    EXPECT_EQ(book->getCounter("Clothcount"), 1);
    EXPECT_EQ(book->getCounter("Clothtotal"), 3);
    EXPECT_EQ(book->getCounter("visitcount"), 1); // v2, whose empty condition holds
    EXPECT_EQ(book->getCounter("visittotal"), 3);
    EXPECT_EQ(book->getTab("visit")->getTitleText(), "Visits!\n(1/3)");
    EXPECT_EQ(book->getTab("item")->getTitleText(), "Items!\n(1/3)");
    EXPECT_EQ(book->getTab("Cloth")->getTitleText(), "Clothes!\n(1/3)");

    // Tab places are relative to the page panel. At x = -31 with a width of 50, a tab sticks out
    // on the left and overlaps the panel by 19. Each tab is a child of its own page, so it moves
    // in front together with that page.
    const struct {
        const char* page;
        Vec2 tab;
    } tabs[] = {{"visit", {-31, 225.5f}}, {"item", {-31, 173.5f}}, {"Cloth", {-31, 121.5f}}};
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.page);
        EXPECT_EQ(book->getTab(t.page)->getPosition(), t.tab);
        EXPECT_EQ(book->getTab(t.page)->getParent(), book->getPagePanel(t.page));
        EXPECT_EQ(book->getPagePanel(t.page)->getPosition(), (Vec2{103.5f, 17.5f}));
        EXPECT_EQ(book->getScrollView(t.page)->getPosition(), (Vec2{60.5f, 12.5f}));
        EXPECT_EQ(book->getScrollView(t.page)->getContentSize(), (engine::Size{378, 255.5f}));
    }

    // Takes the first book out of the scene so that the second is the only one there. The record
    // is changed between the two openings: met-fox fulfils v3's condition and Item3 earns the
    // third item.
    book->removeFromParent();
    record().SetSystemItemCount("met-fox", 1);
    record().SetSystemItemCount("Item3", 1);
    open();
    EXPECT_EQ(book->getTab("visit")->getTitleText(), "Visits!\n(2/3)");
    EXPECT_EQ(book->getTab("item")->getTitleText(), "Items!\n(2/3)");
    // Earning an entry raises the count but leaves the total as it was.
    EXPECT_EQ(book->getCounter("itemtotal"), 3);
}

TEST_F(CollectionViewTest, EntriesNotEarnedAreBlackSilhouettesNamedWithQuestionMarks) {
    open();
    const std::vector<engine::Node*> items = cells("item");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(nameOf(items[0]), "Berry");
    EXPECT_EQ(nameOf(items[1]), "???");
    EXPECT_EQ(nameOf(items[2]), "???");
    const engine::Sprite* berry = childOfType<engine::Sprite>(items[0]);
    const engine::Sprite* lens = childOfType<engine::Sprite>(items[1]);
    ASSERT_NE(berry, nullptr);
    ASSERT_NE(lens, nullptr);
    EXPECT_FALSE(isBlack(berry));
    // Berry and Lens use the same frame, and only one is black, so the shader belongs to the
    // single sprite and not to the shared picture. Cap and Socks repeat this on the clothes page.
    EXPECT_TRUE(isBlack(lens));
    EXPECT_FLOAT_EQ(berry->getScale(), 0.25f); // 160 x 80 into 40 x 40
    EXPECT_EQ(berry->getPosition(), (Vec2{40, 50}));
    EXPECT_EQ(childOfType<engine::Sprite>(items[2]), nullptr); // no picture in the catalogue
    const auto* name = childOfType<engine::Label>(items[0]);
    EXPECT_EQ(name->getPosition(), (Vec2{40, 18}));
    EXPECT_EQ(name->getDimensions(), (engine::Size{56, 19}));
    EXPECT_EQ(name->getColor(), (engine::Color3B{124, 115, 127}));
    EXPECT_EQ(items[0]->getContentSize(), (engine::Size{80, 80}));

    const std::vector<engine::Node*> clothes = cells("Cloth");
    ASSERT_EQ(clothes.size(), 3u);
    EXPECT_EQ(nameOf(clothes[0]), "Cap");
    EXPECT_FALSE(isBlack(childOfType<engine::Sprite>(clothes[0])));
    EXPECT_EQ(nameOf(clothes[1]), "???");
    EXPECT_EQ(childOfType<engine::Sprite>(clothes[1]), nullptr); // its frame is missing
    EXPECT_TRUE(isBlack(childOfType<engine::Sprite>(clothes[2])));

    const std::vector<engine::Node*> visits = cells("visit");
    ASSERT_EQ(visits.size(), 3u);
    EXPECT_EQ(nameOf(visits[0]), "???");
    EXPECT_EQ(nameOf(visits[1]), "Baker");
    EXPECT_EQ(nameOf(visits[2]), "???");
    const engine::Sprite* mayor = childOfType<engine::Sprite>(visits[0]);
    ASSERT_NE(mayor, nullptr);
    EXPECT_TRUE(isBlack(mayor));
    // The smaller of the two ratios wins, so the whole picture fits: 80 / 200 = 0.4 against 62.5 /
    // 100 = 0.625.
    EXPECT_FLOAT_EQ(mayor->getScale(), 0.4f); // 200 x 100 into 80 x 62.5
    EXPECT_EQ(mayor->getPosition(), (Vec2{50, 62.5f}));
    EXPECT_EQ(childOfType<engine::Sprite>(visits[1]), nullptr);
    EXPECT_EQ(childOfType<engine::Label>(visits[1])->getPosition(), (Vec2{50, 15}));
    EXPECT_EQ(visits[0]->getContentSize(), (engine::Size{100, 105}));
}

// Four cells of 80 stand in a row, 85 apart both ways, starting at x = 21.5. The heights listed
// are 85 x (entries / 4 + 1) + 8 in whole-number division, so a full last row leaves an empty one
// below it: 12 entries give 85 x 4 + 8 = 348. The first row lies 85 below the top, here at 263.
// Entry 13 is the first of the fourth row: 263 - 3 x 85 = 8.
TEST_F(CollectionViewTest, ItemGridsKeepTwoRowsBelowTwelveEntriesAndGrowDownFromTheTop) {
    open();
    const struct {
        int entries;
        float innerHeight;
        Vec2 first;
        Vec2 last;
    } cases[] = {
        {11, 263, {21.5f, 178}, {191.5f, 8}},
        {12, 348, {21.5f, 263}, {276.5f, 93}},
        {13, 348, {21.5f, 263}, {21.5f, 8}},
        {16, 433, {21.5f, 348}, {276.5f, 93}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        engine::ui::ScrollView* grid = engine::ui::ScrollView::create();
        // The same size as the book's own scroll views, since the inner container never gets
        // shorter than the view around it.
        grid->setContentSize(engine::Size{378, 255.5f});
        // Fills the grid with item 1 over and over. Repeated ids each get a cell of their own, so
        // any number of entries can be tried without a larger catalogue.
        book->AddDefulatContentLayout(grid, std::vector<int>(static_cast<size_t>(c.entries), 1), "item");
        EXPECT_FLOAT_EQ(grid->getInnerContainerSize().height, c.innerHeight);
        ASSERT_EQ(grid->getChildren().size(), static_cast<size_t>(c.entries));
        EXPECT_EQ(grid->getChildren().front()->getPosition(), c.first);
        EXPECT_EQ(grid->getChildren().back()->getPosition(), c.last);
    }
}

// Three cells of 100 x 105 stand in a row, 117.5 apart both ways. Six visits give 3 x 117.5 + 8 =
// 360.5, with the first row at 360.5 - 117.5 = 243. Up to five visits the figure is 2 x 117.5 + 8
// = 243, which the scroll view raises to 255.5, yet the cells are still placed from 243: the first
// row is at 125.5 and not at 138.
TEST_F(CollectionViewTest, VisitGridsUseOneRowFigureUpToFiveVisits) {
    const struct {
        int visits;
        float innerHeight; // the scroll view never gets shorter than its 255.5
        Vec2 first;
        Vec2 last;
    } cases[] = {
        {1, 255.5f, {21.5f, 125.5f}, {21.5f, 125.5f}},
        {5, 255.5f, {21.5f, 125.5f}, {139, 8}},
        {6, 360.5f, {21.5f, 243}, {256.5f, 125.5f}},
        {7, 360.5f, {21.5f, 243}, {21.5f, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.visits);
        // Clears the three visits loaded by SetUp, as the total below has to equal c.visits.
        VisitHelper::Reset();
        std::string table = "{";
        for (int k = 0; k < c.visits; ++k) {
            // The comma goes in front of each entry but the first, so the table stays valid JSON.
            // Two visits give "v0" and "v1" with a name and nothing else.
            table += (k ? ", \"v" : "\"v") + std::to_string(k) + "\": {\"name\": \"V\"}";
        }
        ASSERT_TRUE(VisitHelper::LoadFromString(table + "}"));
        open();
        const std::vector<engine::Node*> all = cells("visit");
        EXPECT_FLOAT_EQ(book->getScrollView("visit")->getInnerContainerSize().height, c.innerHeight);
        ASSERT_EQ(all.size(), static_cast<size_t>(c.visits));
        EXPECT_EQ(all.front()->getPosition(), c.first);
        EXPECT_EQ(all.back()->getPosition(), c.last);
        EXPECT_EQ(book->getCounter("visittotal"), c.visits);
        // Without this the books of earlier rounds would pile up in the scene, since open()
        // doesn't remove them.
        book->removeFromParent();
    }
}

// The pages lie on top of each other, and z-order alone decides which one is seen and gets the
// taps: 1 for the page in front, 0 for the other two. The visit page starts in front.
TEST_F(CollectionViewTest, TabsBringTheirPageToTheFrontAndItsCellsOpenTheirCards) {
    open();
    EXPECT_EQ(book->getPagePanel("visit")->getLocalZOrder(), 1);
    EXPECT_EQ(book->getPagePanel("item")->getLocalZOrder(), 0);
    EXPECT_EQ(book->getPagePanel("Cloth")->getLocalZOrder(), 0);

    tapAt(kClothTab);
    EXPECT_EQ(book->getPagePanel("Cloth")->getLocalZOrder(), 1);
    EXPECT_EQ(book->getPagePanel("visit")->getLocalZOrder(), 0);
    // The first cell of the clothes page now hears the tap, not the visit cell in the same place.
    tapOn(cells("Cloth")[0]);
    ASSERT_NE(book->getInfo(), nullptr);
    EXPECT_EQ(book->getInfo()->getNameLabel()->getString(), "Cap");
    // One above the front page's 1, so the card covers whichever page is showing.
    EXPECT_EQ(book->getInfo()->getLocalZOrder(), 2);

    // The card has to go first, as a tap on the tab would otherwise count as one outside the card
    // and only close it.
    book->getInfo()->removeFromParent();
    tapAt(kItemTab);
    EXPECT_EQ(book->getPagePanel("item")->getLocalZOrder(), 1);
    EXPECT_EQ(book->getPagePanel("Cloth")->getLocalZOrder(), 0);
    tapOn(cells("item")[0]);
    ASSERT_NE(book->getInfo(), nullptr);
    EXPECT_EQ(book->getInfo()->getNameLabel()->getString(), "Berry");
    // Switching pages and opening cards must not count as closing the book.
    EXPECT_THAT(finished, IsEmpty());
}

// Each row gives the texts of one card. A sales place of mall decides the origin line even when a
// region is set, so Berry reads "Star mall!" and not "Tapir!". In a cost, I:1:2 becomes "Berryx2"
// and M:0:50 becomes "$50". Unearned entries hide name and description but still show all three
// detail lines.
TEST_F(CollectionViewTest, ItemCardsGiveOriginValueAndHowToGetIt) {
    open();
    const struct {
        const char* page;
        Vec2 tab;
        size_t cell;
        const char* name;
        const char* desc;
        bool masked;
        std::vector<std::string> details;
    } cases[] = {
        {"item", kItemTab, 0, "Berry", "Sweet.", false, {"From!：Star mall!", "Value!：30", "Get!：Mall!、Level!"}},
        {"item", kItemTab, 1, "???", "???", true, {"From!：Tapir!", "Value!： - ", "Get!：Gift!、Level!"}},
        // Without region, value and sales place the lines read the defaults.
        {"item", kItemTab, 2, "???", "???", true, {"From!：no value", "Value!： - ", "Get!：Gift!"}},
        {"Cloth", kClothTab, 0, "Cap", "Red.", false, {"From!：Star mall!", "Value!：120", "Get!：Mall!Berryx2、$50"}},
        // Lens was never owned, so the cost hides its name.
        {"Cloth", kClothTab, 1, "???", "???", true, {"From!：Japan!", "Value!：80", "Get!：Craft!???x1、Berryx3"}},
        {"Cloth", kClothTab, 2, "???", "???", true, {"From!：Tapir!", "Value!： - ", "Get!：Craft!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + std::to_string(c.cell));
        CollectionInfo* card = openCard(c.page, c.cell, c.tab);
        ASSERT_NE(card, nullptr);
        // Clothes open the same kind of card as items, so the type is "item" for both pages.
        EXPECT_EQ(card->getType(), "item");
        EXPECT_EQ(card->isMaskDetail(), c.masked);
        EXPECT_EQ(card->getNameLabel()->getString(), c.name);
        EXPECT_EQ(card->getDescribeLabel()->getString(), c.desc);
        EXPECT_EQ(card->getDescribeLabel()->getHorizontalAlignment(),
                  c.masked ? engine::TextHAlignment::CENTER : engine::TextHAlignment::LEFT);
        EXPECT_EQ(detailsOf(card), c.details);
        // Item 3 has no picture and Scarf's has no frame, so their cards have no sprite to look
        // at.
        if (card->getSprite()) {
            EXPECT_EQ(isBlack(card->getSprite()), c.masked);
        }
        card->removeFromParent();
    }
}

// All positions are relative to the card's panel, with y growing upwards. Detail lines hang from
// their top left corner and go down by 42 each: 142, 100, 58. A bullet's position is 10.5 below
// the top of its line, as in 142 - 10.5 = 131.5.
TEST_F(CollectionViewTest, CardsPlaceTheirPartsAndDetailLinesDownTheirPanel) {
    open();
    CollectionInfo* card = openCard("item", 0, kItemTab);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getPanel()->getContentSize(), (engine::Size{247, 335}));
    EXPECT_EQ(card->getPanel()->getPosition(), (Vec2{320, 180}));
    EXPECT_EQ(card->getCloseButton()->getPosition(), (Vec2{222, 310}));
    ASSERT_NE(card->getSprite(), nullptr);
    EXPECT_EQ(card->getSprite()->getPosition(), (Vec2{123.5f, 271}));
    EXPECT_FLOAT_EQ(card->getSprite()->getScale(), 0.5f); // 160 x 80 into 80 x 80
    EXPECT_EQ(card->getNameLabel()->getPosition(), (Vec2{123.5f, 202}));
    EXPECT_EQ(card->getDescribeLabel()->getPosition(), (Vec2{20, 182}));
    EXPECT_EQ(card->getDescribeLabel()->getAnchorPoint(), (Vec2{0, 1}));
    ASSERT_EQ(card->getDetailCount(), 3);
    std::vector<Vec2> lines;
    for (const engine::Label* label : card->getDetailLabels()) {
        lines.push_back(label->getPosition());
        EXPECT_EQ(label->getAnchorPoint(), (Vec2{0, 1}));
    }
    EXPECT_THAT(lines, ElementsAre(Vec2{34.5f, 142}, Vec2{34.5f, 100}, Vec2{34.5f, 58}));
    std::vector<Vec2> bullets;
    // The bullets have no getter, so they are picked out as the panel's sprites other than the
    // entry's picture. Their order is the order in which they were added.
    for (engine::Node* child : card->getPanel()->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite != card->getSprite()) {
            bullets.push_back(sprite->getPosition());
        }
    }
    EXPECT_THAT(bullets, ElementsAre(Vec2{23, 131.5f}, Vec2{23, 89.5f}, Vec2{23, 47.5f}));
    // A visit's picture fits a box of 100.
    card->removeFromParent();
    card = openCard("visit", 0, kVisitTab);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->getSprite(), nullptr);
    EXPECT_FLOAT_EQ(card->getSprite()->getScale(), 0.5f); // 200 x 100 into 100 x 100
}

// An empty visit_1, visit_2 or visit_3 gives no line at all, so a card can have from none to three
// lines. Mayor isn't earned, yet its requirements are readable; only name, description and picture
// are hidden.
TEST_F(CollectionViewTest, VisitCardsListTheirNonEmptyRequirements) {
    open();
    CollectionInfo* mayor = openCard("visit", 0, kVisitTab);
    ASSERT_NE(mayor, nullptr);
    EXPECT_EQ(mayor->getType(), "visit");
    EXPECT_TRUE(mayor->isMaskDetail());
    EXPECT_EQ(mayor->getNameLabel()->getString(), "???");
    EXPECT_TRUE(isBlack(mayor->getSprite()));
    // visit_2 is empty; the system-item term of visit_3 adds an empty piece after its separator.
    EXPECT_THAT(detailsOf(mayor), ElementsAre("Needs!：Berryx3", "Needs!：$300、"));
    mayor->removeFromParent();

    CollectionInfo* baker = openCard("visit", 1, kVisitTab);
    ASSERT_NE(baker, nullptr);
    EXPECT_FALSE(baker->isMaskDetail());
    EXPECT_EQ(baker->getNameLabel()->getString(), "Baker");
    EXPECT_EQ(baker->getDescribeLabel()->getString(), "Bakes.");
    EXPECT_EQ(baker->getSprite(), nullptr); // its frame is missing
    // The requirement is one cap, I:30:1. The cap is earned in the book but not in the bag, so its
    // name stays hidden here.
    EXPECT_THAT(detailsOf(baker), ElementsAre("Needs!：???x1"));
    baker->removeFromParent();

    CollectionInfo* fox = openCard("visit", 2, kVisitTab);
    ASSERT_NE(fox, nullptr);
    EXPECT_THAT(detailsOf(fox), IsEmpty());
}

// While a card is open it takes the touches: one outside its panel closes the card and must not
// reach the book, which would close on it as well.
TEST_F(CollectionViewTest, CardsCloseByTheirButtonOrOutsideTheirPanelAndLeaveTheBookOpen) {
    open();
    CollectionInfo* card = openCard("item", 0, kItemTab);
    ASSERT_NE(card, nullptr);
    tapAt({320, 100}); // on the card's panel, under no control
    EXPECT_EQ(book->getInfo(), card);
    tapOn(card->getCloseButton());
    EXPECT_EQ(book->getInfo(), nullptr);
    EXPECT_EQ(book->getParent(), scene);

    ASSERT_NE(openCard("item", 0, kItemTab), nullptr);
    // This point is left of the card and also of the book's tabs, which begin at x = 72.5. With no
    // card open, a touch out there would close the book.
    tapAt({20, 20});
    engine::testing::advanceFrames(1);
    EXPECT_EQ(book->getInfo(), nullptr);
    EXPECT_EQ(book->getParent(), scene);
    EXPECT_THAT(finished, IsEmpty());
}

// Checks both sides of the book's edge. The closing touch is used up by the book, so nothing added
// by addBackstop() may hear it.
TEST_F(CollectionViewTest, ATouchOutsideThePanelsClosesTheBookOnceAndOneOnThemDoesNothing) {
    addBackstop();
    open();
    // In the gap between the tabs, which end at x = 122.5, and the grid, which begins at 103.5 +
    // 60.5 = 164.
    tapAt({130, 100}); // on the panels, beside the grid and the tabs
    EXPECT_EQ(book->getParent(), scene);
    EXPECT_THAT(finished, IsEmpty());

    tapAt({600, 340});
    EXPECT_TRUE(book->isClosed());
    EXPECT_EQ(book->getParent(), nullptr);
    // Exactly one call of the callback, with this book. The comparison works after the removal
    // because the fixture still holds a reference.
    EXPECT_THAT(finished, ElementsAre(book.get()));
    EXPECT_THAT(backstopTouches, IsEmpty());
}

// Pages, tabs and counters have to exist even with nothing to list, and a total of zero is shown
// as "(0/0)" instead of being left out.
TEST_F(CollectionViewTest, AnEmptyCatalogueGivesEmptyPagesCountedZero) {
    ItemHelper::Reset();
    VisitHelper::Reset();
    open();
    for (const char* page : {"visit", "item", "Cloth"}) {
        SCOPED_TRACE(page);
        EXPECT_THAT(cells(page), IsEmpty());
        EXPECT_EQ(book->getCounter(std::string(page) + "total"), 0);
    }
    EXPECT_EQ(book->getTab("item")->getTitleText(), "Items!\n(0/0)");
}

} // namespace
