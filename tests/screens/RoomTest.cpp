/*
 * Covers the room as a whole: its layout, what the cat does by itself, the toolbar, what each icon
 * opens, the tutorial's prompts, the daily check-in and the music. Tests set counters, items and
 * the record first and open the room afterwards, because the room decides on talks and prompts
 * while it opens. Tests of the cat steer the shared random generator so that its choices are
 * known. Positions recur across tests: the icon corners measured in the grid test are the same
 * ones that the tutorial's hints must frame.
 */
#include "screens/Room.h"
#include "screens/StarMap.h"

#include "RoomTestSupport.h"

#include "engine/skeleton/SkeletonNode.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"
#include "screens/BagView.h"
#include "screens/CollectionView.h"
#include "screens/DailyQuest.h"
#include "screens/DressRoom.h"
#include "screens/InterstellarDressRoom.h"
#include "ui/BagViewDialog.h"
#include "ui/Dialog.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using Koboru::Room;
using ::testing::ElementsAre;

// Margins around a timed change are counted in these frames, so that rounding of frame times can't
// tip a check.
constexpr float kFrame = 1.0f / 60.0f;

class RoomTest : public room_test::RoomTest {
protected:
    engine::SkeletonNode* cat() const { return room->getCat(); }
    // Opens the room with the shared generator steered so the chooser's first draws are those `accept` takes;
    // `before` runs before the frame in which the cat picks its first action.
    void openWithDraws(const std::function<bool(engine::Random&)>& accept, const std::function<void()>& before = {}) {
        // The second argument holds back the frame in which the first action is drawn, which
        // leaves time to prepare the room and the generator.
        openRoom(0, false);
        if (before) {
            before();
        }
        // Steering comes last, directly before the frame. Random numbers drawn in between, for
        // example by `before`, would shift the sequence that `accept` approved.
        steerGenerator(accept);
        engine::testing::advanceFrames(1);
    }
};

TEST_F(RoomTest, CreatingTheRoomBuildsItsLayersCatAndToolbar) {
    openRoom();
    EXPECT_EQ(room->getParent(), scene);
    // The z orders put the cat at 2, the visitor in front of it at 3 and the UI on top at 4.
    // Screens, talks and hints opened later also use 4 and cover the UI by being added after it.
    EXPECT_EQ(room->getUINode()->getLocalZOrder(), 4);
    EXPECT_EQ(room->getVisitor()->getLocalZOrder(), 3);
    EXPECT_EQ(room->getVisitor()->getPosition(), (Vec2{430, 10}));
    EXPECT_EQ(room->getVisitor()->getAnchorPoint(), Vec2::ZERO);
    EXPECT_EQ(cat()->getLocalZOrder(), 2);
    EXPECT_EQ(cat()->getPosition(), (Vec2{130, 60}));
    EXPECT_FLOAT_EQ(cat()->getScaleY(), 0.146f);

    engine::Node* toolbar = room->getToolbar();
    EXPECT_EQ(toolbar->getParent(), room->getUINode());
    EXPECT_EQ(toolbar->getPosition(), (Vec2{528, 76}));
    EXPECT_EQ(room->getToggleButton()->getPosition(), (Vec2{-20, 105}));
    EXPECT_EQ(room->getToggleButton()->getAnchorPoint(), (Vec2{0, 0.5f}));
    EXPECT_EQ(room->getRocketButton()->getPosition(), (Vec2{8, 162}));
    EXPECT_EQ(room->getIconList()->getPosition(), (Vec2{8, 7}));
    EXPECT_EQ(room->getIconList()->getContentSize(), (engine::Size{115, 150}));
    EXPECT_EQ(room->getHideButton()->getPosition(), (Vec2{640, 0}));
    EXPECT_EQ(room->getHideButton()->getAnchorPoint(), (Vec2{1, 0}));
}

TEST_F(RoomTest, TheCatStartsWalkingFastAndIsDressed) {
    record().playerSkinHat = 0;
    Room* r = Room::create(); // before its first frame
    // The room is in no scene here, so this reference is what keeps it alive during the checks.
    engine::RefPtr<Room> hold(r);
    EXPECT_EQ(r->getCat()->getCurrentAnimationName(), "walk");
    EXPECT_TRUE(r->getCat()->isLooping());
    EXPECT_FLOAT_EQ(r->getCat()->getTimeScale(), 1.5f);
    // The opening walk is only a pose: the room becomes busy once the first frame has picked an
    // action.
    EXPECT_FALSE(r->isBusy());
}

TEST_F(RoomTest, TheSevenIconsFillTwoColumnsOfAScrollingGrid) {
    openRoom();
    const auto& icons = room->getIcons();
    ASSERT_EQ(icons.size(), 7u);
    engine::ui::ScrollView* list = room->getIconList();
    // Seven icons in two columns need four rows. With rows 45 apart and icons 40 high the content
    // is 3 * 45 + 40 = 175 high, more than the 150 of the list, so it scrolls.
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 175);
    EXPECT_TRUE(list->isScrollBarEnabled());
    std::vector<Vec2> corners;
    for (engine::ui::Button* icon : icons) {
        EXPECT_EQ(icon->getAnchorPoint(), Vec2::ZERO);
        corners.push_back(icon->convertToWorldSpace(Vec2::ZERO));
    }
    // The list spans y 83 to 233 on screen (76 + 7, then 150 more). The top row starts at 193 and
    // ends exactly at 233, while the seventh icon starts at 58 and so hangs below the list's edge.
    EXPECT_THAT(corners, ElementsAre(Vec2{542, 193}, Vec2{590, 193}, Vec2{542, 148}, Vec2{590, 148}, Vec2{542, 103},
                                     Vec2{590, 103}, Vec2{542, 58}));
}

TEST_F(RoomTest, TheCameraIconIsReachedByScrolling) {
    openRoom();
    // The seventh icon spans y 58 to 98, so 70 lies within it but below the list's bottom at 83.
    // The tap must find nothing there, as the list clips touches as well as drawing.
    tap(562, 70); // the camera's middle, below the list's bottom edge
    engine::testing::advanceFrames(1);
    EXPECT_EQ(room->getChildByTag(Koboru::room_photo::kShrinkingPhotoTag), nullptr);
    room->getIconList()->jumpToBottom();
    tapOn(room->getIcons().back());
    engine::testing::advanceFrames(1); // the photo is shown once its file is written
    EXPECT_NE(room->getChildByTag(Koboru::room_photo::kShrinkingPhotoTag), nullptr);
}

// One row of the table of idle actions: the last digit of the draw, and the animation, looping and
// duration it must lead to.
struct IdleCase {
    int draw;
    const char* animation;
    bool loop;
    float seconds;
};

void PrintTo(const IdleCase& c, std::ostream* os) {
    *os << "draw " << c.draw << " " << c.animation;
}

class RoomIdleTest : public RoomTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(RoomIdleTest, EachDrawPlaysItsActionForItsTime) {
    const IdleCase& c = GetParam();
    // The draw after this action picks something else, so the end of this one shows.
    const int next = c.draw == 4 ? 1 : 4;
    // The first draw is used in the opening frame. The second is left in the generator until the
    // action ends.
    openWithDraws([&](engine::Random& r) { return r.next() % 10 == c.draw && r.next() % 10 == next; });
    EXPECT_EQ(cat()->getCurrentAnimationName(), c.animation);
    EXPECT_EQ(cat()->isLooping(), c.loop);
    EXPECT_FLOAT_EQ(cat()->getTimeScale(), 1.0f);
    EXPECT_TRUE(room->isBusy());
    EXPECT_EQ(cat()->getPosition(), (Vec2{130, 60}));
    // Looks four frames before the end and, eight frames later, four frames after it. For an
    // action of 2 s these are frames 116 and 124 around frame 120.
    engine::testing::advanceSeconds(c.seconds - 4 * kFrame);
    EXPECT_EQ(cat()->getCurrentAnimationName(), c.animation);
    engine::testing::advanceSeconds(8 * kFrame);
    EXPECT_EQ(cat()->getCurrentAnimationName(), next == 4 ? "sleep" : "wash face");
}

// Draws 1 to 6 are the actions on the spot, with 5 and 6 sharing one; the remaining digits 0, 7, 8
// and 9 start walks and are tested by RoomWalkTest.
INSTANTIATE_TEST_SUITE_P(Table, RoomIdleTest,
                         ::testing::Values(IdleCase{1, "wash face", false, 2}, IdleCase{2, "licked hand", false, 2},
                                           IdleCase{3, "eat cookie", false, 2}, IdleCase{4, "sleep", true, 5},
                                           IdleCase{5, "idel", true, 8.0f / 3}, IdleCase{6, "idel", true, 8.0f / 3}));

struct WalkCase {
    int draw;
    // Chosen by the test and not tied to the draw: each walking digit is simply paired with one
    // direction.
    bool leftward; // a target left of the cat's start
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << "draw " << c.draw;
}

class RoomWalkTest : public RoomTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(RoomWalkTest, AWalkGoesToItsDrawnTargetFacingItAt100UnitsASecond) {
    const WalkCase& c = GetParam();
    Vec2 target;
    openWithDraws(
        [&](engine::Random& r) {
            // The lambda must draw in the order the room does: action, x, y, next action. It may
            // run many times, and `target` keeps the values of the last run, which is the accepted
            // one.
            if (r.next() % 10 != c.draw) {
                return false;
            }
            // The remainders give x from 164 to 593 and y from 23 to 82.
            target = {static_cast<float>(r.next() % 430 + 164), static_cast<float>(r.next() % 60 + 23)};
            // The side is tested first, so a target on the wrong side is refused without taking
            // the fourth draw. That draw has to be 4, which makes sleep the sign that the walk is
            // over.
            return (target.x < 400) == c.leftward && r.next() % 10 == 4;
        },
        [this] { cat()->setPosition(400, 60); }); // right of some targets
    // The cat normally starts at x 130, left of every target, and would only walk to the right.
    // From 400 both directions can occur.
    EXPECT_GE(target.x, 164);
    EXPECT_LE(target.x, 593);
    EXPECT_EQ(cat()->getCurrentAnimationName(), "walk");
    EXPECT_TRUE(cat()->isLooping());
    // Walking left mirrors the cat through a negative x scale of the same size.
    EXPECT_FLOAT_EQ(cat()->getScaleX(), c.leftward ? -0.146f : 0.146f);
    const float seconds = Vec2(400, 60).distance(target) / 100;
    // The animation's speed follows the length of the walk up to a cap of 2. A target 100 units
    // away takes 1 s at speed 1, and one at (164, 60) takes 2.36 s but plays at 2.
    EXPECT_FLOAT_EQ(cat()->getTimeScale(), std::min(seconds, 2.0f));
    engine::testing::advanceSeconds(seconds / 2);
    EXPECT_TRUE(room->isBusy());
    // Halfway through, half the distance must remain. The cat covers about 1.7 units a frame, so a
    // tolerance of 3 allows for less than two frames.
    EXPECT_NEAR(cat()->getPosition().distance(target), seconds / 2 * 100, 3);
    engine::testing::advanceSeconds(seconds / 2 + 4 * kFrame);
    EXPECT_EQ(cat()->getPosition(), target);
    EXPECT_EQ(cat()->getCurrentAnimationName(), "sleep");
}

INSTANTIATE_TEST_SUITE_P(Draws, RoomWalkTest,
                         ::testing::Values(WalkCase{0, false}, WalkCase{7, true}, WalkCase{8, false},
                                           WalkCase{9, true}));

TEST_F(RoomTest, FeedingFromTheBagStopsAWalkWhereTheCatStandsForTwoSeconds) {
    own(70, 2);
    openWithDraws([](engine::Random& r) {
        const bool walk = r.next() % 10 == 0;
        const float x = static_cast<float>(r.next() % 430 + 164);
        r.next();
        // A target beyond x 400 is more than 270 units from the start at 130, so the walk lasts
        // over 2.7 s and is still going on when the cat is fed. The last draw again makes sleep
        // the next action.
        return walk && x > 400 && r.next() % 10 == 4;
    });
    engine::testing::advanceSeconds(0.5f);
    ASSERT_EQ(cat()->getCurrentAnimationName(), "walk");

    tapOn(room->getIcons()[1]);
    auto bags = childrenOf<Koboru::BagView>(room);
    ASSERT_EQ(bags.size(), 1u);
    EXPECT_EQ(bags[0]->getLocalZOrder(), 4);
    EXPECT_EQ(bags[0]->getItemEditor(), room->getEditor());
    tapOn(bags[0]->getScrollView()->getChildByTag(70));
    ASSERT_NE(bags[0]->getItemDialog(), nullptr);
    // Taken just before the tap that feeds. The limit of 5 below equals three frames of walking,
    // enough for the tap itself but not for a cat that walks on.
    const Vec2 stoppedNear = cat()->getPosition();
    tapOn(bags[0]->getItemDialog()->getYesButton());
    const Vec2 stopped = cat()->getPosition();
    EXPECT_LT(stopped.distance(stoppedNear), 5);

    // One of the two owned items is used up.
    EXPECT_EQ(record().bag[70].count, 1);
    EXPECT_EQ(cat()->getCurrentAnimationName(), "eat cookie");
    EXPECT_FALSE(cat()->isLooping());
    EXPECT_TRUE(room->isBusy());
    engine::testing::advanceSeconds(2.0f - 4 * kFrame);
    EXPECT_EQ(cat()->getPosition(), stopped);
    EXPECT_EQ(cat()->getCurrentAnimationName(), "eat cookie");
    engine::testing::advanceSeconds(8 * kFrame);
    EXPECT_EQ(cat()->getCurrentAnimationName(), "sleep");
    // The interrupted walk is not resumed: the next action starts where the cat was fed.
    EXPECT_EQ(cat()->getPosition(), stopped);
}

TEST_F(RoomTest, TheToggleSlidesTheToolbarAndAPressMidSlideTurnsItBack) {
    openRoom();
    engine::Node* toolbar = room->getToolbar();
    tapOn(room->getToggleButton());
    engine::testing::advanceSeconds(0.15f);
    // The slide runs from x 528 to 640. This position lies between them, which shows that the next
    // tap arrives while the toolbar is still moving.
    const float midway = toolbar->getPositionX();
    EXPECT_GT(midway, 528);
    EXPECT_LT(midway, 640);
    tapOn(room->getToggleButton());
    engine::testing::advanceSeconds(0.1f);
    // Moving left again soon after the second tap shows that the slide was reversed at once and
    // not queued behind the first.
    EXPECT_LT(toolbar->getPositionX(), midway);
    engine::testing::advanceSeconds(0.25f);
    EXPECT_EQ(toolbar->getPosition(), (Vec2{528, 76}));

    tapOn(room->getToggleButton());
    engine::testing::advanceSeconds(0.35f);
    EXPECT_EQ(toolbar->getPosition(), (Vec2{640, 76}));
    // Only the toggle shows, at the right edge.
    EXPECT_EQ(room->getToggleButton()->convertToWorldSpace(Vec2::ZERO).x, 620);
    tapOn(room->getToggleButton());
    engine::testing::advanceSeconds(0.35f);
    EXPECT_EQ(toolbar->getPosition(), (Vec2{528, 76}));
}

TEST_F(RoomTest, TheHideButtonHidesTheToolbarUntilTheNextTouchWhichGoesNowhereElse) {
    own(70, 1);
    openRoom();
    tapOn(room->getHideButton());
    EXPECT_FALSE(room->getUINode()->isVisible());
    // The reference keeps the sprite alive after the room removes it, so its missing parent can
    // still be checked below.
    const engine::RefPtr<engine::Sprite> catcher(room->getHideCatcher());
    ASSERT_NE(catcher, nullptr);
    EXPECT_EQ(catcher->getParent(), room);
    EXPECT_EQ(catcher->getLocalZOrder(), 4);
    // Invisible through opacity and not through visibility, and as large as the whole screen, so
    // that a touch at any point lands on it.
    EXPECT_EQ(catcher->getOpacity(), 0);
    EXPECT_EQ(catcher->getContentSize(), (engine::Size{640, 360}));
    EXPECT_EQ(catcher->getPosition(), (Vec2{320, 180}));

    tapOn(room->getIcons()[1]); // where the bag icon is
    EXPECT_TRUE(room->getUINode()->isVisible());
    EXPECT_EQ(room->getHideCatcher(), nullptr);
    EXPECT_EQ(catcher->getParent(), nullptr);
    // The first tap only brings the UI back although it falls on the bag icon. The same tap
    // repeated opens the bag, so the icon itself was working.
    EXPECT_TRUE(childrenOf<Koboru::BagView>(room).empty());
    tapOn(room->getIcons()[1]);
    EXPECT_EQ(childrenOf<Koboru::BagView>(room).size(), 1u);
}

// What an icon does, by the tutorial's state.
struct IconCase {
    const char* name;
    int icon; // index in the list; -1 for the rocket
    std::vector<std::pair<const char*, int>> counters;
    int battery;
    // Network time for the visit; 0 stands for having none.
    int time;
    const char* talk;   // the talk it opens, or nullptr
    const char* logged; // the missing screen it names, or nullptr
};

void PrintTo(const IconCase& c, std::ostream* os) {
    *os << c.name;
}

class RoomIconTest : public RoomTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(RoomIconTest, TheIconOpensWhatItsConditionSays) {
    const IconCase& c = GetParam();
    for (const auto& [name, value] : c.counters) {
        set(name, value);
    }
    record().battery = c.battery;
    // With the check-in already collected, the daily quests icon has no reason to jump to it.
    record().dailyBonusIsGet = true;
    openRoom(c.time);
    // Forgets what was logged while opening, so that only the tap is judged.
    log.clear();
    tapOn(c.icon < 0 ? room->getRocketButton() : room->getIcons()[c.icon]);

    Koboru::TalkScene* talk = talkOn(room);
    if (c.talk) {
        ASSERT_NE(talk, nullptr);
        EXPECT_EQ(talk->getCurrentTalkId(), c.talk);
        EXPECT_EQ(talk->getLocalZOrder(), 4);
    } else {
        EXPECT_EQ(talk, nullptr);
    }
    if (c.logged) {
        EXPECT_TRUE(logged(std::string("the ") + c.logged + " is not in this build")) << c.logged;
    } else {
        EXPECT_FALSE(logged("is not in this build"));
    }
    EXPECT_TRUE(childrenOf<Dialog>(room).empty());
}

// Each locked row leaves its counter unset and expects a talk, and each open row sets it and
// expects none. DailyQuestNoTime is unlocked yet still talks, because that screen also needs
// network time.
INSTANTIATE_TEST_SUITE_P(
    Conditions, RoomIconTest,
    ::testing::Values(IconCase{"DressRoom", 2, {}, 0, 0, nullptr, nullptr},
                      IconCase{"DailyQuestNoTime", 3, {{"begin9-4", 1}}, 0, 0, "default-4", nullptr},
                      IconCase{"DailyQuestLocked", 3, {}, 0, 1000, "begin9-5", nullptr},
                      IconCase{"DailyQuestOpen", 3, {{"begin9-4", 1}}, 0, 1000, nullptr, nullptr},
                      IconCase{"MallLocked", 4, {}, 0, 0, "begin8-2", nullptr},
                      IconCase{"MallOpen", 4, {{"begin9-2", 1}}, 0, 0, nullptr, nullptr},
                      IconCase{"CollectionLocked", 5, {}, 0, 0, "begin8-1", nullptr},
                      IconCase{"CollectionOpen", 5, {{"mission-begin3-1", 1}}, 0, 0, nullptr, nullptr}),
    [](const ::testing::TestParamInfo<IconCase>& info) { return std::string(info.param.name); });

TEST_F(RoomTest, TheClothesIconsOpenTheDressingRoomAndOnceUnlockedTheMall) {
    set("begin9-2", 1);
    openRoom();
    tapOn(room->getIcons()[2]);
    auto rooms = childrenOf<Koboru::DressRoom>(room);
    ASSERT_EQ(rooms.size(), 1u);
    // The mall is a kind of DressRoom, so the search finds both, and the cast tells which of the
    // two was opened.
    EXPECT_EQ(dynamic_cast<Koboru::InterstellarDressRoom*>(rooms.front()), nullptr);
    EXPECT_EQ(rooms.front()->getLocalZOrder(), 4);
    // Removed so that the next search finds the mall alone.
    rooms.front()->removeFromParent();
    tapOn(room->getIcons()[4]);
    rooms = childrenOf<Koboru::DressRoom>(room);
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_NE(dynamic_cast<Koboru::InterstellarDressRoom*>(rooms.front()), nullptr);
}

TEST_F(RoomTest, TheDailyQuestsIconOpensTheScreenWithTimeOnceUnlocked) {
    set("begin9-4", 1);
    record().dailyBonusIsGet = true;
    openRoom(1000);
    tapOn(room->getIcons()[3]);
    const auto screens = childrenOf<Koboru::DailyQuest>(room);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens.front()->getLocalZOrder(), 4);
}

TEST_F(RoomTest, TheCollectionIconOpensTheBookOnceItsQuestIsDone) {
    set("mission-begin3-1", 1);
    openRoom();
    tapOn(room->getIcons()[5]);
    const auto books = childrenOf<Koboru::CollectionView>(room);
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books.front()->getLocalZOrder(), 4);
}

TEST_F(RoomTest, TheRocketWithEnergyOpensTheStarMapOverTheRoom) {
    // One cell is enough to open the map.
    record().battery = 1;
    openRoom();
    tapOn(room->getRocketButton());
    const auto maps = childrenOf<Koboru::StarMap>(room);
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps.front()->getLocalZOrder(), 4);
    EXPECT_TRUE(childrenOf<Dialog>(room).empty());
}

TEST_F(RoomTest, TheRocketWithoutEnergySaysSoInADialog) {
    record().battery = 0;
    openRoom();
    tapOn(room->getRocketButton());
    auto dialogs = childrenOf<Dialog>(room);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->getInfoLabel()->getString(), "No energy!");
    EXPECT_EQ(dialogs[0]->getLocalZOrder(), 4);
    EXPECT_FALSE(logged("star map"));
}

TEST_F(RoomTest, TheFurnishIconEntersEditingMode) {
    set("begin5-2", 1);
    openRoom();
    // The first icon puts the room's own editor into editing mode and hides the UI, where the
    // other icons add a screen or a talk.
    tapOn(room->getIcons()[0]);
    EXPECT_TRUE(room->getEditor()->isEditing());
    EXPECT_FALSE(room->getUINode()->isVisible());
}

TEST_F(RoomTest, TheDailyQuestsIconJumpsToTheCheckInWhenItIsDue) {
    set("begin9-4", 1);
    record().dailyBonusIsGet = false;
    openRoom(1000);
    log.clear();
    // The tap comes before the room's time hook has run, so the single screen found is the one the
    // icon opened.
    tapOn(room->getIcons()[3]);
    const auto screens = childrenOf<Koboru::DailyQuest>(room);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_TRUE(screens.front()->getContent(1)->isVisible()) << "the check-in tab";
}

struct PromptCase {
    const char* name;
    std::vector<std::pair<const char*, int>> counters;
    bool clothes;
    int time;
    // The talk expected on opening, or nullptr when the step is not due; `hint` is then unused.
    const char* talk;
    engine::Rect hint;
};

void PrintTo(const PromptCase& c, std::ostream* os) {
    *os << c.name;
}

class RoomPromptTest : public RoomTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(RoomPromptTest, TheTutorialTalksAndThenPointsAtTheIcon) {
    const PromptCase& c = GetParam();
    for (const auto& [name, value] : c.counters) {
        set(name, value);
    }
    if (c.clothes) {
        own(60, 1);
    }
    // Owned in every row, so possessions as such can't trigger the dressing step; it takes the
    // item 60 given above.
    own(70, 1);
    openRoom(c.time);
    Koboru::TalkScene* talk = talkOn(room);
    if (!c.talk) {
        // A row without a talk ends here, since a hint follows only after one.
        EXPECT_EQ(talk, nullptr);
        return;
    }
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->getCurrentTalkId(), c.talk);
    EXPECT_EQ(talk->getLocalZOrder(), 4);
    // The hint must wait until the talk is over, or the two would cover the screen together.
    EXPECT_TRUE(childrenOf<MaskHint>(room).empty());
    talk->FinishDialog();
    engine::testing::advanceFrames(1);
    auto hints = childrenOf<MaskHint>(room);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0]->getHintRect(), c.hint);
    EXPECT_EQ(hints[0]->getLocalZOrder(), 4);
}

// The steps have an order: furnishing beats dressing, which shows in FurnishBeforeDress, and the
// daily quests are offered when dressing is seen or there are no clothes. Each step disappears
// once its own counter is set, and the last one also needs network time. The hint rectangles are
// the corners of icons 0, 2 and 3, each 40 x 40.
INSTANTIATE_TEST_SUITE_P(
    Steps, RoomPromptTest,
    ::testing::Values(
        PromptCase{"Furnish", {{"begin4-1", 1}}, false, 0, "begin5-1", {542, 193, 40, 40}},
        PromptCase{"FurnishSeen", {{"begin4-1", 1}, {"begin5-1", 1}}, false, 0, nullptr, {}},
        PromptCase{"NotYet", {}, true, 1000, nullptr, {}},
        PromptCase{"Dress", {{"mission-begin3-1", 1}}, true, 0, "begin9-2", {542, 148, 40, 40}},
        // Furnishing comes first.
        PromptCase{
            "FurnishBeforeDress", {{"begin4-1", 1}, {"mission-begin3-1", 1}}, true, 0, "begin5-1", {542, 193, 40, 40}},
        PromptCase{"NoClothesNoTime", {{"mission-begin3-1", 1}}, false, 0, nullptr, {}},
        PromptCase{"DailyQuest", {{"mission-begin3-1", 1}}, false, 1000, "begin9-4", {590, 148, 40, 40}},
        PromptCase{"DressedDailyQuest",
                   {{"mission-begin3-1", 1}, {"begin9-2", 1}},
                   true,
                   1000,
                   "begin9-4",
                   {590, 148, 40, 40}},
        PromptCase{"AllSeen", {{"mission-begin3-1", 1}, {"begin9-2", 1}, {"begin9-4", 1}}, true, 1000, nullptr, {}}),
    [](const ::testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

TEST_F(RoomTest, AVisitingQuestGiverShowsAndTheirTalkEndsPointingAtTheCollection) {
    set("quest-mission-begin2-1", 1);
    openRoom();
    EXPECT_EQ(room->getVisitor()->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance().getSpriteFrameByName("visitor.png"));
    Koboru::TalkScene* talk = talkOn(room);
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->getCurrentTalkId(), "mission-begin3-1");
    EXPECT_EQ(talk->getLocalZOrder(), 4);
    // Opening the room is enough to move the quest on; the status is already 2 while the talk is
    // still showing.
    EXPECT_EQ(record().GetQuestStatus("mission-begin3-1"), 2); // accepted
    talk->FinishDialog();
    engine::testing::advanceFrames(1);
    auto hints = childrenOf<MaskHint>(room);
    ASSERT_EQ(hints.size(), 1u);
    // The corner of icon 5, the collection, which this very quest unlocks.
    EXPECT_EQ(hints[0]->getHintRect(), (engine::Rect{590, 103, 40, 40}));
}

TEST_F(RoomTest, WithNoVisitorTheVisitorSpriteStaysEmpty) {
    openRoom();
    EXPECT_EQ(room->getVisitor()->getContentSize(), engine::Size::ZERO);
    EXPECT_EQ(talkOn(room), nullptr);
}

struct DailyCase {
    const char* name;
    int time;
    int unlocked;
    bool collected;
    bool opens;
};

void PrintTo(const DailyCase& c, std::ostream* os) {
    *os << c.name;
}

class RoomDailyTest : public RoomTest, public ::testing::WithParamInterface<DailyCase> {};

TEST_P(RoomDailyTest, TheTimeHookOpensTheDueCheckInOnceWithinASecond) {
    const DailyCase& c = GetParam();
    set("begin9-4", c.unlocked);
    record().dailyBonusIsGet = c.collected;
    openRoom(c.time);
    // Opening alone shows nothing yet; the check-in waits for the first run of the time hook.
    EXPECT_TRUE(childrenOf<Koboru::DailyQuest>(room).empty());
    engine::testing::advanceSeconds(1.05f);
    const auto screens = childrenOf<Koboru::DailyQuest>(room);
    ASSERT_EQ(screens.size(), c.opens ? 1u : 0u);
    if (c.opens) {
        EXPECT_TRUE(screens.front()->getContent(1)->isVisible()) << "the check-in tab";
        // Removed by hand, so that a second screen opened by a later run of the hook would be
        // noticed below.
        screens.front()->removeFromParent();
    }
    engine::testing::advanceSeconds(3.0f);
    EXPECT_TRUE(childrenOf<Koboru::DailyQuest>(room).empty()) << "once per visit";
}

// Only Due meets all three conditions, which are network time, the unlocking counter and an
// uncollected bonus; each other row breaks exactly one of them.
INSTANTIATE_TEST_SUITE_P(Days, RoomDailyTest,
                         ::testing::Values(DailyCase{"Due", 1000, 1, false, true},
                                           DailyCase{"AlreadyCollected", 1000, 1, true, false},
                                           DailyCase{"NotUnlocked", 1000, 0, false, false},
                                           DailyCase{"NoNetworkTime", 0, 1, false, false}),
                         [](const ::testing::TestParamInfo<DailyCase>& info) { return std::string(info.param.name); });

TEST_F(RoomTest, EnteringNamesTheScreenAndPlaysTheMusicAndLeavingStopsIt) {
    openRoom();
    ASSERT_FALSE(analytics->screens().empty());
    EXPECT_EQ(analytics->screens().back().name, "room");
    EXPECT_THAT(audio->getMusicPath(), ::testing::EndsWith("/sounds/koboru-space.mp3"));
    EXPECT_TRUE(audio->isMusicLooping());
    EXPECT_TRUE(audio->isMusicPlaying());
    EXPECT_FLOAT_EQ(audio->getMusicVolume(), 1.0f);

    engine::Director::getInstance().replaceScene(engine::Scene::create());
    // Replacing the scene takes effect in the frames that follow, so the music is checked after
    // them.
    engine::testing::advanceFrames(2);
    EXPECT_FALSE(audio->isMusicPlaying());
}

} // namespace
