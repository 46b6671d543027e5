/*
 * Takes the planet map from the rocket's approach through landing to its departure, and checks the
 * panels, the talks and the dialogs in between. The fixture's open stops at the start of the
 * approach, while land takes the map to the point where it accepts taps. From there a test moves
 * the clock or single frames by hand, because flights, slides and scene changes need time to take
 * effect. The record's counters decide which talk opens on arrival, so they are set before
 * landing. Two plain tests at the top cover the planet table and the placing of the hint list
 * without any map.
 */
#include "tests/screens/PlanetTestSupport.h"

#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"
#include "screens/BagView.h"
#include "screens/PlanetSetting.h"
#include "screens/Room.h"
#include "ui/Dialog.h"

#include <gmock/gmock.h>

namespace {

using Koboru::Planet;
using planet_test::PlanetTest;

namespace pm = planet_map;

TEST(PlanetSettingTest, TheTableHoldsTheThreePlanetsAndAnUnknownIdReadsEmpty) {
    EXPECT_EQ(Koboru::getPlanetTable().size(), 3u);
    const Koboru::PlanetSetting japan = Koboru::getPlanetSetting("japandesu");
    EXPECT_EQ(japan.planetPicture, "images/planet/japandesu-planet.png");
    EXPECT_EQ(japan.surfacePicture, "images/map/map02.png");
    EXPECT_EQ(japan.music, "sounds/japanstyle.mp3");
    // An unknown id gives a setting with empty strings instead of an error, so a caller has to be
    // ready for empty paths.
    const Koboru::PlanetSetting none = Koboru::getPlanetSetting("pluto");
    EXPECT_TRUE(none.planetPicture.empty() && none.surfacePicture.empty() && none.music.empty());
}

TEST(PlanetHintListTest, AListUpTo107HangsFromTheWindowsTopAndALongerOneScrolls) {
    struct Case {
        int height;
        engine::Vec2 position;
        bool scrollBar;
    };
    // Up to 107 the y is 119 minus the height, so 40 gives 79 and 107 gives 12. From 108 on it
    // stays at 11 and the scroll bar comes on. Both rules give 11 at 108, so the list does not
    // jump at the border.
    for (const Case& c : {Case{0, {10, 119}, false}, Case{40, {10, 79}, false}, Case{107, {10, 12}, false},
                          Case{108, {10, 11}, true}, Case{300, {10, 11}, true}}) {
        SCOPED_TRACE(c.height);
        const Planet::HintListLayout layout = Planet::GetHintListLayout(c.height);
        EXPECT_EQ(layout.position, c.position);
        EXPECT_EQ(layout.scrollBar, c.scrollBar);
    }
}

// Adds nothing to the fixture, so a test that must not meet a tutorial talk calls pastTutorial
// itself.
class PlanetArrivalTest : public PlanetTest {};

TEST_F(PlanetArrivalTest, TheRocketApproachesThenLandsBehindATouchBlockAndTheMapComesAlive) {
    // Uses open and not land, because the test looks at the stages that land would skip.
    open({{"meadow", ""}});
    engine::Node* picture = planet->getChildByTag(pm::kPlanetPictureTag);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPosition(), pm::kPlanetPicturePosition);
    EXPECT_EQ(picture->getLocalZOrder(), pm::kPlanetPictureZ);
    // The cans are filled and the panels are built at the touchdown on the surface, so neither is
    // there during the approach.
    EXPECT_EQ(planet->getCans(), 0);
    EXPECT_EQ(planet->getExplorationLabel(), nullptr);

    // The approach takes about three seconds, and this stops shortly after it, with the descent
    // just begun.
    engine::testing::advanceSeconds(3.1f);
    // Landed on the surface: the panels are up and the rocket descends from above the screen.
    EXPECT_EQ(planet->getCans(), pm::kFullCans);
    ASSERT_NE(planet->getExplorationLabel(), nullptr);
    EXPECT_EQ(planet->getExplorationLabel()->getPosition(), pm::kExplorationPosition);
    ASSERT_NE(planet->getBagButton(), nullptr);
    ASSERT_NE(planet->getFoodButton(), nullptr);
    EXPECT_EQ(planet->getBagButton()->getPosition(), pm::kBagPosition);
    EXPECT_EQ(planet->getFoodButton()->getPosition(), pm::kFoodPosition);
    EXPECT_EQ(planet->getFoodButton()->getAnchorPoint(), pm::kTopRightAnchor);
    ASSERT_NE(planet->getRocketButton(), nullptr);
    EXPECT_GT(planet->getRocketButton()->getPositionY(), 300.0f);
    ASSERT_NE(planet->getTouchBlock(), nullptr);
    EXPECT_EQ(planet->getTouchBlock()->getLocalZOrder(), pm::kTouchBlockZ);
    EXPECT_NE(planet->getRocketExhaust(), nullptr);
    // The points are not made until the rocket is down, so code that runs during the descent must
    // expect no container.
    EXPECT_EQ(planet->getLevelPointContainer(), nullptr);
    EXPECT_FALSE(planet->isArrived());

    // Touches are blocked during the descent.
    tapOn(planet->getFoodButton());
    // The cans are full, so an unblocked tap on this button would open the talk main-3. No talk
    // means that the block caught the tap.
    EXPECT_EQ(talk(), nullptr);

    // Covers the rest of the descent. Afterwards the touch block and the exhaust are both gone and
    // the points exist.
    engine::testing::advanceSeconds(4.0f);
    EXPECT_TRUE(planet->isArrived());
    EXPECT_EQ(planet->getRocketButton()->getPosition(), pm::kRocketLanded);
    EXPECT_EQ(planet->getTouchBlock(), nullptr);
    EXPECT_EQ(planet->getRocketExhaust(), nullptr);
    EXPECT_NE(planet->getLevelPointContainer(), nullptr);
}

TEST_F(PlanetArrivalTest, ATripWithoutAPlayableLevelStillLandsAndCanLeave) {
    pastTutorial();
    // None of these three keys yields a point. The landing must finish all the same, or the player
    // could not leave.
    land({{"nomap", ""}, {"odd", ""}, {"ghost", ""}});
    EXPECT_TRUE(planet->getLevelPoints().empty());
    tapOn(planet->getRocketButton());
    Dialog* leave = popup<Dialog>();
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(leave->getInfoLabel()->getString(), "Leave?");
    tapOn(leave->getYesButton());
    // A frame passes so that the answer takes effect before the departure is checked.
    engine::testing::advanceFrames(1);
    // The rocket leaves behind a touch block and the exhaust comes back.
    EXPECT_NE(planet->getTouchBlock(), nullptr);
    EXPECT_NE(planet->getRocketExhaust(), nullptr);
    EXPECT_FALSE(planet->hasDeparted());
    // The ascent takes about four seconds, and hasDeparted turns true at its end, not when the
    // button is pressed.
    engine::testing::advanceSeconds(4.05f);
    EXPECT_EQ(planet->getRocketButton()->getPosition(), pm::kRocketAbove);
    EXPECT_TRUE(planet->hasDeparted());
    EXPECT_EQ(planet->getTouchBlock(), nullptr);
    // The change to the home scene happens on a later frame than the end of the flight.
    engine::testing::advanceFrames(1);
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_NE(dynamic_cast<Koboru::Room*>(running->getChildren().front()), nullptr) << "the home room";
}

TEST_F(PlanetArrivalTest, TheQuestBoardOpensAndClosesByItsXAlone) {
    pastTutorial();
    land({});
    engine::Sprite* board = planet->getQuestBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getPosition(), pm::kBoardClosed);
    // Anchored at its right edge, the board lies wholly to the left of its parent's origin when
    // its x is 0.
    EXPECT_EQ(board->getAnchorPoint(), (engine::Vec2{1, 0}));
    EXPECT_EQ(board->getLocalZOrder(), pm::kPanelZ);
    engine::ui::Button* tab = planet->getQuestBoardTab();
    // The tab shows what a tap will do next, so a closed board has the picture for opening.
    EXPECT_TRUE(shows(tab, pm::kBoardOpenFrame));

    tapOn(tab);
    // The slide is over within 0.35 s; checking sooner would catch the board on its way.
    engine::testing::advanceSeconds(0.35f);
    EXPECT_EQ(board->getPosition(), pm::kBoardOpen);
    EXPECT_TRUE(shows(tab, pm::kBoardCloseFrame));
    // The pressed picture is changed along with the normal one, or the tab would show the old one
    // while held down.
    EXPECT_EQ(tab->getRendererClicked()->getSpriteFrame(), frame(pm::kBoardCloseFrame));

    tapOn(tab);
    engine::testing::advanceSeconds(0.35f);
    EXPECT_EQ(board->getPosition(), pm::kBoardClosed);
    EXPECT_TRUE(shows(tab, pm::kBoardOpenFrame));

    // Anything but exactly 0 counts as open, so the tab closes the board.
    board->setPositionX(0.5f);
    // Half a unit from the closed place is enough to count as open, so a tap in the middle of a
    // slide always has a clear result.
    tapOn(tab);
    engine::testing::advanceSeconds(0.35f);
    EXPECT_EQ(board->getPosition(), pm::kBoardClosed);
}

TEST_F(PlanetArrivalTest, HintsListTheFirstQuestOnTopAndTheLabelShowsExplorationToOneDecimal) {
    pastTutorial();
    QuestManager& quests = QuestManager::getInstance();
    quests.UpdateQuestStatus("c1-1", quest_status::kFinished);
    quests.UpdateQuestStatus("c2-1", quest_status::kFinished);
    // Finishing counts a quest; only c1-1 stays counted.
    record().SetSystemItemCount("quest-c2-1", 0);
    // Takes back the counts that would disturb the percentage. The quests keep their finished
    // status, so the hints still move on to the ones that follow.
    record().SetSystemItemCount("quest-mission-begin2-1", 0);
    // Makes sure that finishing really raised the counter on which the percentage below depends.
    ASSERT_EQ(record().GetSystemItemCount("quest-c1-1"), 1);
    land({});
    // One of the three tapir quests counted.
    EXPECT_EQ(planet->getExplorationLabel()->getString(), "Explored 33.3%");

    engine::ui::ScrollView* list = planet->getQuestScrollView();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getContentSize(), pm::kHintListSize);
    const std::vector<engine::Node*> labels = list->getChildren();
    ASSERT_EQ(labels.size(), 2u);
    // Built from the last hint (c2) upwards.
    auto* dog = static_cast<engine::Label*>(labels[0]);
    auto* sheep = static_cast<engine::Label*>(labels[1]);
    EXPECT_EQ(dog->getString(), "Dog\nWalk it");
    EXPECT_EQ(sheep->getString(), "Sheep\nFind the dog");
    EXPECT_EQ(dog->getPositionY(), 0.0f);
    // The height is cut to a whole number before the gap is added, and the next label's position
    // is compared with exactly that sum.
    const int dogTop = static_cast<int>(dog->getContentSize().height);
    EXPECT_EQ(sheep->getPositionY(), static_cast<float>(dogTop + pm::kHintGap));
    // The full height runs from 0 to the top of the uppermost label, with no gap after it. It is
    // fed to the same layout function that the plain test checks, so the numbers need not be
    // repeated here.
    const int height = static_cast<int>(sheep->getPositionY() + sheep->getContentSize().height);
    const Planet::HintListLayout layout = Planet::GetHintListLayout(height);
    EXPECT_EQ(list->getPosition(), layout.position);
    EXPECT_EQ(list->isScrollBarEnabled(), layout.scrollBar);
    EXPECT_EQ(sheep->getMaxLineWidth(), pm::kHintWidth);

    // Progress made in a level shows on return.
    record().SetSystemItemCount("quest-c2-1", 1);
    // The label is worked out again when the map's scene is entered. With two of the three quests
    // counted it shows 66.7%.
    engine::Director::getInstance().pushScene(engine::Scene::create());
    engine::testing::advanceFrames(1);
    engine::Director::getInstance().popScene();
    engine::testing::advanceFrames(1);
    EXPECT_EQ(planet->getExplorationLabel()->getString(), "Explored 66.7%");
}

TEST_F(PlanetArrivalTest, TheFoodCanButtonTalksWhenFullAndOffersTheVideoOtherwise) {
    pastTutorial();
    land({});
    // Landing has just filled the cans, so the button has nothing to offer and only talks.
    tapOn(planet->getFoodButton());
    ASSERT_NE(talk(), nullptr);
    EXPECT_EQ(talk()->getStoryKey(), "main-3");
    EXPECT_EQ(popup<Dialog>(), nullptr);
    talk()->Finish();
    engine::testing::advanceFrames(1);
    EXPECT_TRUE(video->getShowRequests().empty());

    struct Case {
        bool ready;
        const char* yesTitle;
    };
    for (const Case& c : {Case{true, "Watch!"}, Case{false, "Loading!"}}) {
        SCOPED_TRACE(c.ready);
        // Set before the tap, so the dialog opens with the matching title and button state.
        video->setAvailable(Koboru::ADHander::kRefillCans, c.ready);
        video->clearRequests();
        // The cans must be below full, or the button would talk instead of offering the video.
        planet->setCans(2);
        tapOn(planet->getFoodButton());
        Dialog* refill = popup<Dialog>();
        ASSERT_NE(refill, nullptr);
        EXPECT_EQ(refill->getInfoLabel()->getString(), "Refill?");
        EXPECT_EQ(refill->getYesButton()->getTitleText(), c.yesTitle);
        EXPECT_EQ(refill->getNoButton()->getTitleText(), "Cancel!");
        EXPECT_EQ(refill->getYesButton()->isEnabled(), c.ready);
        // In the second case this button is disabled, so the tap must not ask for the video.
        tapOn(refill->getYesButton());
        engine::testing::advanceFrames(1);
        if (c.ready) {
            EXPECT_THAT(video->getShowRequests(), ::testing::ElementsAre("refill_cans"));
            video->playToEnd("refill_cans");
            EXPECT_EQ(planet->getCans(), pm::kFullCans);
        } else {
            EXPECT_TRUE(video->getShowRequests().empty());
            // While no video is ready, one is asked to be loaded, so that a later try can succeed.
            EXPECT_THAT(video->getCacheRequests(), ::testing::Contains("refill_cans"));
            EXPECT_EQ(planet->getCans(), 2);
            // The tap on the disabled button left the dialog open, so it has to be cancelled
            // before the loop ends.
            tapOn(refill->getNoButton());
        }
        engine::testing::advanceFrames(1);
        EXPECT_EQ(popup<Dialog>(), nullptr);
    }
}

TEST_F(PlanetArrivalTest, AVideoRewardAfterItsMapIsGoneReachesNoOtherMap) {
    pastTutorial();
    land({});
    video->setAvailable(Koboru::ADHander::kRefillCans, true);
    // Called directly, because the cans are full after landing and the food button would open a
    // talk.
    planet->GetRefillCanDialog();
    planet->removeFromParent();
    // Gives up the fixture's hold on the first map as well, so the late reward has no map of its
    // own to go to.
    planet.reset();
    engine::testing::advanceFrames(2);

    land({});
    // Three is less than full, so a reward that reached this map by mistake would show as a
    // change.
    planet->setCans(3);
    video->playToEnd("refill_cans");
    EXPECT_EQ(planet->getCans(), 3);
}

TEST_F(PlanetArrivalTest, TheBagButtonOpensTheBagOverTheMap) {
    pastTutorial();
    land({});
    tapOn(planet->getBagButton());
    Koboru::BagView* bag = popup<Koboru::BagView>();
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->getLocalZOrder(), pm::kPopupZ);
}

// Each tutorial step on arrival: the counters already set, the talk it opens and what follows when it ends.
struct TutorialStep {
    const char* name;
    // Counters of the steps already done. They grow by one per step: each row holds the list of
    // the row before and that row's talk.
    std::vector<const char*> seen;
    const char* talkId;
};

// Joins the map fixture with a parameter, so one test body runs once for each tutorial step.
class PlanetTutorialTest : public PlanetTest, public ::testing::WithParamInterface<TutorialStep> {};

TEST_P(PlanetTutorialTest, ArrivalOpensTheStepsTalkAndWhatFollowsIt) {
    const TutorialStep& step = GetParam();
    // Has to happen before the landing, since the arrival picks its talk from these counters.
    for (const char* seen : step.seen) {
        record().SetSystemItemCount(seen, 1);
    }
    land({{"meadow", ""}});
    Koboru::TalkScene* shown = talk();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getCurrentTalkId(), step.talkId);
    EXPECT_EQ(shown->getLocalZOrder(), pm::kPopupZ);
    shown->Finish();
    engine::testing::advanceFrames(1);
    const std::string name = step.name;
    // The branches go by the step's name, which must match the table below. A step with an
    // unlisted name would be checked as board_quest.
    if (name == "first_point") {
        MaskHint* hint = popup<MaskHint>();
        ASSERT_NE(hint, nullptr);
        // The hole in the mask starts at 100, 60, the catalogue position of meadow's point.
        EXPECT_EQ(hint->getHintRect(), (engine::Rect{100, 60, 25, 30}));
    } else if (name == "leave") {
        // The rocket leaves without asking.
        EXPECT_EQ(popup<Dialog>(), nullptr);
        EXPECT_NE(planet->getTouchBlock(), nullptr);
        // Without a question the rocket goes straight up, and 4.1 s is enough for the whole
        // ascent.
        engine::testing::advanceSeconds(4.1f);
        EXPECT_TRUE(planet->hasDeparted());
    } else {
        MaskHint* hint = popup<MaskHint>();
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->getHintRect(), pm::kBoardTabHint);
        EXPECT_EQ(talk(), nullptr);
        // The talk begin9-1 waits for this hint to end, so the mask and the talk are never on show
        // together in this step.
        hint->Finish();
        engine::testing::advanceFrames(1);
        ASSERT_NE(talk(), nullptr);
        EXPECT_EQ(talk()->getStoryKey(), "begin9-1");
    }
}

// The lambda puts the step's name into the test's name, so names must be unique and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Steps, PlanetTutorialTest,
    ::testing::Values(TutorialStep{"first_point", {"begin1-1"}, "begin2-1"},
                      TutorialStep{"leave", {"begin1-1", "begin2-1"}, "begin4-1"},
                      TutorialStep{"board_quest", {"begin1-1", "begin2-1", "begin4-1"}, "mission-begin2-1"}),
    [](const ::testing::TestParamInfo<TutorialStep>& info) { return info.param.name; });

TEST_F(PlanetArrivalTest, APlayerPastTheTutorialArrivesToNoTalk) {
    // The same trip as in the tutorial test, but with the steps counted as done, so the arrival
    // must open neither a talk nor a mask.
    pastTutorial();
    land({{"meadow", ""}});
    EXPECT_EQ(talk(), nullptr);
    EXPECT_EQ(popup<MaskHint>(), nullptr);
}

} // namespace
