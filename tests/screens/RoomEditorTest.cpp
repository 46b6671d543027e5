/*
 * Tests the room editor through the room that owns it: what it loads from the game record, how
 * taps and drags select, move, store and add pieces, and what goes back into the record. Most
 * tests start with editRoom(), which fills the bag and the arrangement, opens the room and
 * switches editing on; then they touch the screen and compare sprites, bag counts and the credit
 * for daily quest four. Moving or storing a piece changes the editor's sprites, while the
 * arrangement in the record changes when the editor saves. Tables of cases cover wallpapers,
 * overlapping pieces, drag limits and the tutorial talks.
 */
#include "screens/RoomEditor.h"

#include "RoomTestSupport.h"

#include "engine/render/GLProgramState.h"
#include "engine/render/TextureCache.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "screens/BagView.h"
#include "ui/BagViewDialog.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using Koboru::ItemLayout;
using Koboru::RoomEditor;
using ::testing::ElementsAre;

// The lamp goes on the item layer and the sofa on the furniture layer. With the margin a lamp
// measures 50 x 50 and a sofa 110 x 60, and the expected positions below are worked out from these
// sizes.
constexpr int kLamp = 10, kVase = 11, kSofa = 20, kShelf = 21;

class RoomEditorTest : public room_test::RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        // 100 is far more than a test here credits, so quest four stays unfinished while its count
        // is checked.
        record().dailyQuest.needCount[4] = 100;
        // Past the editor's tutorial, so entering and leaving show no talk.
        set("begin5-2", 1);
        set("begin5-3", 1);
    }

    // The room with `layouts` placed (and owned), in editing mode.
    RoomEditor* editRoom(const std::vector<ItemLayout>& layouts) {
        // Ids that occur twice add up: two lamps give count 2 and usedInRoom 2. Ids outside the
        // catalogue get a bag entry as well, which the test of bad entries makes use of.
        for (const ItemLayout& layout : layouts) {
            Koboru::Item& item = record().bag[layout.itemId];
            item.itemId = layout.itemId;
            ++item.count;
            ++item.usedInRoom;
        }
        // The record has to be complete before openRoom(), because the editor places its pieces
        // from it while the room opens.
        record().roomLayout = layouts;
        openRoom();
        RoomEditor* editor = room->getEditor();
        editor->enableEditorMode(true);
        return editor;
    }
    // The index follows the editor's list, which matches the order of `layouts` as long as no
    // entry was left out and no piece stored. at() throws on a bad index instead of reading past
    // the end.
    static engine::Sprite* piece(RoomEditor* editor, size_t index) { return editor->getPlacedItems().at(index).get(); }
    static int questFour() { return record().dailyQuest.itemCount[4]; }
};

// Calls openRoom() and not editRoom(), so nothing has switched editing on and the default mode can
// be seen.
TEST_F(RoomEditorTest, TheRoomHandsTheEditorItsLayersAndLimitAndViewingModeIsTheDefault) {
    openRoom();
    RoomEditor* editor = room->getEditor();
    EXPECT_EQ(editor->getParent(), room);
    EXPECT_EQ(editor->getLocalZOrder(), 1);
    EXPECT_EQ(editor->getLimitRect(), (engine::Rect{140, 59, 500, 360}));
    EXPECT_EQ(editor->getWallLayer(), room->getWallLayer());
    EXPECT_EQ(editor->getItemLayer(), room->getItemLayer());
    EXPECT_EQ(editor->getFurnitureLayer(), room->getFurnitureLayer());
    EXPECT_EQ(room->getItemLayer()->getTag(), 1);
    EXPECT_EQ(room->getFurnitureLayer()->getTag(), 2);
    // Wall, furniture, item, then the editor: all at z-order 1, so the order of adding is the drawing order.
    const std::vector<engine::Node*>& children = room->getChildren();
    std::vector<engine::Node*> first(children.begin(), children.begin() + 4);
    EXPECT_THAT(first, ElementsAre(room->getWallLayer(), room->getFurnitureLayer(), room->getItemLayer(), editor));
    for (engine::Node* node : first) {
        EXPECT_EQ(node->getLocalZOrder(), 1);
    }
    EXPECT_TRUE(editor->isLoaded());
    EXPECT_FALSE(editor->isEditing());
    EXPECT_FALSE(editor->getToolPanel()->isVisible());
    EXPECT_EQ(editor->getToolPanel()->getPosition(), (Vec2{577, 93.5f}));
    EXPECT_EQ(editor->getToolPanel()->getLocalZOrder(), 3);
    EXPECT_EQ(editor->getBagButton()->getPosition(), (Vec2{13.5f, 119}));
}

struct WallCase {
    int wallpaper;
    const char* basis; // "basic" or "poor"
};

// gtest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// WallCase. It makes a failed case readable.
void PrintTo(const WallCase& c, std::ostream* os) {
    *os << "wallpaper " << c.wallpaper;
}

class RoomEditorWallTest : public RoomEditorTest, public ::testing::WithParamInterface<WallCase> {};

// The basis picks both folder and file prefix: 10001 gives
// images/room/basic/room-basic-wallpaper.png, while 0 gives
// images/room/poor/room-poor-wallpaper.png. The window picture is the same for both.
TEST_P(RoomEditorWallTest, TheWallShowsTheWallpapersPicturesAndTheWindow) {
    const WallCase& c = GetParam();
    // Set before the room opens, since the wall is built from the record at that moment.
    record().roomWallpaper = c.wallpaper;
    openRoom();
    const std::string base = std::string("images/room/") + c.basis + "/room-" + c.basis + "-";
    // The order is that of the wall layer's children, so it checks the drawing order too:
    // wallpaper, floor, side, then window.
    const std::vector<std::string> files{base + "wallpaper.png", base + "floor.png", base + "Aside.png",
                                         "images/room/room-window.png"};
    const std::vector<engine::Node*>& wall = room->getWallLayer()->getChildren();
    ASSERT_EQ(wall.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        auto* sprite = dynamic_cast<engine::Sprite*>(wall[i]);
        ASSERT_NE(sprite, nullptr);
        // Relies on the cache handing out one texture per file, so equal pointers mean the same
        // picture.
        EXPECT_EQ(sprite->getTexture(), engine::TextureCache::getInstance().addImage(files[i])) << files[i];
    }
    EXPECT_EQ(wall[0]->getPosition(), (Vec2{320, 180}));
    EXPECT_EQ(wall[0]->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(wall[1]->getPosition(), Vec2::ZERO);
    EXPECT_EQ(wall[2]->getAnchorPoint(), Vec2::ZERO);
    EXPECT_EQ(wall[3]->getPosition(), (Vec2{15, 165}));
}

// 999 is no item at all; 10002 is a wallpaper, but only the basic one has pictures of its own.
INSTANTIATE_TEST_SUITE_P(Wallpapers, RoomEditorWallTest,
                         ::testing::Values(WallCase{10001, "basic"}, WallCase{10002, "poor"}, WallCase{0, "poor"},
                                           WallCase{999, "poor"}));

TEST_F(RoomEditorTest, ANewWallpaperRebuildsTheWall) {
    openRoom();
    room->getEditor()->setWallPaparID(10001);
    EXPECT_EQ(record().roomWallpaper, 10001);
    const std::vector<engine::Node*>& wall = room->getWallLayer()->getChildren();
    // Four children and not eight: the old sprites were removed before the new ones were added.
    ASSERT_EQ(wall.size(), 4u);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(wall[0])->getTexture(),
              engine::TextureCache::getInstance().addImage("images/room/basic/room-basic-wallpaper.png"));
}

TEST_F(RoomEditorTest, LoadingPlacesEachPieceOnItsLayerAndCreditsNoDailyQuest) {
    std::vector<ItemLayout> layouts;
    // Even k is a lamp and odd k a sofa. The positions stay inside the limits, so loading must
    // keep them exactly, including the quarter unit in y.
    for (int k = 0; k < 10; ++k) {
        layouts.push_back({k % 2 ? kSofa : kLamp, 150.0f + 30 * k, 60.25f + 10 * k});
    }
    editRoom(layouts);
    RoomEditor* editor = room->getEditor();
    ASSERT_EQ(editor->getPlacedItems().size(), 10u);
    for (int k = 0; k < 10; ++k) {
        engine::Sprite* p = piece(editor, k);
        EXPECT_EQ(p->getTag(), layouts[k].itemId);
        EXPECT_EQ(p->getPosition(), (Vec2{layouts[k].px, layouts[k].py}));
        EXPECT_EQ(p->getAnchorPoint(), Vec2::ZERO);
        // Lower pieces are drawn in front. The cast drops the fraction: k = 3 stands at y 90.25,
        // and 360 - 90.25 = 269.75 becomes 269.
        EXPECT_EQ(p->getLocalZOrder(), static_cast<int>(360 - layouts[k].py));
        EXPECT_EQ(p->getParent(), k % 2 ? room->getFurnitureLayer() : room->getItemLayer());
    }
    // The snapshot's 5-unit margin on every side.
    EXPECT_EQ(piece(editor, 0)->getContentSize(), (engine::Size{50, 50}));
    // Without the margin the pictures measure 40 x 40 and 100 x 50.
    EXPECT_EQ(piece(editor, 1)->getContentSize(), (engine::Size{110, 60}));
    // Adding a piece from the bag credits this quest, so placing saved pieces must not go the same
    // way, or each visit to the room would count.
    EXPECT_EQ(questFour(), 0);
}

// Six entries go in and three are placed, so the indices below are those of the lamp, the sofa and
// the vase. The first three entries have no piece to show.
TEST_F(RoomEditorTest, BadEntriesAreLeftOutOrBroughtBackInsideAndTheRoomStillOpens) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    editRoom({{999, 200, 100},     // not in the catalogue
              {10001, 200, 100},   // a wallpaper is not a piece
              {80, 200, 100},      // no picture
              {kLamp, -50, -3e9f}, // below and left of the limit
              {kSofa, 1e30f, 500}, // past the right edge and the top
              {kVase, nan, nan}});
    RoomEditor* editor = room->getEditor();
    ASSERT_EQ(editor->getPlacedItems().size(), 3u);
    // Both coordinates are brought up to the lower left corner of the limits, and the depth
    // follows the corrected position: 360 - 59 = 301.
    EXPECT_EQ(piece(editor, 0)->getPosition(), (Vec2{140, 59}));
    EXPECT_EQ(piece(editor, 0)->getLocalZOrder(), 301);
    // The whole piece has to fit, so its size counts: 620 - 110 = 510 across and 360 - 60 = 300
    // up.
    EXPECT_EQ(piece(editor, 1)->getPosition(), (Vec2{510, 300}));
    // NaN fails every ordered comparison, so a plain clamp could let it through. The expected
    // result is the lower left corner, as for a position that is too small.
    EXPECT_EQ(piece(editor, 2)->getPosition(), (Vec2{140, 59}));

    // What could not be shown stays in the arrangement, so no placed piece is lost by a save.
    editor->save();
    // Placed pieces come first with their corrected positions, then the entries that were not
    // shown, in their old order and with their old values.
    EXPECT_THAT(record().roomLayout,
                ElementsAre(ItemLayout{kLamp, 140, 59}, ItemLayout{kSofa, 510, 300}, ItemLayout{kVase, 140, 59},
                            ItemLayout{999, 200, 100}, ItemLayout{10001, 200, 100}, ItemLayout{80, 200, 100}));
}

struct PickCase {
    const char* name;
    std::vector<ItemLayout> layouts;
    Vec2 touch;
    int picked; // index into layouts, -1 for none
};

void PrintTo(const PickCase& c, std::ostream* os) {
    *os << c.name;
}

class RoomEditorPickTest : public RoomEditorTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(RoomEditorPickTest, ATouchSelectsTheFrontPieceUnderItAndOutlinesOnlyThatOne) {
    const PickCase& c = GetParam();
    RoomEditor* editor = editRoom(c.layouts);
    tap(c.touch.x, c.touch.y);
    // An index into the case's layouts also fits the editor's list here, because the pieces in
    // these cases are all in the catalogue and inside the limits.
    engine::Sprite* expected = c.picked < 0 ? nullptr : piece(editor, c.picked);
    EXPECT_EQ(editor->getSelectedItem(), expected);
    for (size_t k = 0; k < editor->getPlacedItems().size(); ++k) {
        engine::Sprite* p = piece(editor, k);
        // A piece has a program state while it is outlined and null otherwise, so this checks the
        // picked piece and the absence of an outline on the others.
        EXPECT_EQ(p->getGLProgramState() != nullptr, p == expected) << k;
    }
    if (expected) {
        // The lookup gives null if the outline colour was not set under this name, which would
        // leave the selection without its colour.
        const engine::UniformValue* color = expected->getGLProgramState()->getUniform(shader_name::kOutlineColor);
        ASSERT_NE(color, nullptr);
    }
}

// Depth is 360 - y within a layer: lamps at y 110 and 100 get 250 and 260, so the second is in
// front. Across layers the depth does not decide. In ItemOverFurniture the sofa has 301 and the
// lamp 280, yet the lamp wins because the item layer is drawn after the furniture layer. With
// equal depth, as for two lamps at y 100, the later one is in front.
INSTANTIATE_TEST_SUITE_P(Overlaps, RoomEditorPickTest,
                         ::testing::Values(
                             // Lamps of 50 x 50 overlapping at (220, 120); the lower one is drawn in front.
                             PickCase{"LowerItemWins", {{kLamp, 200, 110}, {kLamp, 210, 100}}, {220, 120}, 1},
                             PickCase{
                                 "LowerItemWinsPlacedFirst", {{kLamp, 210, 100}, {kLamp, 200, 110}}, {220, 120}, 0},
                             PickCase{"EqualDepthLaterWins", {{kLamp, 200, 100}, {kLamp, 220, 100}}, {230, 120}, 1},
                             // The lamp stands on the sofa (110 x 60): the item wins whichever was placed first.
                             PickCase{"ItemOverFurniture", {{kLamp, 200, 80}, {kSofa, 180, 59}}, {220, 100}, 0},
                             PickCase{"ItemOverFurnitureItemLast", {{kSofa, 180, 59}, {kLamp, 200, 80}}, {220, 100}, 1},
                             PickCase{"FrontFurniture", {{kShelf, 200, 70}, {kSofa, 180, 59}}, {210, 100}, 1},
                             PickCase{"Nothing", {{kLamp, 200, 100}}, {400, 300}, -1}),
                         [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

TEST_F(RoomEditorTest, ATouchBesidePiecesDropsTheSelectionAndGoesThrough) {
    RoomEditor* editor = editRoom({{kLamp, 200, 100}});
    // The backstop records touches that the editor lets through: none for the tap on the lamp,
    // which is swallowed, and one for the tap beside it.
    addBackstop();
    tap(220, 120);
    ASSERT_EQ(editor->getSelectedItem(), piece(editor, 0));
    EXPECT_TRUE(backstopTouches.empty());
    tap(400, 300);
    EXPECT_EQ(editor->getSelectedItem(), nullptr);
    EXPECT_EQ(piece(editor, 0)->getGLProgramState(), nullptr);
    EXPECT_EQ(backstopTouches.size(), 1u);
}

// The tap hits the same spot that selects the lamp in the test above, so the mode alone makes the
// difference.
TEST_F(RoomEditorTest, OutsideEditingModeTouchesReachTheRoomAndPickNothing) {
    RoomEditor* editor = editRoom({{kLamp, 200, 100}});
    editor->enableEditorMode(false);
    addBackstop();
    tap(220, 120);
    EXPECT_EQ(editor->getSelectedItem(), nullptr);
    EXPECT_EQ(backstopTouches.size(), 1u);
}

// `by` is how far the finger moves, and `end` is where the piece's lower left corner should come
// to rest.
struct DragCase {
    const char* name;
    ItemLayout layout;
    Vec2 by;
    Vec2 end;
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class RoomEditorDragTest : public RoomEditorTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(RoomEditorDragTest, APieceFollowsTheFingerWithinTheLimits) {
    const DragCase& c = GetParam();
    RoomEditor* editor = editRoom({c.layout});
    // The drag starts in the middle of the piece so that the touch takes hold of it; a start
    // beside it would move nothing.
    const Vec2 from = middleOf(piece(editor, 0));
    engine::testing::drag(from, from + c.by, 8);
    engine::testing::advanceFrames(1);
    EXPECT_EQ(piece(editor, 0)->getPosition(), c.end);
    EXPECT_EQ(piece(editor, 0)->getLocalZOrder(), static_cast<int>(360 - c.end.y));
    // Lifting the finger at the end of the drag has to end the touch, or the editor would go on
    // treating the piece as held.
    EXPECT_FALSE(editor->isTouching());
}

// Free shows rounding to whole units: 200 + 50.4 gives 250 and 100 + 30.6 gives 131. A lamp stops
// at 620 - 50 = 570 on the right and 360 - 50 = 310 at the top. The sofa follows the finger
// sideways by 40, but its y stays at 59 although the finger rises by 150.
INSTANTIATE_TEST_SUITE_P(Limits, RoomEditorDragTest,
                         ::testing::Values(DragCase{"Free", {kLamp, 200, 100}, {50.4f, 30.6f}, {250, 131}},
                                           DragCase{"PastTheRightEdge", {kLamp, 200, 100}, {900, 0}, {570, 100}},
                                           DragCase{"PastTheTop", {kLamp, 200, 100}, {0, 400}, {200, 310}},
                                           DragCase{"BelowTheLimit", {kLamp, 200, 100}, {-200, -200}, {140, 59}},
                                           DragCase{
                                               "FurnitureStaysOnTheFloor", {kSofa, 200, 59}, {40, 150}, {240, 59}}),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(RoomEditorTest, StoringTheSelectedPieceReturnsItToTheBagAndCreditsDailyQuestFour) {
    RoomEditor* editor = editRoom({{kLamp, 200, 100}, {kSofa, 300, 59}});
    // Two lamps owned with one placed, so storing shows that the placed count drops to 0 while the
    // owned count stays at 2.
    own(kLamp, 2, 1);
    tap(220, 120);
    ASSERT_EQ(editor->getSelectedItem(), piece(editor, 0));
    // Holds a reference of its own, because the editor gives up the sprite when it is stored and
    // getParent() is still called on it afterwards.
    const engine::RefPtr<engine::Sprite> lamp(piece(editor, 0));
    tapOn(editor->getStoreButton());

    EXPECT_EQ(editor->getSelectedItem(), nullptr);
    EXPECT_EQ(lamp->getParent(), nullptr) << "still drawn";
    ASSERT_EQ(editor->getPlacedItems().size(), 1u);
    // The list closes the gap: the sofa moves from index 1 to index 0.
    EXPECT_EQ(piece(editor, 0)->getTag(), kSofa);
    EXPECT_EQ(record().bag[kLamp], (Koboru::Item{kLamp, 2, 0}));
    EXPECT_EQ(record().GetUsableItemCount(kLamp), 2);
    EXPECT_EQ(questFour(), 1);
    // Nothing selected: the button does nothing.
    tapOn(editor->getStoreButton());
    EXPECT_EQ(editor->getPlacedItems().size(), 1u);
    EXPECT_EQ(questFour(), 1);
    // Never saved: the arrangement still lists the lamp.
    EXPECT_EQ(record().roomLayout.size(), 2u);
}

// Follows the whole path of a player: bag button, bag view, the sofa's entry, the dialog's yes
// button. The bag view has to hold this editor, as that is where the chosen piece ends up.
TEST_F(RoomEditorTest, AddingFromTheBagPlacesThePieceCountsItPlacedAndCreditsDailyQuestFour) {
    RoomEditor* editor = editRoom({});
    own(kSofa, 2);
    tapOn(editor->getBagButton());
    auto bags = childrenOf<Koboru::BagView>(room);
    ASSERT_EQ(bags.size(), 1u);
    EXPECT_EQ(bags[0]->getLocalZOrder(), 4);
    EXPECT_EQ(bags[0]->getItemEditor(), editor);
    // Entries in the bag's scroll view carry the item id as their tag.
    tapOn(bags[0]->getScrollView()->getChildByTag(kSofa));
    ASSERT_NE(bags[0]->getItemDialog(), nullptr);
    tapOn(bags[0]->getItemDialog()->getYesButton());

    ASSERT_EQ(editor->getPlacedItems().size(), 1u);
    EXPECT_EQ(piece(editor, 0)->getParent(), room->getFurnitureLayer());
    EXPECT_EQ(piece(editor, 0)->getPosition(), (Vec2{320, 59}));
    // Placing leaves the owned count at 2 and raises the placed count to 1, so one sofa is still
    // free to use.
    EXPECT_EQ(record().bag[kSofa], (Koboru::Item{kSofa, 2, 1}));
    EXPECT_EQ(questFour(), 1);
    EXPECT_TRUE(editor->isEditing());
}

TEST_F(RoomEditorTest, OkSavesTheArrangementWhichTheNextRoomShows) {
    RoomEditor* editor = editRoom({{kLamp, 200, 100}, {kSofa, 300, 59}});
    record().roomWallpaper = 10001;
    const Vec2 from = middleOf(piece(editor, 0));
    // The move by (30, 40) takes the lamp from (200, 100) to (230, 140), the position expected
    // after the reload.
    engine::testing::drag(from, from + Vec2{30, 40}, 4);
    engine::testing::advanceFrames(1);
    tapOn(editor->getFinishButton());
    EXPECT_FALSE(editor->isEditing());
    EXPECT_FALSE(editor->getToolPanel()->isVisible());
    EXPECT_TRUE(room->getUINode()->isVisible());

    // The next record() call builds a new instance, so the checks below see what was stored and
    // not what was left in memory.
    Koboru::GameRecord::destroyInstance(); // what a restart reads
    EXPECT_THAT(record().roomLayout, ElementsAre(ItemLayout{kLamp, 230, 140}, ItemLayout{kSofa, 300, 59}));
    EXPECT_EQ(record().roomWallpaper, 10001);
    EXPECT_EQ(record().bag[kSofa], (Koboru::Item{kSofa, 1, 1}));
    openRoom();
    // The editor has to be fetched again from the newly opened room; `editor` belongs to the
    // earlier one.
    RoomEditor* again = room->getEditor();
    ASSERT_EQ(again->getPlacedItems().size(), 2u);
    EXPECT_EQ(piece(again, 0)->getPosition(), (Vec2{230, 140}));
    // The depth is not part of ItemLayout but worked out anew from the saved position: 360 - 140 =
    // 220.
    EXPECT_EQ(piece(again, 0)->getLocalZOrder(), 220);
}

TEST_F(RoomEditorTest, EditingHidesTheCatVisitorAndToolbarAndLeavingShowsThem) {
    RoomEditor* editor = editRoom({});
    EXPECT_FALSE(room->getCat()->isVisible());
    EXPECT_FALSE(room->getVisitor()->isVisible());
    EXPECT_FALSE(room->getUINode()->isVisible());
    EXPECT_TRUE(editor->getToolPanel()->isVisible());
    // Asking for the mode that is already on must leave it on, so the call sets a state and does
    // not toggle it.
    editor->enableEditorMode(true); // no change
    EXPECT_TRUE(editor->isEditing());
    editor->enableEditorMode(false);
    EXPECT_TRUE(room->getCat()->isVisible());
    EXPECT_TRUE(room->getVisitor()->isVisible());
    EXPECT_TRUE(room->getUINode()->isVisible());
}

// The panel moves 63 units to the right, from x 577 to 640, and back again, with y unchanged. The
// 0.4 seconds let each slide finish before the position is read.
TEST_F(RoomEditorTest, TheToolPanelSlidesShutAndOpen) {
    RoomEditor* editor = editRoom({});
    tapOn(editor->getToggleButton());
    engine::testing::advanceSeconds(0.4f);
    EXPECT_EQ(editor->getToolPanel()->getPosition(), (Vec2{640, 93.5f}));
    tapOn(editor->getToggleButton());
    engine::testing::advanceSeconds(0.4f);
    EXPECT_EQ(editor->getToolPanel()->getPosition(), (Vec2{577, 93.5f}));
}

// enterSeen and leaveSeen are the stored values of begin5-2 and begin5-3, with 0 for a talk not
// yet shown. `entering` chooses the direction under test. `hint` is not read when `talk` is null,
// so those cases leave it empty.
struct TutorialCase {
    const char* name;
    int enterSeen;
    int leaveSeen;
    bool entering;
    const char* talk; // nullptr for none
    engine::Rect hint;
};

void PrintTo(const TutorialCase& c, std::ostream* os) {
    *os << c.name;
}

class RoomEditorTutorialTest : public RoomEditorTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(RoomEditorTutorialTest, EnteringAndLeavingShowTheirTalkThenAHint) {
    const TutorialCase& c = GetParam();
    set("begin5-2", c.enterSeen);
    set("begin5-3", c.leaveSeen);
    openRoom();
    RoomEditor* editor = room->getEditor();
    // Leaving can be tested only from inside editing mode. The entry talk is marked as seen for
    // the way in, so it does not open, and the case's own value is put back before the step under
    // test.
    if (!c.entering) {
        // In without a talk first.
        set("begin5-2", 1);
        editor->enableEditorMode(true);
        set("begin5-2", c.enterSeen);
    }
    editor->enableEditorMode(c.entering);
    Koboru::TalkScene* talk = talkOn(room);
    // Without a talk there is no dialog to finish and no hint to compare, so the case ends here.
    if (!c.talk) {
        EXPECT_EQ(talk, nullptr);
        return;
    }
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->getCurrentTalkId(), c.talk);
    EXPECT_EQ(talk->getLocalZOrder(), 11);
    // The hint follows the end of the talk, so the dialog is finished and a frame run before the
    // room is searched for it.
    talk->FinishDialog();
    engine::testing::advanceFrames(1);
    auto hints = childrenOf<MaskHint>(room);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0]->getHintRect(), c.hint);
    EXPECT_EQ(hints[0]->getLocalZOrder(), 11);
}

// LeaveBeforeTheEntryTalk has the same unseen leave talk as FirstLeave, but the entry talk is
// unseen too, and then leaving shows nothing. The leave talk therefore needs begin5-2 at 1 and
// begin5-3 at 0.
INSTANTIATE_TEST_SUITE_P(Steps, RoomEditorTutorialTest,
                         ::testing::Values(TutorialCase{"FirstEntry", 0, 0, true, "begin5-2", {590.5f, 212.5f, 40, 40}},
                                           TutorialCase{"LaterEntry", 1, 0, true, nullptr, {}},
                                           TutorialCase{"FirstLeave", 1, 0, false, "begin5-3", {536, 238, 100, 40}},
                                           TutorialCase{"LaterLeave", 1, 1, false, nullptr, {}},
                                           TutorialCase{"LeaveBeforeTheEntryTalk", 0, 0, false, nullptr, {}}),
                         [](const ::testing::TestParamInfo<TutorialCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
