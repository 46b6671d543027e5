#include "screens/BagView.h"
#include "screens/IItemEditor.h"

#include "engine/base/RefPtr.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "record/GameRecord.h"
#include "record/User.h"
#include "services/LogHander.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/BagViewDialog.h"

#include <gmock/gmock.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using Koboru::BagView;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kTexts = R"({
    "yes": "Yes!", "no": "No!", "cancel": "Cancel!", "add_into_room": "Into room!", "use": "Use!",
    "wear": "Wear!", "feed": "Feed!"
})";

// One item of each type code; 71 names a picture that no sheet holds.
constexpr const char* kCatalogue = R"({
    "10": {"name": "Lamp", "type": "item", "picture": "lamp.png"},
    "20": {"name": "Sofa", "type": "furniture", "picture": "sofa.png"},
    "30": {"name": "Stripes", "type": "wallpaper", "picture": "stripes.png"},
    "40": {"name": "Lucky", "type": "luckybag", "picture": "lamp.png"},
    "50": {"name": "Letter", "type": "quest", "picture": "lamp.png"},
    "60": {"name": "Cap", "type": "clothes-hat", "picture": "lamp.png"},
    "61": {"name": "Boots", "type": "clothes-foot", "picture": "lamp.png"},
    "62": {"name": "Scarf", "type": "clothes-neck", "picture": "lamp.png"},
    "70": {"name": "Fish can", "type": "food", "picture": "can.png"},
    "71": {"name": "Ghost can", "type": "food", "picture": "nowhere.png"},
    "80": {"name": "Plan", "type": "design", "picture": "lamp.png"}
})";

// Stands in for the room editor: notes each call in order.
class FakeEditor : public Koboru::IItemEditor {
public:
    void addItemLayout(const Koboru::ItemLayout& layout) override {
        layouts.push_back(layout);
        calls.push_back("layout");
    }
    void setWallPaparID(int itemId) override {
        wallpaper = itemId;
        calls.push_back("wallpaper");
    }
    void enableEditorMode(bool on) override { calls.push_back(on ? "editor on" : "editor off"); }

    std::vector<Koboru::ItemLayout> layouts;
    std::optional<int> wallpaper;
    std::vector<std::string> calls;
};

class BagViewTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        _store = std::make_unique<engine::testing::ScopedWritableDirectory>();
        ASSERT_TRUE(LanguageHelper::LoadFromString(kTexts));
        ASSERT_TRUE(ItemHelper::LoadFromString(kCatalogue));
        ui_test::addFrame("X.png", 30, 30);
        ui_test::addFrame("lamp.png", 80, 40); // fits the cell's 40 x 40 at scale 0.5
        ui_test::addFrame("sofa.png", 20, 10);
        ui_test::addFrame("stripes.png", 50, 50);
        ui_test::addFrame("can.png", 40, 40);
    }
    void TearDown() override {
        bag.reset();
        Koboru::LogHander::destroyInstance();
        _store.reset();
        UiTest::TearDown();
    }

    static Koboru::GameRecord& record() { return Koboru::GameRecord::getInstance(); }
    static void own(int itemId, int count, int usedInRoom = 0) { record().bag[itemId] = {itemId, count, usedInRoom}; }

    // A bag shown on the scene where the home room puts it, held so a test can look at it after it closed.
    BagView* open(FakeEditor* editor = nullptr, bool feeding = false) {
        bag = BagView::create();
        bag->setItemEditor(editor);
        if (feeding) {
            bag->setFeedCallBack([this](BagView* view) {
                fed.push_back(view);
                countWhenFed = record().bag[70].count;
            });
        }
        bag->setFinishCallBack([this](BagView* view) { finished.push_back(view); });
        scene->addChild(bag, 4);
        engine::testing::advanceFrames(1);
        return bag;
    }
    std::vector<engine::Node*> cells() const { return bag->getScrollView()->getChildren(); }
    engine::Node* cellOf(int itemId) const { return bag->getScrollView()->getChildByTag(itemId); }

    static Vec2 middleOf(const engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace(Vec2{size.width / 2, size.height / 2});
    }
    static void tapOn(const engine::Node* node) {
        const Vec2 point = middleOf(node);
        tap(point.x, point.y);
    }
    BagViewDialog* tapItem(int itemId) {
        engine::Node* cell = cellOf(itemId);
        EXPECT_NE(cell, nullptr) << itemId;
        if (!cell) {
            return nullptr;
        }
        tapOn(cell);
        return bag->getItemDialog();
    }

    template <typename T> static T* childOfType(const engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) {
                return found;
            }
        }
        return nullptr;
    }

    engine::RefPtr<BagView> bag;
    std::vector<BagView*> fed;
    std::vector<BagView*> finished;
    int countWhenFed = -1;

private:
    std::unique_ptr<engine::testing::ScopedWritableDirectory> _store;
};

TEST_F(BagViewTest, TheGridListsUsableItemsByIdWithTheirCountsAndPictures) {
    own(30, 3, 1);
    own(10, 2);
    own(20, 2, 2); // all placed in the room
    own(71, 1);    // its picture is missing
    own(999, 4);   // the catalogue lacks it
    own(50, 0);
    open();

    std::vector<int> ids;
    std::vector<Vec2> positions;
    std::vector<std::string> counts;
    for (engine::Node* cell : cells()) {
        ids.push_back(cell->getTag());
        positions.push_back(cell->getPosition());
        engine::Label* count = childOfType<engine::Label>(cell);
        ASSERT_NE(count, nullptr);
        counts.push_back(count->getString());
        EXPECT_EQ(count->getPosition(), (Vec2{37, 14.5f}));
        EXPECT_EQ(count->getColor(), (engine::Color3B{124, 115, 127}));
        EXPECT_EQ(cell->getContentSize(), (engine::Size{75, 75}));
        EXPECT_EQ(cell->getAnchorPoint(), Vec2::ZERO);
    }
    EXPECT_THAT(ids, ElementsAre(10, 30, 71, 999));
    EXPECT_THAT(counts, ElementsAre("x2", "x2", "x1", "x4"));
    EXPECT_THAT(positions, ElementsAre(Vec2{32.5f, 275}, Vec2{117.5f, 275}, Vec2{202.5f, 275}, Vec2{287.5f, 275}));

    engine::Sprite* lamp = childOfType<engine::Sprite>(cellOf(10));
    ASSERT_NE(lamp, nullptr);
    EXPECT_FLOAT_EQ(lamp->getScale(), 0.5f);
    EXPECT_EQ(lamp->getPosition(), (Vec2{37.5f, 45}));
    EXPECT_EQ(childOfType<engine::Sprite>(cellOf(71)), nullptr);
    EXPECT_EQ(childOfType<engine::Sprite>(cellOf(999)), nullptr);

    EXPECT_EQ(bag->getPanel()->getContentSize(), (engine::Size{495, 325}));
    EXPECT_EQ(bag->getPanel()->getPosition(), (Vec2{320, 180}));
    EXPECT_EQ(bag->getScrollView()->getContentSize(), (engine::Size{480, 310}));
    EXPECT_EQ(bag->getScrollView()->getPosition(), (Vec2{7.5f, 7.5f}));
    EXPECT_EQ(bag->getCloseButton()->getPosition(), (Vec2{470, 300}));
}

struct GridCase {
    int entries;
    float innerHeight;
    Vec2 first;
    Vec2 last;
};

void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.entries << " entries";
}

class BagViewGridTest : public BagViewTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(BagViewGridTest, RowsGrowDownFromTheTopRow) {
    const GridCase& c = GetParam();
    for (int k = 0; k < c.entries; ++k) {
        own(1000 + k, 1);
    }
    open();
    const std::vector<engine::Node*> all = cells();
    ASSERT_EQ(static_cast<int>(all.size()), c.entries);
    EXPECT_FLOAT_EQ(bag->getScrollView()->getInnerContainerSize().height, c.innerHeight);
    EXPECT_FLOAT_EQ(bag->getScrollView()->getInnerContainerSize().width, 480);
    if (c.entries > 0) {
        EXPECT_EQ(all.front()->getPosition(), c.first);
        EXPECT_EQ(all.back()->getPosition(), c.last);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BagViewGridTest,
                         ::testing::Values(GridCase{0, 362.5f, {}, {}},
                                           GridCase{6, 362.5f, {32.5f, 275}, {32.5f, 187.5f}},
                                           GridCase{19, 362.5f, {32.5f, 275}, {287.5f, 12.5f}},
                                           // m = 4: the container grows by a row although only four are used
                                           GridCase{20, 450, {32.5f, 362.5f}, {372.5f, 100}},
                                           GridCase{21, 450, {32.5f, 362.5f}, {32.5f, 12.5f}}));

struct DialogCase {
    const char* name;
    int itemId;
    bool editor;
    bool feeding;
    const char* yesText;
    bool enabled;
};

void PrintTo(const DialogCase& c, std::ostream* os) {
    *os << c.name;
}

class BagViewDialogTest : public BagViewTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(BagViewDialogTest, TheItemDialogShowsTheItemAndSetsUpItsYesButton) {
    const DialogCase& c = GetParam();
    own(c.itemId, 2);
    FakeEditor editor;
    open(c.editor ? &editor : nullptr, c.feeding);
    BagViewDialog* dialog = tapItem(c.itemId);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), bag.get());
    EXPECT_EQ(dialog->getInfoLabel()->getString(), ItemHelper::getItemSetting(std::to_string(c.itemId)).name);
    EXPECT_EQ(dialog->getNoButton()->getTitleText(), "Cancel!");
    EXPECT_EQ(dialog->getYesButton()->getTitleText(), c.yesText);
    EXPECT_EQ(dialog->getYesButton()->isEnabled(), c.enabled);
    EXPECT_TRUE(editor.calls.empty());
    EXPECT_TRUE(finished.empty());
}

INSTANTIATE_TEST_SUITE_P(Rules, BagViewDialogTest,
                         ::testing::Values(DialogCase{"ItemNoEditor", 10, false, false, "Into room!", false},
                                           DialogCase{"ItemEditor", 10, true, false, "Into room!", true},
                                           DialogCase{"FurnitureEditor", 20, true, true, "Into room!", true},
                                           DialogCase{"WallpaperNoEditor", 30, false, true, "Into room!", false},
                                           DialogCase{"WallpaperEditor", 30, true, false, "Into room!", true},
                                           DialogCase{"LuckyBag", 40, true, true, "Use!", false},
                                           DialogCase{"Quest", 50, true, true, "Use!", false},
                                           DialogCase{"Design", 80, true, true, "Use!", false},
                                           DialogCase{"Hat", 60, true, true, "Wear!", false},
                                           DialogCase{"Boots", 61, true, true, "Wear!", false},
                                           DialogCase{"Scarf", 62, true, true, "Wear!", false},
                                           DialogCase{"FoodPlanetMap", 70, false, false, "Feed!", false},
                                           DialogCase{"FoodRoomEditor", 70, true, false, "Feed!", false},
                                           DialogCase{"FoodHomeRoom", 70, true, true, "Feed!", true},
                                           DialogCase{"FoodNoPicture", 71, false, true, "Feed!", true},
                                           // No rule covers a type the catalogue does not know.
                                           DialogCase{"UnknownItem", 999, false, false, "Into room!", true}),
                         [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

TEST_F(BagViewTest, TheDialogShowsTheItemsPictureAndNothingWhenItHasNone) {
    own(10, 1);
    own(999, 1);
    open();
    BagViewDialog* dialog = tapItem(10);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getPicture()->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance().getSpriteFrameByName("lamp.png"));
    EXPECT_FLOAT_EQ(dialog->getPicture()->getScale(), 1.25f); // 80 x 40 fitted into 100 x 100
    tapOn(dialog->getNoButton());

    dialog = tapItem(999);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getPicture()->getContentSize(), engine::Size::ZERO);
}

TEST_F(BagViewTest, PiecesPlacedSinceTheGridWasBuiltDisableYes) {
    own(20, 1);
    FakeEditor editor;
    open(&editor);
    record().bag[20].usedInRoom = 1;
    BagViewDialog* dialog = tapItem(20);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->getYesButton()->isEnabled());
}

struct PlaceCase {
    const char* name;
    int itemId;
    std::vector<Koboru::ItemLayout> layouts;
    std::optional<int> wallpaper;
    std::vector<std::string> calls;
    int usedInRoom;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class BagViewPlaceTest : public BagViewTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(BagViewPlaceTest, YesPutsTheItemIntoTheRoomThroughTheEditorAndCloses) {
    const PlaceCase& c = GetParam();
    own(c.itemId, 3, 1);
    own(70, 1);
    FakeEditor editor;
    open(&editor, true);
    BagViewDialog* dialog = tapItem(c.itemId);
    ASSERT_NE(dialog, nullptr);
    tapOn(dialog->getYesButton());

    EXPECT_EQ(editor.layouts, c.layouts);
    EXPECT_EQ(editor.wallpaper, c.wallpaper);
    EXPECT_EQ(editor.calls, c.calls);
    EXPECT_EQ(record().bag[c.itemId], (Koboru::Item{c.itemId, 3, c.usedInRoom}));
    EXPECT_EQ(record().bag[70].count, 1);
    EXPECT_TRUE(fed.empty());
    EXPECT_EQ(bag->getParent(), nullptr);
    EXPECT_THAT(finished, ElementsAre(bag.get()));
}

INSTANTIATE_TEST_SUITE_P(
    Uses, BagViewPlaceTest,
    ::testing::Values(PlaceCase{"Item", 10, {{10, 320, 180}}, std::nullopt, {"layout", "editor on"}, 2},
                      PlaceCase{"Furniture", 20, {{20, 320, 59}}, std::nullopt, {"layout", "editor on"}, 2},
                      // A wallpaper is not a piece in the room: its counts stay.
                      PlaceCase{"Wallpaper", 30, {}, 30, {"wallpaper", "editor on"}, 1},
                      // No rule of the editor covers it: the bag only closes.
                      PlaceCase{"UnknownItem", 999, {}, std::nullopt, {}, 1}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST_F(BagViewTest, FeedingTakesOnePieceSavesTheBagThenCallsTheFeedCallbackAndCloses) {
    own(70, 2);
    own(10, 1);
    FakeEditor editor;
    open(&editor, true);
    BagViewDialog* dialog = tapItem(70);
    ASSERT_NE(dialog, nullptr);
    tapOn(dialog->getYesButton());

    EXPECT_THAT(fed, ElementsAre(bag.get()));
    EXPECT_EQ(countWhenFed, 1);
    EXPECT_TRUE(editor.calls.empty());
    EXPECT_EQ(bag->getParent(), nullptr);
    EXPECT_THAT(finished, ElementsAre(bag.get()));

    bag.reset();
    Koboru::GameRecord::destroyInstance(); // what a restart would read
    EXPECT_EQ(record().bag[70], (Koboru::Item{70, 1, 0}));
}

TEST_F(BagViewTest, CancelOrATouchBesideTheDialogClosesOnlyTheDialog) {
    own(10, 1);
    FakeEditor editor;
    open(&editor);
    addBackstop();
    BagViewDialog* dialog = tapItem(10);
    ASSERT_NE(dialog, nullptr);
    tapOn(dialog->getNoButton());
    EXPECT_EQ(bag->getItemDialog(), nullptr);

    ASSERT_NE(tapItem(10), nullptr);
    tap(20, 20); // outside the dialog's frame
    EXPECT_EQ(bag->getItemDialog(), nullptr);

    EXPECT_EQ(bag->getParent(), scene);
    EXPECT_TRUE(editor.calls.empty());
    EXPECT_EQ(record().bag[10], (Koboru::Item{10, 1, 0}));
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(backstopTouches.empty());
}

TEST_F(BagViewTest, TheCloseButtonOrATouchOutsideThePanelsControlsClosesTheBagOnce) {
    for (const Vec2 where :
         {Vec2{-1, -1} /* the close button */, Vec2{20, 20}, Vec2{320, 345}, Vec2{75, 180} /* the panel's rim */}) {
        open();
        addBackstop();
        backstopTouches.clear();
        finished.clear();
        // A touch on the grid's empty space belongs to the scroll view and keeps the bag open.
        tap(500, 60);
        ASSERT_EQ(bag->getParent(), scene);
        const Vec2 point = where.x < 0 ? middleOf(bag->getCloseButton()) : where;
        tap(point.x, point.y);
        EXPECT_EQ(bag->getParent(), nullptr) << point.x << ", " << point.y;
        EXPECT_THAT(finished, ElementsAre(bag.get()));
        EXPECT_TRUE(backstopTouches.empty());
        tap(point.x, point.y);
        EXPECT_EQ(finished.size(), 1u);
    }
}

} // namespace
