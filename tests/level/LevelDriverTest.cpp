#include "LevelDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace level_driver {
namespace {

// Ground's top in every map below: the bottom row is ground.
constexpr float kGroundTop = kTile;
// The cat's node is centred on its content; its body's side edges (with their skin) are narrower.
constexpr float kCatHalfWidth = Koboru::PlayerConfig::kContentWidth / 2.0f;
constexpr float kCatBodyHalfWidth = (0.2398125f + 0.01f) * kPtm;
constexpr float kRunSpeed = 1.875f;

class LevelDriverTest : public ::testing::Test {
protected:
    void SetUp() override { driver = std::make_unique<LevelDriver>(); }
    void TearDown() override {
        driver.reset();
        LevelDriver::resetSingletons();
    }

    // Starts the level and lets the cat fall onto the ground; false when it never comes to rest.
    bool startStanding(const std::vector<std::string>& rows) {
        if (!driver->startLevel(MapText(rows).str())) {
            return false;
        }
        return driver->stepUntil([&] { return driver->catStanding(); }) > 0;
    }
    // Edges of the cat's body, pixels.
    float catLeft() const { return driver->catPosition().x - kCatBodyHalfWidth; }
    float catRight() const { return driver->catPosition().x + kCatBodyHalfWidth; }
    // The mask bits every fixture of the cat has, or -1 when they differ.
    int catMask() const {
        int mask = -2;
        for (const b2Fixture* f = driver->cat()->getB2Body()->GetFixtureList(); f; f = f->GetNext()) {
            const int bits = f->GetFilterData().maskBits;
            mask = mask == -2 || mask == bits ? bits : -1;
        }
        return mask;
    }

    std::unique_ptr<LevelDriver> driver;
};

TEST_F(LevelDriverTest, TheCatFallsFromItsStartPointAndStandsOnTheGround) {
    ASSERT_TRUE(driver->startLevel(MapText({"..........", //
                                            "..S.......", //
                                            "..........", //
                                            "##########"})
                                       .str()));
    // Start point: the cat's bottom-left corner at the cell's, two cells above the ground.
    const float startX = 2.0f * kTile + kCatHalfWidth;
    EXPECT_FLOAT_EQ(driver->catPosition().x, startX);
    EXPECT_GT(driver->catFoot(), kGroundTop + kTile - 1.0f);

    ASSERT_GT(driver->stepUntil([&] { return driver->catStanding(); }), 0);
    driver->step(120);
    EXPECT_TRUE(driver->catStanding());
    EXPECT_NEAR(driver->catFoot(), kGroundTop, 1.0f);
    // The cat is placed moving at its running speed; the first update's sub-steps carry it 1 px before it brakes.
    EXPECT_NEAR(driver->catPosition().x, startX, 1.5f);
    EXPECT_EQ(driver->cat()->getState(), Koboru::PlayerConfig::kStateOnGround);
    EXPECT_FALSE(LevelDriver::world().getClear());
}

TEST_F(LevelDriverTest, HoldingRightRunsAlongTheGroundAndReleasingStops) {
    ASSERT_TRUE(startStanding({"....................", //
                               "S...................", //
                               "####################"}));
    const float startX = driver->catPosition().x;
    driver->holdRight();
    driver->step(20);
    EXPECT_NEAR(driver->catVelocity().x, kRunSpeed, 1e-4f);
    driver->step(100);
    // 100 frames at full speed cover 3.125 m (100 px) beyond the 20 frames of speeding up.
    EXPECT_GT(driver->catPosition().x - startX, 100.0f);
    EXPECT_LT(driver->catPosition().x - startX, 130.0f);
    EXPECT_NEAR(driver->catFoot(), kGroundTop, 1.0f);
    EXPECT_TRUE(driver->catStanding());

    driver->holdRight(false);
    ASSERT_GT(driver->stepUntil([&] { return driver->catVelocity().x == 0.0f; }, 60), 0);
    const float stopX = driver->catPosition().x;
    driver->step(30);
    EXPECT_FLOAT_EQ(driver->catPosition().x, stopX);
}

// A one-block step three cells ahead: running into it stops the cat at its side, jumping carries it over.
TEST_F(LevelDriverTest, AJumpClearsAOneBlockStepThatStopsARunningCat) {
    const std::vector<std::string> rows = {"....................", //
                                           "....................", //
                                           "....................", //
                                           "S....#..............", //
                                           "####################"};
    const float stepLeft = 5.0f * kTile;
    const float stepRight = 6.0f * kTile;
    for (const bool jump : {false, true}) {
        SCOPED_TRACE(jump ? "jumping" : "running");
        TearDown();
        SetUp();
        ASSERT_TRUE(startStanding(rows));
        driver->holdRight();
        float highestFoot = driver->catFoot();
        if (jump) {
            ASSERT_GT(driver->stepUntil([&] { return catRight() >= stepLeft - 20.0f; }), 0);
            driver->pressJump();
        }
        for (int frame = 0; frame < 180; ++frame) {
            driver->step();
            highestFoot = std::max(highestFoot, driver->catFoot());
        }
        if (jump) {
            EXPECT_GT(highestFoot, kGroundTop + kTile);
            EXPECT_GT(catLeft(), stepRight);
            EXPECT_NEAR(driver->catFoot(), kGroundTop, 1.0f);
            EXPECT_TRUE(driver->catStanding());
        } else {
            EXPECT_LT(highestFoot, kGroundTop + 2.0f);
            EXPECT_NEAR(catRight(), stepLeft, 2.0f);
        }
    }
}

// Running right over a coin and then a trap: the coin is taken, the trap lets the cat through but hurts it once,
// shakes the screen, and cannot touch it again while it blinks.
TEST_F(LevelDriverTest, ACoinIsTakenAndATrapHurtsTheCatOnceWhileItBlinks) {
    ASSERT_TRUE(startStanding({"....................", //
                               "S..o.....^..........", //
                               "####################"}));
    const size_t objectsBefore = driver->pool().getUsedList().size();
    driver->holdRight();
    ASSERT_GT(driver->stepUntil([&] { return driver->record().trapHits > 0; }), 0);
    EXPECT_EQ(driver->record().coinsTaken, 1);
    EXPECT_EQ(LevelDriver::world().getScore(), 1);
    EXPECT_EQ(driver->pool().getUsedList().size(), objectsBefore - 1);
    EXPECT_TRUE(driver->cat()->isUnbeatable());
    EXPECT_GT(LevelDriver::world().getShakeCounter(), 0.0f);
    EXPECT_EQ(catMask(), Koboru::KBCategory::kAll & ~Koboru::KBCategory::kTrap);

    const int blinkStart = driver->record().blinkFrames;
    while (driver->cat()->isUnbeatable() && driver->record().frames < 600) {
        driver->step();
        EXPECT_EQ(driver->record().trapHits, 1);
    }
    // Four fades of 0.2 s.
    EXPECT_NEAR(driver->record().blinkFrames - blinkStart, 48, 2);
    EXPECT_EQ(LevelDriver::world().getShakeCounter(), 0.0f);
    EXPECT_EQ(catMask(), Koboru::KBCategory::kAll);
    // The trap never held the cat back: it is past the trap, running on the ground.
    EXPECT_GT(catLeft(), 10.0f * kTile);
    EXPECT_NEAR(driver->catFoot(), kGroundTop, 1.0f);
    EXPECT_NEAR(driver->catVelocity().x, kRunSpeed, 1e-4f);
}

TEST_F(LevelDriverTest, RunningIntoTheFinishAreaClearsTheLevel) {
    ASSERT_TRUE(startStanding({"....................", //
                               "S.......E...........", //
                               "####################"}));
    const float finishLeft = 8.0f * kTile;
    EXPECT_FALSE(LevelDriver::world().getClear());
    driver->holdRight();
    float catRightAtClear = 0.0f;
    ASSERT_GT(driver->stepUntil([&] {
        catRightAtClear = catRight();
        return LevelDriver::world().getClear();
    }),
              0);
    EXPECT_NEAR(catRightAtClear, finishLeft, 2.0f);
    // The area does not stop the cat.
    driver->step(90);
    EXPECT_GT(catLeft(), finishLeft + kTile);
    EXPECT_TRUE(LevelDriver::world().getClear());
}

// A ride carries the busy cat by its node after it has stood still long enough for its body to sleep; the
// coins and the finish on the way must still be reached.
TEST_F(LevelDriverTest, ACatCarriedAfterStandingStillStillTakesCoinsAndClearsTheLevel) {
    ASSERT_TRUE(startStanding({"..............................", //
                               "S..........o..........E.......", //
                               "##############################"}));
    driver->step(120); // well past the time a resting body takes to fall asleep
    driver->cat()->doRideAction();
    ASSERT_TRUE(driver->cat()->isBusy());
    EXPECT_GT(driver->stepUntil([] { return LevelDriver::world().getClear(); }), 0);
    EXPECT_EQ(driver->record().coinsTaken, 1);
}

} // namespace
} // namespace level_driver
