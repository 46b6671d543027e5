/*
 * Checks the random level lists that LevelGenerator builds for a planet, using a small JSON
 * catalogue in place of game data. The fixture resets the engine, the settings and the generator,
 * loads the catalogue and seeds the shared random source before a test body runs. Two tests then
 * seed a second Random with the same number and repeat the generator's draws by hand, so they
 * depend on the exact order and count of draws. The others draw lists and check properties that
 * hold whatever the order.
 */
#include "level/LevelGenerator.h"

#include "data/LevelSettingHelper.h"
#include "engine/base/Random.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using Koboru::LevelGenerator;
using Koboru::PlanetLevelSetting;

namespace {

// The prob values are running thresholds, not separate weights: 30, 60, 100 gives "a" 30 rolls in
// 100, "b" the next 30 and "c" the last 40. With 0, 0, 0 no roll can fall below a threshold. The
// level "tapir-4" is neither fixed nor has an npc of its own.
constexpr const char* kCatalogue = R"({
  "prairie-1": {"section": "prairie", "fixed": true, "npcid": "prairie1"},
  "prairie-2": {"section": "prairie", "npc1": "a", "npc2": "b", "npc3": "c", "prob1": 30, "prob2": 60, "prob3": 100},
  "prairie-3": {"section": "prairie", "npc1": "a", "prob1": 0, "prob2": 0, "prob3": 0},
  "prairie-4": {"section": "prairie", "fixed": true, "npcid": "prairie4"},
  "prairie-5": {"section": "prairie", "fixed": true, "npcid": "prairie5"},
  "solo-1": {"section": "solo", "npc1": "a", "npc2": "b", "npc3": "c", "prob1": 30, "prob2": 60, "prob3": 100},
  "tapir-1": {"section": "tapir", "npc1": "t1", "prob1": 100},
  "tapir-2": {"section": "tapir", "fixed": true, "npcid": "t2"},
  "tapir-3": {"section": "tapir", "npc1": "t3", "prob1": 100},
  "tapir-4": {"section": "tapir"},
  "tapir-5": {"section": "tapir", "fixed": true, "npcid": "t5"},
  "fixedtapir-1": {"section": "fixedtapir", "fixed": true, "npcid": "f1"}
})";

class LevelGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testing::resetEngine();
        LevelSettingHelper::Reset();
        LevelGenerator::destroyInstance();
        ASSERT_TRUE(LevelSettingHelper::LoadFromString(kCatalogue));
        // Tests that do not reseed start from this state, so their repeated trips give the same
        // lists on each run.
        engine::Random::shared().seed(1234);
    }
    void TearDown() override {
        LevelSettingHelper::Reset();
        LevelGenerator::destroyInstance();
    }

    static std::vector<PlanetLevelSetting> draw(const std::string& planet) {
        return LevelGenerator::getInstance().getRandomLevel(planet);
    }
};

// The comparison is strict, so a threshold belongs to the next npc: r = 1259 rolls 59 and gives
// "b", while r = 1260 rolls 60 and gives "c".
std::string expectedNpcForThresholds30_60_100(int r) {
    const int roll = r % 100;
    return roll < 30 ? "a" : roll < 60 ? "b" : "c";
}

} // namespace

TEST_F(LevelGeneratorTest, PlanetWithoutLevelsGivesNothingAndDrawsNothing) {
    // An empty list alone would not reveal a wasted draw, which would shift the results of later
    // users of the shared source. Equal states before and after do.
    const uint64_t before = engine::Random::shared().state();
    EXPECT_TRUE(draw("nowhere").empty());
    EXPECT_EQ(engine::Random::shared().state(), before);
}

TEST_F(LevelGeneratorTest, OrderFollowsTheSharedDrawsSkippingUsedIndices) {
    const std::vector<std::string> levels = LevelSettingHelper::getPlanetLevel("prairie");
    for (int seed = 0; seed < 50; ++seed) {
        engine::Random::shared().seed(seed);
        engine::Random replay(seed);
        const auto list = draw("prairie");

        // Replay the draws: an index per level, retried while used, and one more draw after each level that is
        // not fixed.
        std::vector<bool> used(levels.size(), false);
        ASSERT_EQ(list.size(), levels.size());
        for (const auto& pair : list) {
            int index = 0;
            do {
                // With five levels a draw of 12 picks index 2. If that index is used, the loop
                // draws again, so the number of draws varies with the seed and grows towards the
                // end of the list.
                index = replay.next() % static_cast<int>(levels.size());
            } while (used[index]);
            used[index] = true;
            EXPECT_EQ(pair.levelKey, levels[index]) << "seed " << seed;
            // The npc roll is consumed even for "prairie-3", whose thresholds cannot match.
            // Leaving it out would put later indices out of step.
            if (!LevelSettingHelper::getLevelSetting(levels[index]).fixed) {
                replay.next();
            }
        }
        // Matching keys do not show a surplus draw after the last level; matching final states do.
        EXPECT_EQ(engine::Random::shared().state(), replay.state()) << "seed " << seed;
    }
}

TEST_F(LevelGeneratorTest, EveryLevelOnceWithItsFixedOrDrawnNpc) {
    std::set<std::vector<std::string>> orders;
    for (int trip = 0; trip < 30; ++trip) {
        const auto list = draw("prairie");
        std::vector<std::string> keys;
        for (const auto& pair : list) {
            keys.push_back(pair.levelKey);
            if (pair.levelKey == "prairie-1") {
                EXPECT_EQ(pair.npcId, "prairie1");
            } else if (pair.levelKey == "prairie-3") {
                EXPECT_EQ(pair.npcId, "") << "thresholds 0, 0, 0 never match";
            } else if (pair.levelKey == "prairie-2") {
                EXPECT_TRUE(pair.npcId == "a" || pair.npcId == "b" || pair.npcId == "c");
            }
            EXPECT_NE(pair.npcId, "tapir12");
        }
        // The drawn order must be stored before the sort below destroys it.
        orders.insert(keys);
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, (std::vector<std::string>{"prairie-1", "prairie-2", "prairie-3", "prairie-4", "prairie-5"}));
    }
    EXPECT_GT(orders.size(), 1u) << "the order is random";
}

TEST_F(LevelGeneratorTest, DrawnNpcIsTheFirstThresholdAboveTheRoll) {
    std::set<std::string> seen;
    for (int seed = 0; seed < 200; ++seed) {
        engine::Random::shared().seed(seed);
        engine::Random replay(seed);
        // Any value modulo 1 is 0, yet the generator still takes this draw, so the npc roll is the
        // second one.
        replay.next(); // the index of the only level
        const std::string expected = expectedNpcForThresholds30_60_100(replay.next());
        const auto list = draw("solo");
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0], PlanetLevelSetting("solo-1", expected)) << "seed " << seed;
        seen.insert(list[0].npcId);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(LevelGeneratorTest, OnTapirTheFirstDrawnLevelThatIsNotFixedMeetsTapir12) {
    for (int trip = 0; trip < 30; ++trip) {
        const auto list = draw("tapir");
        ASSERT_EQ(list.size(), 5u);
        int forced = 0;
        // The list is in draw order, so its first level that is not fixed is the one that must be
        // forced. That may be "tapir-1", "tapir-3" or "tapir-4", the last having no npc of its
        // own.
        bool firstDrawn = true;
        for (const auto& pair : list) {
            const bool fixed = LevelSettingHelper::getLevelSetting(pair.levelKey).fixed;
            if (fixed) {
                EXPECT_EQ(pair.npcId, LevelSettingHelper::getLevelSetting(pair.levelKey).npcid);
                continue;
            }
            if (firstDrawn) {
                EXPECT_EQ(pair.npcId, "tapir12") << pair.levelKey;
                firstDrawn = false;
            } else {
                EXPECT_NE(pair.npcId, "tapir12");
            }
            forced += pair.npcId == "tapir12";
        }
        EXPECT_EQ(forced, 1);
    }
}

TEST_F(LevelGeneratorTest, AllFixedLevelsOnTapirMeetNoTapir12) {
    // Replaces the fixture's catalogue with two fixed levels. The second has an empty npcid, which
    // must not count as a free place for "tapir12".
    LevelSettingHelper::Reset();
    ASSERT_TRUE(LevelSettingHelper::LoadFromString(
        R"({"tapir-1": {"section": "tapir", "fixed": true, "npcid": "t1"},
            "tapir-2": {"section": "tapir", "fixed": true, "npcid": ""}})"));
    for (const auto& pair : draw("tapir")) {
        EXPECT_NE(pair.npcId, "tapir12");
    }
}
