/*
 * Lands a trip of level and NPC pairs on the planet map and checks which points appear, how they
 * look, when they show and what a tap on one leads to. Time is moved by hand, because points
 * appear with a delay and must be visible before they are tapped. Lock and quest pictures are
 * refreshed when the map's scene is entered, so some tests push an empty scene, change the record
 * or not, and pop back to the map. The fixture's opened list holds the level requests, and
 * levelSceneOpens decides whether such a request yields a scene.
 */
#include "tests/screens/PlanetTestSupport.h"

#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "ui/LevelViewDialog.h"
#include "ui/Shader.h"

#include <gmock/gmock.h>

namespace {

using Koboru::Planet;
using Koboru::PlanetLevelSetting;
using planet_test::PlanetTest;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace pm = planet_map;

class PlanetPointsTest : public PlanetTest {
protected:
    void SetUp() override {
        // The base fixture has to be set up first, since pastTutorial works on what it prepares.
        // Past the tutorial, no arrival talk covers the points when they are tapped.
        PlanetTest::SetUp();
        pastTutorial();
    }
    // The index counts the points made, not the entries of the trip: after landing meadow, nomap
    // and store, point(1) is store. An index out of range throws and so fails the test.
    engine::ui::Button* point(size_t i) const { return planet->getLevelPoints().at(i); }
};

TEST_F(PlanetPointsTest, OnePointPerPlayableLevelInTripOrderWithItsTypesPicture) {
    // Eight entries give five points: nomap, odd and ghost yield none. Meadow is listed twice and
    // gets two points at the same place, which differ only in their NPC and so in their picture.
    land({{"hill", ""},
          {"nomap", ""},
          {"store", ""},
          {"odd", ""},
          {"ghost", ""},
          {"tailor", ""},
          {"meadow", "farmer"},
          {"meadow", "nobody"}});
    ASSERT_NE(planet->getLevelPointContainer(), nullptr);
    EXPECT_EQ(planet->getLevelPointContainer()->getLocalZOrder(), pm::kPointsZ);
    const std::vector<engine::ui::Button*> points = planet->getLevelPoints();
    // An ASSERT, because the loop below uses the same index for the points and for the five
    // expected rows.
    ASSERT_EQ(points.size(), 5u);
    struct Expected {
        const char* level;
        const char* picture;
        engine::Vec2 position;
        bool locked;
    };
    // Hill is the one locked level here, as meadow has not been cleared in this record.
    const Expected expected[] = {{"hill", pm::kNormalFrame, {400, 200}, true},
                                 {"store", pm::kShopFrame, {200, 60}, false},
                                 {"tailor", pm::kCraftFrame, {300, 60}, false},
                                 {"meadow", pm::kMissionFrame, {100, 60}, false}, // farmer offers a quest
                                 {"meadow", pm::kNormalFrame, {100, 60}, false}};
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        engine::ui::Button* p = points[i];
        EXPECT_EQ(p->getParent(), planet->getLevelPointContainer());
        EXPECT_EQ(p->getLocalZOrder(), pm::kPointsZ);
        EXPECT_EQ(planet->getPointLevel(p)->levelKey, expected[i].level);
        EXPECT_TRUE(shows(p, expected[i].picture));
        // The disabled picture is checked on all five, although only a locked point shows it at
        // this moment.
        EXPECT_EQ(p->getRendererDisabled()->getSpriteFrame(), frame(pm::kGrayFrame));
        EXPECT_EQ(p->getAnchorPoint(), (engine::Vec2{0, 0}));
        // The point bobs 3 units up and down from its catalogue position.
        EXPECT_NEAR(p->getPosition().x, expected[i].position.x, 0.01f);
        // The height depends on where in its bobbing the point is, so the tolerance is the 3 units
        // of movement plus the 0.01 allowed for x.
        EXPECT_NEAR(p->getPosition().y, expected[i].position.y, 3.01f);
        // The tag stays 0 until the level is started from its dialog, which sets kStartedTag.
        EXPECT_EQ(p->getTag(), 0);
        EXPECT_EQ(p->isEnabled(), !expected[i].locked);
        engine::Node* lock = p->getChildByName(pm::kLockName);
        // Stops at a mismatch, so the checks inside the if run just for points that should have a
        // padlock.
        ASSERT_EQ(lock != nullptr, expected[i].locked);
        if (lock) {
            EXPECT_EQ(lock->getPosition(), pm::kLockPosition);
            EXPECT_EQ(lock->getLocalZOrder(), pm::kLockZ);
            EXPECT_EQ(static_cast<engine::Sprite*>(lock)->getSpriteFrame(), frame(lockFrame(0)));
        }
    }
}

TEST_F(PlanetPointsTest, PointsAppearHalfASecondAfterLandingThenOneByOneByTripIndex) {
    // "nomap" (index 1) makes no point but keeps its slot in the timing.
    land({{"meadow", ""}, {"nomap", ""}, {"store", ""}});
    // The entry with trip index i is due at 0.5 + 0.1 x i seconds. Meadow is due at 0.5 s and
    // store, index 2, at 0.7 s, and the clock stops 0.05 s before and after each of these moments.
    ASSERT_EQ(planet->getLevelPoints().size(), 2u);
    engine::testing::advanceSeconds(0.45f);
    EXPECT_FALSE(point(0)->isVisible());
    engine::testing::advanceSeconds(0.1f); // 0.55 s
    EXPECT_TRUE(point(0)->isVisible());
    engine::testing::advanceSeconds(0.1f); // 0.65 s: index 2 is due at 0.7 s
    EXPECT_FALSE(point(1)->isVisible());
    engine::testing::advanceSeconds(0.1f);
    EXPECT_TRUE(point(1)->isVisible());
}

TEST_F(PlanetPointsTest, ALockedPointIgnoresTapsAndUnlocksOnReturnWithItsPadlockAnimation) {
    land({{"meadow", ""}, {"hill", ""}});
    // Long enough for both points to be visible, so the tap below fails because of the lock and
    // not because of the delay.
    engine::testing::advanceSeconds(1.0f);
    engine::ui::Button* hill = point(1);
    tapOn(hill);
    EXPECT_EQ(popup<LevelViewDialog>(), nullptr);

    // A level is played and cleared: the map leaves the stage and comes back.
    engine::Director::getInstance().pushScene(engine::Scene::create());
    engine::testing::advanceFrames(1);
    // Clearing meadow is what unlocks hill. The record changes while the map is off the stage, so
    // the map can take notice only when it is entered again.
    record().SetSystemItemCount("level-meadow", 1);
    engine::Director::getInstance().popScene();
    engine::testing::advanceFrames(1);

    auto* lock = static_cast<engine::Sprite*>(hill->getChildByName(pm::kLockName));
    ASSERT_NE(lock, nullptr);
    // Holds the padlock alive after the map has removed it, so that its parent can still be read
    // at the end.
    engine::RefPtr<engine::Sprite> heldLock(lock);
    engine::testing::advanceSeconds(0.4f);
    // Nothing moves during the first half second after the return, so the point is still locked
    // and the padlock shows its first frame.
    EXPECT_FALSE(hill->isEnabled());
    EXPECT_EQ(lock->getSpriteFrame(), frame(lockFrame(0)));
    engine::testing::advanceSeconds(0.65f); // 1.05 s: 0.55 s into the animation
    // The animation changes its frame every 0.1 s, so 0.55 s into it the frame with index 5 is on
    // show.
    EXPECT_EQ(lock->getSpriteFrame(), frame(lockFrame(5)));
    EXPECT_LT(hill->getOpacity(), 255);    // fading out
    engine::testing::advanceSeconds(0.4f); // 1.45 s
    // The point stays disabled through the fade and the padlock animation. It becomes enabled 1.5
    // s after the return, which is 0.5 s of waiting plus 1 s of animation.
    EXPECT_FALSE(hill->isEnabled());
    engine::testing::advanceSeconds(0.1f); // 1.55 s
    EXPECT_TRUE(hill->isEnabled());
    engine::testing::advanceSeconds(0.1f);
    EXPECT_EQ(lock->getParent(), nullptr);
    engine::testing::advanceSeconds(1.0f);
    // The point has to fade back in fully, or an unlocked level would stay dim or unseen.
    EXPECT_EQ(hill->getOpacity(), 255);
    tapOn(hill);
    EXPECT_NE(popup<LevelViewDialog>(), nullptr);
}

TEST_F(PlanetPointsTest, QuestMarksFollowTheLevelsVisibilityListOrTheTripsNpc) {
    // prairie-1 shows prairie1 always and prairie2 only under a condition; the trip's own NPC is not asked.
    land({{"meadow", "dogger"}, {"prairie-1", "farmer"}});
    // Meadow has no visibility list, so the NPC passed in decides: dogger has nothing to offer yet
    // and farmer has. For prairie-1 the list decides and farmer is ignored.
    EXPECT_FALSE(planet->CheckLevelQuestStatus("meadow", "dogger"));
    EXPECT_TRUE(planet->CheckLevelQuestStatus("meadow", "farmer"));
    EXPECT_FALSE(planet->CheckLevelQuestStatus("prairie-1", "farmer"));
    EXPECT_TRUE(shows(point(0), pm::kNormalFrame));
    EXPECT_TRUE(shows(point(1), pm::kNormalFrame));

    record().SetSystemItemCount("dog-open", 1);
    record().SetSystemItemCount("prairiemission11-6", 1);
    // The query reads the record directly and answers at once, even with an NPC that offers
    // nothing, because prairie-1 goes by its own list.
    EXPECT_TRUE(planet->CheckLevelQuestStatus("prairie-1", "nobody"));
    // Only a refresh on entering changes the marks.
    EXPECT_TRUE(shows(point(0), pm::kNormalFrame));
    // Leaving and entering the scene is what makes the map choose the pictures again, and no new
    // landing is needed.
    engine::Director::getInstance().pushScene(engine::Scene::create());
    engine::testing::advanceFrames(1);
    engine::Director::getInstance().popScene();
    engine::testing::advanceFrames(1);
    EXPECT_TRUE(shows(point(0), pm::kMissionFrame));
    EXPECT_TRUE(shows(point(1), pm::kMissionFrame));
}

TEST_F(PlanetPointsTest, RewardPicturesAreBlackUntilObtainedFromThatLevel) {
    // The key joins the level and the item, so a berry won in meadow does not reveal the berry of
    // store.
    record().SetSystemItemCount("meadow-Item1001", 2);
    land({{"meadow", ""}});
    EXPECT_EQ(planet->getItemFrameNameAndIsBlack("meadow", "1001"), std::make_pair(std::string("berry.png"), false));
    EXPECT_EQ(planet->getItemFrameNameAndIsBlack("meadow", "1002"), std::make_pair(std::string("leaf.png"), true));
    EXPECT_EQ(planet->getItemFrameNameAndIsBlack("store", "1001"), std::make_pair(std::string("berry.png"), true));
    // With no item id the frame name is empty and the flag stays true.
    EXPECT_EQ(planet->getItemFrameNameAndIsBlack("meadow", ""), std::make_pair(std::string(), true));

    engine::testing::advanceSeconds(1.0f);
    tapOn(point(0));
    LevelViewDialog* dialog = popup<LevelViewDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), pm::kPopupZ);
    EXPECT_EQ(dialog->getInfoLabel()->getString(), "Meadow");
    EXPECT_EQ(dialog->getDescLabel()->getString(), "Rewards!");
    EXPECT_EQ(dialog->getPictureAt(0)->getSpriteFrame(), frame("berry.png"));
    EXPECT_EQ(dialog->getPictureAt(1)->getSpriteFrame(), frame("leaf.png"));
    // Leaf has never been obtained here, so its picture is drawn with the black shader, while
    // berry has no program state set on it.
    EXPECT_EQ(dialog->getPictureAt(0)->getGLProgramState(), nullptr);
    EXPECT_EQ(dialog->getPictureAt(1)->getGLProgramState(), Shader::getBlackProgramState());
}

TEST_F(PlanetPointsTest, GoSpendsACanAndPushesTheLevelAndAStartedPointOffersGoNextInstead) {
    land({{"meadow", "farmer"}});
    engine::testing::advanceSeconds(1.0f);
    // Kept for comparison, to tell whether the level's scene or the map is running later on.
    engine::Scene* map = engine::Director::getInstance().getRunningScene();
    tapOn(point(0));
    tapOn(popup<LevelViewDialog>()->getYesButton());
    engine::testing::advanceFrames(1);
    EXPECT_THAT(opened, ElementsAre(Pair("meadow", "farmer")));
    // Landing fills the cans and going to the level takes one, which leaves 5.
    EXPECT_EQ(planet->getCans(), 5);
    EXPECT_EQ(point(0)->getTag(), pm::kStartedTag);
    EXPECT_NE(engine::Director::getInstance().getRunningScene(), map);

    engine::Director::getInstance().popScene();
    engine::testing::advanceFrames(1);
    ASSERT_EQ(engine::Director::getInstance().getRunningScene(), map);
    tapOn(point(0));
    LevelViewDialog* again = popup<LevelViewDialog>();
    ASSERT_NE(again, nullptr);
    // The point now carries kStartedTag, so the same dialog offers to go on instead of starting
    // the level.
    EXPECT_EQ(again->getYesButton()->getTitleText(), "Next!");
    tapOn(again->getYesButton());
    engine::testing::advanceFrames(1);
    // Neither the list of opened levels nor the cans change on the second yes; it leads to the
    // talk main-1.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(planet->getCans(), 5);
    ASSERT_NE(talk(), nullptr);
    EXPECT_EQ(talk()->getStoryKey(), "main-1");
    EXPECT_EQ(talk()->getLocalZOrder(), pm::kPopupZ);
}

TEST_F(PlanetPointsTest, ALevelThatCannotOpenLeavesTheMapWithTheCanSpent) {
    // The request is still recorded in opened, but no scene comes of it.
    levelSceneOpens = false;
    land({{"meadow", ""}});
    engine::testing::advanceSeconds(1.0f);
    engine::Scene* map = engine::Director::getInstance().getRunningScene();
    tapOn(point(0));
    tapOn(popup<LevelViewDialog>()->getYesButton());
    engine::testing::advanceFrames(1);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), map);
    EXPECT_EQ(planet->getCans(), 5);
    // Both the can and the tag change without waiting for the scene, so a failed opening leaves
    // the point marked as started.
    EXPECT_EQ(point(0)->getTag(), pm::kStartedTag);
}

TEST_F(PlanetPointsTest, WithoutCansAPointOpensTheEmptyCanTalkThenTheRefillDialog) {
    land({{"meadow", ""}});
    engine::testing::advanceSeconds(1.0f);
    // Set after landing, because landing fills the cans.
    planet->setCans(0);
    tapOn(point(0));
    EXPECT_EQ(popup<LevelViewDialog>(), nullptr);
    EXPECT_EQ(popup<Dialog>(), nullptr);
    ASSERT_NE(talk(), nullptr);
    EXPECT_EQ(talk()->getStoryKey(), "begin5-4");
    // The refill dialog comes only once the talk has ended; before that neither kind of dialog is
    // open.
    talk()->Finish();
    engine::testing::advanceFrames(1);
    Dialog* refill = popup<Dialog>();
    ASSERT_NE(refill, nullptr);
    // A LevelViewDialog is a Dialog too, so the cast makes sure that the level's own dialog did
    // not open.
    EXPECT_EQ(dynamic_cast<LevelViewDialog*>(refill), nullptr);
    EXPECT_EQ(refill->getInfoLabel()->getString(), "Refill?");
    EXPECT_EQ(refill->getLocalZOrder(), pm::kPopupZ);
    EXPECT_TRUE(opened.empty());
}

TEST_F(PlanetPointsTest, TheFirstLevelDialogOfTheTutorialPointsAtItsGoButton) {
    // SetUp has marked the tutorial as done, so this one step is put back before landing.
    record().SetSystemItemCount("begin2-2", 0);
    land({{"meadow", ""}});
    engine::testing::advanceSeconds(1.0f);
    tapOn(point(0));
    ASSERT_NE(popup<LevelViewDialog>(), nullptr);
    // The level dialog, the mask around its go button and the talk are all open together after one
    // tap.
    MaskHint* hint = popup<MaskHint>();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getHintRect(), pm::kGoButtonHint);
    ASSERT_NE(talk(), nullptr);
    EXPECT_EQ(talk()->getStoryKey(), "begin2-2");
}

TEST_F(PlanetPointsTest, TheMomOfTapir12StandsCentredUnderHerPoint) {
    land({{"meadow", "tapir12"}, {"store", ""}});
    std::vector<engine::Sprite*> moms;
    // She is a child of the planet itself, not of the point container, so the search goes through
    // the planet's children.
    for (engine::Sprite* sprite : childrenOf<engine::Sprite>(planet.get())) {
        if (sprite->getSpriteFrame() == frame(pm::kMomFrame)) {
            moms.push_back(sprite);
        }
    }
    // Store has no NPC and adds no second sprite.
    ASSERT_EQ(moms.size(), 1u);
    EXPECT_EQ(moms[0]->getLocalZOrder(), pm::kPointsZ);
    EXPECT_FLOAT_EQ(moms[0]->getScale(), 30.0f / 40.0f);
    // The offset is taken from meadow's catalogue position 100, 60, which gives 120, 45.
    EXPECT_EQ(moms[0]->getPosition(), (engine::Vec2{100 + 20, 60 - 15}));
}

} // namespace
