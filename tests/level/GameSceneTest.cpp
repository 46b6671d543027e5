/*
 * Takes the level scene through its life: opening, failing to open, loading again, being cleared
 * and saved, falling out and pausing. Most tests open a map over the base scene, change shared
 * state such as the wallet or the world's clear flag, advance frames and then look at the level,
 * the record and the running scene. Level, world, wallet and record are singletons, so order
 * matters: coins and items are added before the clear that saves them, and the record is destroyed
 * before a check of what reached storage.
 */
#include "GameSceneTestSupport.h"

#include <functional>

#include "../data/DataTestSupport.h"
#include "CatSkeletonFixture.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/UserDefault.h"
#include "engine/physics/BodyShapeCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/testing/Frames.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "level/KBObjectContact.h"
#include "level/KBWorld.h"
#include "level/LevelMapHandler.h"
#include "level/Player.h"
#include "level/SkeletonOperation.h"
#include "record/GameRecord.h"
#include "record/User.h"
#include "story/QuestManager.h"
#include "story/TalkScene.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

using Koboru::GameScene;
using Koboru::KBWorld;
namespace config = Koboru::GameSceneConfig;

namespace {

using namespace game_scene_test;

TEST_F(GameSceneTest, LoadLevelBuildsTheHudAndPutsTheCatAtTheStartPoint) {
    // Credited before the level opens, because the counter has to show the wallet's amount from
    // the start.
    Koboru::User::getInstance().addMoney(1234);
    GameScene* level = open("meadow");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->IsRunningScene());
    EXPECT_EQ(level->getLevelKey(), "meadow");
    EXPECT_EQ(Koboru::KBObjectContact::getLevelScene(), level);
    EXPECT_EQ(Koboru::TalkScene::getPlayingLevel(), level);

    ASSERT_NE(level->getLevelMap(), nullptr);
    EXPECT_EQ(level->getLevelMap()->getLocalZOrder(), -1);
    EXPECT_EQ(level->getWorldNode()->getLocalZOrder(), 0);
    EXPECT_EQ(KBWorld::getInstance().getWorldNode(), level->getWorldNode());

    ASSERT_NE(level->getMoneyLabel(), nullptr);
    EXPECT_EQ(level->getShownMoney(), 1234);
    EXPECT_EQ(level->getMoneyLabel()->getString(), "1234");
    EXPECT_EQ(level->getMoneyLabel()->getPosition(), (engine::Vec2{130, 350}));
    EXPECT_EQ(level->getMoneyLabel()->getAnchorPoint(), (engine::Vec2{1, 1}));
    EXPECT_EQ(level->getMoneyLabel()->getLocalZOrder(), 2);
    struct ButtonCase {
        engine::ui::Button* button;
        engine::Vec2 position;
    };
    // With the anchor at (1, 1) these positions are the buttons' top-right corners, spaced 50
    // apart.
    for (const ButtonCase& c :
         {ButtonCase{level->getBagButton(), {580, 350}}, ButtonCase{level->getLeaveButton(), {630, 350}},
          ButtonCase{level->getUnlimitedJumpButton(), {530, 350}}}) {
        ASSERT_NE(c.button, nullptr);
        EXPECT_EQ(c.button->getPosition(), c.position);
        EXPECT_EQ(c.button->getAnchorPoint(), (engine::Vec2{1, 1}));
        EXPECT_EQ(c.button->getLocalZOrder(), 2);
        EXPECT_TRUE(c.button->isEnabled());
    }
    ASSERT_NE(level->getControls(), nullptr);
    EXPECT_EQ(level->getControls()->getPlayer(), level->getPlayer());

    Koboru::Player* cat = level->getPlayer();
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->getParent(), level->getWorldNode());
    EXPECT_EQ(KBWorld::getInstance().getPlayer(), cat);
    EXPECT_FALSE(cat->getRunningMode());
    // The node stands at the middle of the cat, whose bottom-left corner is the start point.
    EXPECT_NEAR(cat->getPosition().x, 64.0f + Koboru::PlayerConfig::kContentWidth / 2, 1.0f);
    // The check point is the start point's own x, 64, without the half width that the node's
    // position includes.
    EXPECT_EQ(cat->getCheckPoint(), 64);

    // A cat standing on the ground stays in the map and costs nothing.
    engine::testing::advanceFrames(60);
    // After 60 more frames, a cat that had dropped through the ground would show up as a death or
    // a height below 0.
    EXPECT_EQ(level->getDeaths(), 0);
    EXPECT_GT(cat->getPosition().y, 0.0f);

    // A second level cannot open while this one is shown.
    EXPECT_EQ(GameScene::createScene("meadow", ""), nullptr);
}

// level0 is written from the same map as meadow, so the disabled buttons can come only from the
// level's key.
TEST_F(GameSceneTest, TheTutorialLevelDisablesLeaveAndUnlimitedJump) {
    GameScene* level = open("level0");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->getBagButton()->isEnabled());
    EXPECT_FALSE(level->getLeaveButton()->isEnabled());
    EXPECT_FALSE(level->getUnlimitedJumpButton()->isEnabled());
}

TEST_F(GameSceneTest, AMapThatCannotBeReadOpensNothingAndSaysWhy) {
    // The fixture never writes "nowhere", while "broken" holds XML cut off inside its first tag:
    // one missing file and one that cannot be parsed.
    for (const char* key : {"nowhere", "broken"}) {
        SCOPED_TRACE(key);
        // Emptied each round, so the path found below was logged for this key.
        _log.clear();
        EXPECT_EQ(GameScene::createScene(key, ""), nullptr);
        GameScene* level = GameScene::getInstance();
        // Loads directly as well as through createScene; after both failures the level must hold
        // no child, map or player, and contacts must not link to it.
        EXPECT_FALSE(level->LoadLevel(key, ""));
        EXPECT_TRUE(logged(std::string("level/mirrowen/") + key + ".tmx"));
        EXPECT_EQ(level->getParent(), nullptr);
        EXPECT_EQ(level->getChildrenCount(), 0u);
        EXPECT_EQ(level->getLevelMap(), nullptr);
        EXPECT_EQ(level->getPlayer(), nullptr);
        EXPECT_EQ(Koboru::KBObjectContact::getLevelScene(), nullptr);
        EXPECT_EQ(running(), _base);
    }
    // A good map still opens afterwards.
    EXPECT_NE(open("meadow"), nullptr);
}

TEST_F(GameSceneTest, EveryLoadDrawsAFreshSeedAndForgetsTheRunningSettings) {
    GameScene* level = GameScene::getInstance();
    // A fixed generator seed makes both draws repeatable, so the check that they differ cannot
    // fail by chance.
    engine::Random::shared().seed(4242);
    ASSERT_TRUE(level->LoadLevel("meadow", ""));
    const int first = level->getSeed();
    level->SetRunningSetting("dialog-begin", 1);
    // Set on the first load and never replaced: if the second load kept it, Finish at the end
    // would run it and fail the test.
    level->setFinishCallBack([](GameScene*) { ADD_FAILURE() << "the callback of the previous load ran"; });
    EXPECT_EQ(level->GetRunningSetting("dialog-begin"), 1);
    EXPECT_EQ(level->GetRunningSetting("never-set"), 0);

    ASSERT_TRUE(level->LoadLevel("meadow", ""));
    const int second = level->getSeed();
    EXPECT_GE(first, 0);
    EXPECT_GE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(level->GetRunningSetting("dialog-begin"), 0);
    // A seed set by hand replaces the drawn one.
    level->setSeed(77);
    EXPECT_EQ(level->getSeed(), 77);
    level->Finish(); // not on screen: nothing is popped, and the old callback is gone
    EXPECT_EQ(running(), _base);
}

TEST_F(GameSceneTest, ClearingTheLevelRecordsItSavesAndClosesTheScene) {
    GameScene* level = open("meadow");
    ASSERT_NE(level, nullptr);
    int finishes = 0;
    // Counts its calls, because the clear flag is followed by three frames and the level must
    // still finish just once.
    level->setFinishCallBack([&](GameScene* scene) {
        EXPECT_EQ(scene, level);
        ++finishes;
    });
    // Has to come before the clear, which is the moment these are written to storage.
    Koboru::User::getInstance().addMoney(300); // coins and an item picked up on the way
    Koboru::User::getInstance().addItem(2001, 1);
    KBWorld::getInstance().setClear(true);
    engine::testing::advanceFrames(3);

    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(running(), _base);
    // A cleared level is recorded as a system item named "level-" plus its key, here with a count
    // of 1.
    EXPECT_EQ(Koboru::GameRecord::getInstance().GetSystemItemCount("level-meadow"), 1);
    EXPECT_EQ(Koboru::KBObjectContact::getLevelScene(), nullptr);
    // Saved: a record loaded afresh has it too.
    Koboru::GameRecord::destroyInstance();
    EXPECT_EQ(Koboru::GameRecord::getInstance().GetSystemItemCount("level-meadow"), 1);
    EXPECT_EQ(Koboru::User::getInstance().getMoney(), 300);
    EXPECT_EQ(Koboru::GameRecord::getInstance().GetItemCount(2001), 1);
    // The closed level can be opened again.
    EXPECT_NE(open("meadow"), nullptr);
}

// The clear, the coins and the item are saved in one transaction: a write the disk refuses leaves none of them.
TEST_F(GameSceneTest, AClearThatCannotBeSavedWholeSavesNothing) {
    // Each round refuses a different write, so the save is broken at three separate points and
    // must be undone from each.
    for (const char* failing : {"system_item", "misc", "bag"}) {
        SCOPED_TRACE(failing);
        Koboru::GameRecord::destroyInstance();
        GameScene* level = open("meadow");
        ASSERT_NE(level, nullptr);
        Koboru::User::getInstance().addMoney(300);
        Koboru::User::getInstance().addItem(2001, 1);
        // The hook's result stands for SQLite's answer to a write: SQLITE_FULL for the chosen key
        // and SQLITE_OK for the rest. Comparing with a std::string compares the text, not the
        // pointer.
        engine::UserDefault::setWriteHookForTesting(
            [failing](const std::string& key) { return key == failing ? SQLITE_FULL : SQLITE_OK; });
        KBWorld::getInstance().setClear(true);
        engine::testing::advanceFrames(3);
        // Removed before the record is read again, and so that the refusal does not carry over
        // into later writes.
        engine::UserDefault::setWriteHookForTesting({});
        // The level closes even though its save failed.
        EXPECT_EQ(running(), _base);

        // Drops the record in memory, which still has the 300 coins and the item; only a fresh one
        // shows what was stored.
        Koboru::GameRecord::destroyInstance();
        EXPECT_EQ(Koboru::GameRecord::getInstance().GetSystemItemCount("level-meadow"), 0);
        EXPECT_EQ(Koboru::User::getInstance().getMoney(), 0);
        EXPECT_EQ(Koboru::GameRecord::getInstance().GetItemCount(2001), 0);
    }
}

TEST_F(GameSceneTest, FallingOutRevivesAtTheCheckPointAndTheFourthFallBouncesTheOffer) {
    // Each fall costs 500, so 3000 covers all four falls of this test and leaves 1000.
    Koboru::User::getInstance().addMoney(3000);
    GameScene* level = open("pit");
    ASSERT_NE(level, nullptr);
    Koboru::Player* cat = level->getPlayer();
    // Advances at least one frame before asking, and gives up after 1200, so a condition that
    // never comes true fails the assertion instead of hanging the test.
    auto framesUntil = [](const std::function<bool()>& done) {
        for (int i = 0; i < 1200; ++i) {
            engine::testing::advanceFrames(1);
            if (done()) {
                return true;
            }
        }
        return false;
    };

    // The pit has no ground under the start point, so the cat falls without any input, and falls
    // again after each revive.
    ASSERT_TRUE(framesUntil([&] { return level->getDeaths() == 1; }));
    EXPECT_TRUE(cat->isBusy()) << "flown back to the check point";
    EXPECT_EQ(Koboru::User::getInstance().getMoney(), 2500);
    ASSERT_TRUE(framesUntil([&] { return !cat->isBusy(); }));
    // Back near the start point's x of 64, give or take one cat's width.
    EXPECT_NEAR(cat->getPosition().x, 64.0f, Koboru::PlayerConfig::kContentWidth);
    EXPECT_FALSE(level->IsCatHurt()) << "a revive is not an injury";
    EXPECT_EQ(level->getShownMoney(), 2500);

    ASSERT_TRUE(framesUntil([&] { return level->getDeaths() == 3; }));
    // The third fall must not animate the button yet; the fourth must start exactly one action on
    // it.
    EXPECT_EQ(level->getUnlimitedJumpButton()->getNumberOfRunningActions(), 0u);
    ASSERT_TRUE(framesUntil([&] { return level->getDeaths() == 4; }));
    EXPECT_EQ(level->getUnlimitedJumpButton()->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(Koboru::User::getInstance().getMoney(), 1000);
}

TEST_F(GameSceneTest, APausedCatIsStoppedEveryFrame) {
    GameScene* level = open("meadow");
    ASSERT_NE(level, nullptr);
    // Gives the cat time to settle on the ground before it is told to run.
    engine::testing::advanceFrames(30);
    level->PressRight();
    engine::testing::advanceFrames(20);
    // Confirms the cat is really moving; otherwise the zero speed after the pause would prove
    // nothing.
    EXPECT_GT(level->getPlayer()->getB2Body()->GetLinearVelocity().x, 0.0f);
    level->Pause();
    // Pausing takes effect on the speed through the level's frame, so one has to run before the
    // check.
    engine::testing::advanceFrames(1);
    EXPECT_EQ(level->getPlayer()->getHorizontalSpeed(), 0.0f);
    level->Resume();
    EXPECT_FALSE(level->isPaused());
}

} // namespace
