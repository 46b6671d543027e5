/*
 * Plays through the title screen, from the lone logo through the animated title to the scene a tap
 * leads to: the tutorial start on a fresh record, or the home room once the first talk has been
 * seen. The fixture puts a running title on the stage with generated pictures and a silent audio
 * backend. Tests then advance time and touches, and find out where they are by asking for the
 * running scene's first child as a given type. Scene changes are checked after a further frame,
 * since a replaced scene takes over with the next one.
 */
#include "app/HomeScene.h"
#include "app/Beginner.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Button.h"
#include "screens/Planet.h"
#include "screens/Room.h"
#include "story/TalkScene.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Koboru::Beginner;
using Koboru::HomeScene;

// The title's pictures as files (pixels are design units here: the tests run at content scale 1) and the
// shipped story for the tutorial start's first talk.
class HomeSceneTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        _store = std::make_unique<engine::testing::ScopedWritableDirectory>();
        for (const char* picture :
             {Koboru::home_scene::kLogo, Koboru::home_scene::kBackground, Koboru::home_scene::kMain,
              Koboru::home_scene::kComet, Koboru::home_scene::kRocket, Koboru::home_scene::kTitle}) {
            writePng(picture, 40, 40);
        }
        // The size matters: the tests touch the button at its middle, which is worked out from 200
        // x 50.
        writePng(Koboru::home_scene::kStartButton, 200, 50);
        writeAsset(Koboru::home_scene::kMusic, "music");
        // The test's own directory comes first, so its generated pictures win over shipped ones of
        // the same name, while the story is found in the second.
        engine::FileUtils::getInstance().setSearchPaths({assets, KOBORU_ASSETS_DIR});
        auto backend = std::make_unique<engine::NullAudioBackend>();
        audio = backend.get();
        engine::AudioEngine::getInstance().setBackend(std::move(backend));

        engine::Director::getInstance().replaceScene(HomeScene::createScene());
        engine::testing::advanceFrames(1);
        title = runningLayer<HomeScene>();
        // A fatal failure in the set-up keeps the test body from running, so the tests can use the
        // title without checking it again.
        ASSERT_NE(title, nullptr);
    }

    template <typename T> static T* runningLayer() {
        engine::Scene* running = engine::Director::getInstance().getRunningScene();
        // The cast gives null when another kind of screen is running, so a null result means "not
        // this screen" as well as "no scene".
        return running && !running->getChildren().empty() ? dynamic_cast<T*>(running->getChildren().front()) : nullptr;
    }

    std::unique_ptr<engine::testing::ScopedWritableDirectory> _store;
    engine::NullAudioBackend* audio = nullptr;
    HomeScene* title = nullptr;
};

// The middle of the start button, which lies at (221.5, 19.5) with its 200 x 50 picture.
constexpr engine::Vec2 kOnButton{321.5f, 44.5f};

TEST_F(HomeSceneTest, TheLogoStandsAloneForTwoSecondsAndATapThenDoesNothing) {
    ASSERT_NE(title->getLogo(), nullptr);
    EXPECT_EQ(title->getLogo()->getPosition(), (engine::Vec2{320, 180}));
    // Only the logo is there, so neither the button nor the rest of the title exists yet.
    EXPECT_EQ(title->getChildrenCount(), 1u);

    // With the frames around it, 1.9 s stays short of the two seconds, and the 0.2 s further down
    // goes past them.
    engine::testing::advanceSeconds(1.9f);
    tap(500, 300);
    // One tap in the open and one where the button will be, so both ways of starting are tried too
    // early.
    tap(kOnButton.x, kOnButton.y);
    engine::testing::advanceFrames(2);
    EXPECT_EQ(runningLayer<HomeScene>(), title);
    EXPECT_FALSE(title->isHomeLoaded());
    EXPECT_EQ(audio->getMusicPath(), "");

    engine::testing::advanceSeconds(0.2f);
    ASSERT_TRUE(title->isHomeLoaded());
    EXPECT_EQ(title->getStartButton()->getPosition(), (engine::Vec2{221.5f, 19.5f}));
    EXPECT_EQ(title->getStartButton()->getAnchorPoint(), (engine::Vec2{0, 0}));
    // Logo, background, main picture, comet, rocket, title, button.
    EXPECT_EQ(title->getChildrenCount(), 7u);
    EXPECT_NE(audio->getMusicPath().find("sounds/koboru-space.mp3"), std::string::npos);
    EXPECT_TRUE(audio->isMusicLooping());
    EXPECT_FLOAT_EQ(audio->getMusicVolume(), 1.0f);
}

TEST_F(HomeSceneTest, TheTitleAnimationsRunAsLaidOut) {
    // Called directly to skip the wait for the logo, so the animations start at a known moment.
    title->LoadHome();
    ASSERT_TRUE(title->isHomeLoaded());
    const auto& children = title->getChildren();
    // Asserted before the indexing below. The places follow the order in which the title adds its
    // children, with the logo at 0.
    ASSERT_EQ(children.size(), 7u);
    engine::Node* main = children[2];
    engine::Node* comet = children[3];
    engine::Node* rocket = children[4];
    EXPECT_EQ(children[5]->getPosition(), (engine::Vec2{43, 217.5f}));

    // Within a frame's travel of where each should be after one second.
    engine::testing::advanceSeconds(1.0f);
    EXPECT_NEAR(main->getPosition().y, 76.5f, 10.0f / 60.0f + 1e-3f); // up 10 in the first second
    EXPECT_NEAR(main->getPosition().x, 379.0f, 1e-3f);
    // The flight covers 740 across and 640 up in 4 s, so after one second the rocket is near
    // (-22.5 + 185, -67.5 + 160) = (162.5, 92.5). One frame's travel across is 185 / 60, about
    // 3.1.
    EXPECT_NEAR(rocket->getPosition().x, -22.5f + 740.0f / 4.0f, 740.0f / 4.0f / 60.0f);
    EXPECT_NEAR(rocket->getPosition().y, -67.5f + 640.0f / 4.0f, 640.0f / 4.0f / 60.0f);
    // The comet moves left and down by 470 and 370 in 10 s, which puts it near (372.5, 297.5)
    // after one second.
    EXPECT_NEAR(comet->getPosition().x, 419.5f - 470.0f / 10.0f, 47.0f / 60.0f);
    EXPECT_NEAR(comet->getPosition().y, 334.5f - 370.0f / 10.0f, 37.0f / 60.0f);
    engine::testing::advanceSeconds(1.0f);
    // After two seconds the picture is back at its starting height, 10 below its top.
    EXPECT_NEAR(main->getPosition().y, 66.5f, 10.0f / 60.0f + 1e-3f);
    // The rocket's flight takes 4 s, then it starts again from its corner.
    engine::testing::advanceSeconds(2.1f);
    // 4.1 s have passed, so the rocket is 0.1 s into its second flight, at about -22.5 + 18.5 =
    // -4. Without the restart it would be far to the right, near 717.5.
    EXPECT_LT(rocket->getPosition().x, 0.0f);
}

TEST_F(HomeSceneTest, ATouchOnTheStartButtonStartsOnceOnRelease) {
    engine::testing::advanceSeconds(2.05f);
    engine::testing::touchDown(kOnButton.x, kOnButton.y);
    engine::testing::advanceFrames(2);
    // The finger is still down after two frames and the title still runs, so pressing the button
    // alone doesn't start the game.
    EXPECT_EQ(runningLayer<HomeScene>(), title);
    engine::testing::touchUp(kOnButton.x, kOnButton.y);
    engine::testing::advanceFrames(1);
    EXPECT_NE(runningLayer<Beginner>(), nullptr);
}

TEST_F(HomeSceneTest, ATouchElsewhereStartsAtOnceAndAFreshRecordLeadsToTheTutorialStart) {
    engine::testing::advanceSeconds(2.05f);
    engine::testing::touchDown(500, 300);
    // The finger hasn't been lifted yet: away from the button, the press itself starts the game.
    engine::testing::advanceFrames(1);
    Beginner* beginner = runningLayer<Beginner>();
    ASSERT_NE(beginner, nullptr);
    // The first story talk plays over it.
    ASSERT_NE(beginner->getTalk(), nullptr);
    EXPECT_EQ(beginner->getTalk()->getCurrentTalkId(), "begin1-1");
    // Ends the touch begun above, so it isn't left open after the test.
    engine::testing::touchUp(500, 300);
}

TEST_F(HomeSceneTest, TheTutorialStartOpensPlanetTapirWithTheTutorialLevelWhenItsTalkEnds) {
    // This test skips the title, which normally starts the music. It is started by hand so that
    // the last check can see it stop.
    engine::AudioEngine::getInstance().playBackgroundMusic(Koboru::home_scene::kMusic, true);
    engine::Director::getInstance().replaceScene(Beginner::createScene());
    engine::testing::advanceFrames(1);
    Beginner* beginner = runningLayer<Beginner>();
    ASSERT_NE(beginner, nullptr);
    ASSERT_NE(beginner->getTalk(), nullptr);
    // Ends the talk directly instead of tapping through its lines; the scene change follows from
    // its end.
    beginner->getTalk()->Finish();
    engine::testing::advanceFrames(1);
    auto* planet = runningLayer<Koboru::Planet>();
    ASSERT_NE(planet, nullptr);
    EXPECT_EQ(planet->getPlanetID(), "tapir");
    EXPECT_EQ(planet->getLevel(), (std::vector<Koboru::PlanetLevelSetting>{{"level0", "begin3"}}));
    EXPECT_FALSE(engine::AudioEngine::getInstance().isBackgroundMusicPlaying());
}

TEST_F(HomeSceneTest, OnceTheFirstTalkIsSeenTheTitleLeadsToTheHomeRoom) {
    // Counts the first talk as seen, which is what makes the title choose the room over the
    // tutorial start.
    Koboru::GameRecord::getInstance().SetSystemItemCount("begin1-1", 1);
    engine::testing::advanceSeconds(2.05f);
    title->TapToStart(nullptr);
    engine::testing::advanceFrames(1);
    EXPECT_NE(runningLayer<Koboru::Room>(), nullptr);
}

TEST_F(HomeSceneTest, OnlyTheFirstOfTwoTapsInOneFrameMovesTheScene) {
    engine::testing::advanceSeconds(2.05f);
    title->TapToStart(nullptr);
    // Comes before any frame has run, while the title is still the running scene.
    title->TapToStart(nullptr);
    engine::testing::advanceFrames(1);
    Beginner* first = runningLayer<Beginner>();
    ASSERT_NE(first, nullptr);
    // A second scene change would show by now as a different object, so the same pointer means the
    // second tap had no effect.
    engine::testing::advanceFrames(1);
    EXPECT_EQ(runningLayer<Beginner>(), first);
}

} // namespace
