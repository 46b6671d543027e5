/*
 * Builds the star map in a test scene and checks how its pages follow the saved record, how taps
 * turn pages or ask for a trip, and how a confirmed trip leads to a planet scene. Counters in the
 * record decide which planets are open and whether the tutorial talk appears, so tests set them
 * before they open the map. The page to start on is static state that outlives a map, and the
 * fixture resets it around each test. The trip test also controls the shared random generator,
 * since the levels of the new planet are drawn from it.
 */
#include "screens/StarMap.h"

#include "data/LevelSettingHelper.h"
#include "engine/base/Random.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "level/LevelGenerator.h"
#include "record/GameRecord.h"
#include "screens/Planet.h"
#include "story/TalkScene.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Dialog.h"
#include "ui/Shader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Koboru::StarMap;

// A planet's id leads to two texts: "<id>-info" for the name on its page and "trip-<id>" for the
// question. Prairie has no question because it stays locked throughout these tests.
constexpr const char* kTexts = R"({"yes": "Yes!", "no": "No!", "tapir-info": "Tapir", "japandesu-info": "Japan",
    "prairie-info": "Prairie", "trip-tapir": "Fly to Tapir?", "trip-japandesu": "Fly to Japan?"})";

class StarMapTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        _store = std::make_unique<engine::testing::ScopedWritableDirectory>();
        // The start page is static, so a page remembered by an earlier test would otherwise decide
        // where this map opens.
        StarMap::ResetStartPage();
        writeAsset("lang/en.json", kTexts);
        writeAsset("lang/cht.json", kTexts);
        ASSERT_TRUE(LanguageHelper::LoadFromString(kTexts));
        // Pictures are written from the map's own planet table, so a planet added there gets one
        // too; its texts must be added to kTexts by hand.
        for (const auto& planet : Koboru::star_map::kPlanets) {
            writePng(planet.picture, 120, 120);
        }
        writePng(Koboru::star_map::kBackground, 64, 36);
        // The size of 30 by 30 matters to the tap points used in the arrow test.
        for (const char* frame : {"star-maps-back.png", "star-maps-next.png", "star-maps-X.png"}) {
            ui_test::addFrame(frame, 30, 30);
        }
        // The star map's own tutorial talk is seen; tests that want it clear the counter.
        record().SetSystemItemCount("begin9-3", 1);
    }
    void TearDown() override {
        StarMap::ResetStartPage();
        UiTest::TearDown();
    }

    static Koboru::GameRecord& record() { return Koboru::GameRecord::getInstance(); }

    // The scene keeps the map alive, and the returned pointer is only borrowed. Once the map is
    // removed from its parent the pointer must not be used, unless a RefPtr was taken beforehand.
    StarMap* open() {
        StarMap* map = StarMap::create();
        scene->addChild(map, 4);
        engine::testing::advanceFrames(1);
        return map;
    }

    // The page's name label and its planet (a button when open, a sprite when locked).
    static engine::Label* pageName(StarMap* map, int page) {
        for (engine::Node* child : map->getPageView()->getPage(page)->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) {
                return label;
            }
        }
        return nullptr;
    }
    // Relies on the planet being the first child of its page; a page built in another order would
    // hand back the wrong node.
    static engine::Node* pagePlanet(StarMap* map, int page) {
        return map->getPageView()->getPage(page)->getChildren().front();
    }

    std::unique_ptr<engine::testing::ScopedWritableDirectory> _store;
};

TEST_F(StarMapTest, LockedPlanetsAreBlackSilhouettesNamedWithQuestionMarksUntilTheirKeyIsEarned) {
    StarMap* map = open();
    ASSERT_EQ(map->getPageView()->getPageCount(), 3);
    EXPECT_EQ(pageName(map, 0)->getString(), "Tapir");
    EXPECT_NE(dynamic_cast<engine::ui::Button*>(pagePlanet(map, 0)), nullptr);
    for (int page : {1, 2}) {
        EXPECT_EQ(pageName(map, page)->getString(), "???");
        auto* silhouette = dynamic_cast<engine::Sprite*>(pagePlanet(map, page));
        ASSERT_NE(silhouette, nullptr);
        // Compares pointers: a locked planet uses the one black program state that Shader hands
        // out.
        EXPECT_EQ(silhouette->getGLProgramState(), Shader::getBlackProgramState());
    }
    EXPECT_EQ(pageName(map, 0)->getPosition(), (engine::Vec2{320, 300}));
    EXPECT_EQ(pagePlanet(map, 0)->getPosition(), (engine::Vec2{320, 150}));
    map->removeFromParent();

    // This counter opens page 1 alone; page 2 must still show question marks. The result is read
    // from a newly built map.
    record().SetSystemItemCount("mission10-2", 1);
    map = open();
    EXPECT_EQ(pageName(map, 1)->getString(), "Japan");
    EXPECT_NE(dynamic_cast<engine::ui::Button*>(pagePlanet(map, 1)), nullptr);
    EXPECT_EQ(pageName(map, 2)->getString(), "???");
}

TEST_F(StarMapTest, TheArrowsTurnPagesAndStopAtTheEndsAndTheCrossCloses) {
    StarMap* map = open();
    engine::ui::PageView* pages = map->getPageView();
    EXPECT_EQ(map->getBackButton()->getPosition(), (engine::Vec2{23, 170}));
    EXPECT_EQ(map->getNextButton()->getPosition(), (engine::Vec2{602, 170}));
    EXPECT_EQ(map->getCloseButton()->getPosition(), (engine::Vec2{600, 320}));
    ASSERT_EQ(pages->getCurrentPageIndex(), 0);
    // Taps aim at the middle of a button placed by its lower left corner: 23 + 15 = 38 and 170 +
    // 15 = 185. Next is hit at 602 + 15 = 617 and the cross at 600 + 15 = 615, 320 + 15 = 335.
    tap(38, 185); // back on the first page
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    tap(617, 185);
    tap(617, 185);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    tap(617, 185); // next on the last page
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    tap(38, 185);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);

    // The cross removes the map from the scene, so a reference is held to be able to ask for its
    // parent afterwards.
    const engine::RefPtr<StarMap> hold(map);
    tap(615, 335);
    EXPECT_EQ(map->getParent(), nullptr);
}

TEST_F(StarMapTest, ALockedPlanetCannotBeTappedAndAnOpenOneAsksForTheTrip) {
    record().SetSystemItemCount("mission10-2", 1);
    StarMap* map = open();
    map->getPageView()->setCurrentPageIndex(2);
    engine::testing::advanceFrames(1);
    // The same point is tapped on the locked page and then on the open one, so the missing dialog
    // here comes from the lock and not from a tap that hit nothing.
    tap(320, 150);
    EXPECT_EQ(map->getTripDialog(), nullptr);

    map->getPageView()->setCurrentPageIndex(1);
    engine::testing::advanceFrames(1);
    tap(320, 150);
    ASSERT_NE(map->getTripDialog(), nullptr);
    EXPECT_EQ(map->getTripDialog()->getInfoLabel()->getString(), "Fly to Japan?");
}

TEST_F(StarMapTest, TheTutorialTalkShowsUntilItsStepIsSeen) {
    // Undoes the counter set in SetUp, so that the talk is due again.
    record().SetSystemItemCount("begin9-3", 0);
    StarMap* map = open();
    Koboru::TalkScene* talk = nullptr;
    for (engine::Node* child : map->getChildren()) {
        talk = talk ? talk : dynamic_cast<Koboru::TalkScene*>(child);
    }
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->getLocalZOrder(), 2);
}

TEST_F(StarMapTest, ConfirmingATripRunsTheHookAndOpensThePlanetWithItsDrawnLevelsAndThePageIsRemembered) {
    ASSERT_TRUE(LevelSettingHelper::LoadFromString(R"({
        "japandesu-1": {"section": "japandesu", "npcid": "japandesu1", "fixed": true, "type": "normal"},
        "japandesu-2": {"section": "japandesu", "npcid": "", "type": "normal"}})"));
    record().SetSystemItemCount("mission10-2", 1);
    StarMap* map = open();
    int hooks = 0;
    map->setStartPreHook([&hooks](StarMap*) { ++hooks; });
    map->getPageView()->setCurrentPageIndex(1);
    engine::testing::advanceFrames(1);
    tap(320, 150);
    ASSERT_NE(map->getTripDialog(), nullptr);
    // The trip draws its levels from the shared generator: the same seed gives the list it must get.
    engine::Random::shared().seed(7);
    const auto expected = Koboru::LevelGenerator::getInstance().getRandomLevel("japandesu");
    // Makes sure that the later comparison is not between two empty lists.
    ASSERT_EQ(expected.size(), 2u);
    // Drawing the expected list used up numbers, so the generator is put back to the same seed.
    // Nothing may draw between this line and the confirmation, or the planet gets other levels.
    engine::Random::shared().seed(7);
    map->getTripDialog()->YesButtonOnCallBack(nullptr);
    EXPECT_EQ(hooks, 1);
    // The new scene is looked at after one more frame. The old map is not used past this point, as
    // the running scene is no longer the one that held it.
    engine::testing::advanceFrames(1);
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    ASSERT_NE(running, scene);
    ASSERT_FALSE(running->getChildren().empty());
    auto* planet = dynamic_cast<Koboru::Planet*>(running->getChildren().front());
    ASSERT_NE(planet, nullptr);
    EXPECT_EQ(planet->getPlanetID(), "japandesu");
    EXPECT_EQ(planet->getLevel(), expected);

    EXPECT_EQ(StarMap::getStartPage(), 1);
    // A second map opens on page 1 without being told to, because the page was remembered outside
    // the first map.
    StarMap* again = StarMap::create();
    running->addChild(again, 4);
    EXPECT_EQ(again->getPageView()->getCurrentPageIndex(), 1);
}

} // namespace
