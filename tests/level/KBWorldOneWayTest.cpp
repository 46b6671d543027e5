/*
 * Checks when a one-way platform lets a body through and when it holds it. The first test sends
 * the cat from the ground up through the platform and back down onto it, then goes through the
 * recorded pre-solve decisions. The parameterised test starts a body right at the platform's top
 * with a chosen vertical speed and judges the first decision alone.
 */
#include "KBWorldTestSupport.h"

namespace kbworld_test {
namespace {

constexpr float kPlatformTop = 100.0f;

using KBWorldOneWayTest = KBWorldFixture;

TEST_F(KBWorldOneWayTest, CatJumpingUpPassesThroughAndLandsOnTop) {
    addGround(0.0f);
    addBox("platform", 100.0f, kPlatformTop - 8.0f, 96.0f, 16.0f, KBCategory::kOneWay);
    FakeCat* cat = addCat(100.0f, kCatFootDepth);
    frames(2);
    // Recording starts after the settling frames; the recorder hands the listener role back to the
    // world when the test body ends, before TearDown destroys that world.
    PreSolveRecorder recorder;
    const int runsStanding = cat->runs;
    // Against a gravity of 10 m/s², 9 m/s carries the cat 81 / 20 = 4.05 m up, about 130 px at 32
    // px per metre, so feet that start at 0 clear the top at 100.
    cat->getB2Body()->SetLinearVelocity({0.0f, 9.0f});

    // A foot meeting the platform on the way up is no landing.
    ASSERT_GT(framesUntil([&] { return cat->getB2Body()->GetLinearVelocity().y < 0.0f; }), 0);
    EXPECT_EQ(cat->runs, runsStanding);
    frames(120);
    EXPECT_GT(cat->runs, runsStanding);
    EXPECT_NEAR(cat->getPosition().y - kCatFootDepth, kPlatformTop, 1.5f);
    const auto decisions = recorder.about("platform");
    ASSERT_FALSE(decisions.empty());
    bool passedRising = false;
    bool landedFalling = false;
    for (const auto& decision : decisions) {
        // Feet moving between -1 and 1 m/s are left unchecked here, because at those speeds the
        // outcome also depends on the body's height; the table below covers them.
        if (decision.moverVy >= 1.0f) {
            EXPECT_FALSE(decision.enabled);
            passedRising = passedRising || decision.moverCategory == KBCategory::kFoot;
        } else if (decision.moverVy < -1.0f && decision.moverCategory == KBCategory::kFoot) {
            EXPECT_TRUE(decision.enabled);
            landedFalling = true;
        }
        if (decision.moverCategory != KBCategory::kFoot) {
            // The cat's sides and head never meet a one-way platform.
            EXPECT_FALSE(decision.enabled);
        }
    }
    EXPECT_TRUE(passedRising);
    EXPECT_TRUE(landedFalling);
}

// A body resting on a one-way platform is given a vertical speed; the first decision on that contact is checked.
struct OneWayCase {
    const char* name;
    // Metres from the body origin to the bottom of the touching fixture; NAN for the cat's own fixtures.
    float bottom;
    uint16_t category;
    float vy;
    bool collides;
};

class KBWorldOneWayRuleTest : public KBWorldFixture, public ::testing::WithParamInterface<OneWayCase> {};

TEST_P(KBWorldOneWayRuleTest, FirstDecision) {
    const OneWayCase& param = GetParam();
    addBox("platform", 100.0f, kPlatformTop - 8.0f, 96.0f, 16.0f, KBCategory::kOneWay);
    PreSolveRecorder recorder;
    // NAN compares unequal even to itself, hence isnan. Either way the touching fixture starts
    // with its bottom at 100 px: a probe with bottom 0.95 has its origin at 100 - 0.95 * 32 =
    // 69.6, below the platform's top.
    FakeCat* mover = std::isnan(param.bottom)
                         ? addCat(100.0f, kPlatformTop + kCatFootDepth)
                         : addProbe(100.0f, kPlatformTop - param.bottom * kPtm, param.bottom, param.category);
    mover->getB2Body()->SetLinearVelocity({0.0f, param.vy});

    frames(1);
    std::vector<PreSolveRecorder::Decision> decisions;
    for (const auto& decision : recorder.about("platform")) {
        if (decision.moverCategory == param.category) {
            decisions.push_back(decision);
        }
    }
    ASSERT_FALSE(decisions.empty());
    // Box2D runs pre-solve before it applies gravity in a step, so the first decision still sees
    // exactly the speed that was set.
    EXPECT_FLOAT_EQ(decisions.front().moverVy, param.vy);
    EXPECT_EQ(decisions.front().enabled, param.collides);
}

// The limits are exclusive downwards and inclusive upwards: a foot at 1.0 m/s already passes,
// while at -1.0 the height still counts. At rest, an origin 0.80 m below the top collides and one
// 0.95 m below does not; falling at -1.5 overrides the height.
INSTANTIATE_TEST_SUITE_P(Rule, KBWorldOneWayRuleTest,
                         ::testing::Values(OneWayCase{"cat_falling_fast", NAN, KBCategory::kFoot, -1.5f, true},
                                           OneWayCase{"cat_at_fall_limit", NAN, KBCategory::kFoot, -1.0f, true},
                                           OneWayCase{"cat_resting", NAN, KBCategory::kFoot, 0.0f, true},
                                           OneWayCase{"cat_rising_slowly", NAN, KBCategory::kFoot, 0.9f, true},
                                           OneWayCase{"cat_at_rise_limit", NAN, KBCategory::kFoot, 1.0f, false},
                                           OneWayCase{"cat_rising_fast", NAN, KBCategory::kFoot, 1.5f, false},
                                           OneWayCase{"high_foot_resting", 0.95f, KBCategory::kFoot, 0.0f, false},
                                           OneWayCase{"high_foot_at_fall_limit", 0.95f, KBCategory::kFoot, -1.0f,
                                                      false},
                                           OneWayCase{"high_foot_falling_fast", 0.95f, KBCategory::kFoot, -1.5f, true},
                                           OneWayCase{"foot_under_limit_resting", 0.80f, KBCategory::kFoot, 0.0f, true},
                                           OneWayCase{"wall_falling_fast", -0.5f, KBCategory::kWall, -1.5f, false}),
                         [](const ::testing::TestParamInfo<OneWayCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kbworld_test
