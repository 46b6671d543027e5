/*
 * Checks the easing curves as plain functions from progress to eased progress, with no action or
 * node involved. One test compares chosen points against a table. The other requires exact end
 * values, tests the symmetry of the sine pair and walks the bounce in small steps to count its
 * changes of direction.
 */
#include "engine/actions/Easing.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

TEST(EasingTest, CurvesAtKeyPoints) {
    using easing::bounceOut;
    using easing::easeIn;
    using easing::easeOut;
    using easing::sineIn;
    using easing::sineOut;
    // Each curve is wrapped in std::function so that two-argument curves, with their rate bound in
    // a lambda, and one-argument curves share one table. For example, easeOut with rate 2 at 0.25
    // gives 0.5, the square root.
    const struct {
        const char* name;
        std::function<float(float)> curve;
        float t, expected;
    } rows[] = {
        {"easeIn 2", [](float t) { return easeIn(t, 2); }, 0.5f, 0.25f},
        {"easeIn 3", [](float t) { return easeIn(t, 3); }, 0.5f, 0.125f},
        {"easeIn 2 end", [](float t) { return easeIn(t, 2); }, 1.0f, 1.0f},
        {"easeOut 2", [](float t) { return easeOut(t, 2); }, 0.25f, 0.5f},
        {"easeOut 3", [](float t) { return easeOut(t, 3); }, 0.125f, 0.5f},
        {"easeOut 2 start", [](float t) { return easeOut(t, 2); }, 0.0f, 0.0f},
        {"sineIn start", sineIn, 0.0f, 0.0f},
        {"sineIn half", sineIn, 0.5f, 0.29289322f},
        {"sineIn end", sineIn, 1.0f, 1.0f},
        {"sineOut start", sineOut, 0.0f, 0.0f},
        {"sineOut half", sineOut, 0.5f, 0.70710678f},
        {"sineOut end", sineOut, 1.0f, 1.0f},
        {"bounceOut start", bounceOut, 0.0f, 0.0f},
        {"bounceOut first arc", bounceOut, 0.2f, 0.3025f},
        {"bounceOut first touch", bounceOut, 1.0f / 2.75f, 1.0f},
        {"bounceOut first bounce", bounceOut, 0.5f, 0.765625f},
        {"bounceOut second bounce", bounceOut, 0.8f, 0.94f},
        {"bounceOut third bounce", bounceOut, 0.95f, 0.98453125f},
        {"bounceOut end", bounceOut, 1.0f, 1.0f},
    };
    for (const auto& row : rows) {
        EXPECT_NEAR(row.curve(row.t), row.expected, 1e-5f) << row.name;
    }
}

TEST(EasingTest, EndsAreExactAndSinesMirrorEachOther) {
    // Exact ends matter: an eased MoveTo must land on its point.
    EXPECT_EQ(easing::sineIn(1.0f), 1.0f);
    EXPECT_EQ(easing::sineOut(1.0f), 1.0f);
    EXPECT_EQ(easing::bounceOut(1.0f), 1.0f);
    // The step 0.125 is exact in binary, so the sum reaches 1.0 without rounding and both ends are
    // tested.
    for (float t = 0.0f; t <= 1.0f; t += 0.125f) {
        EXPECT_NEAR(easing::sineIn(t), 1.0f - easing::sineOut(1.0f - t), 1e-6f) << t;
    }
    // The bounce stays within [0, 1] and comes back down between its touches.
    float previous = 0.0f;
    int turns = 0;
    bool rising = true;
    for (int i = 1; i <= 1000; ++i) {
        const float v = easing::bounceOut(static_cast<float>(i) / 1000.0f);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        // Equal neighbours are ignored; otherwise a flat pair during a rise would count as a turn.
        if ((v > previous) != rising && v != previous) {
            rising = !rising;
            ++turns;
        }
        previous = v;
    }
    EXPECT_EQ(turns, 6) << "three falls and three rises after the first drop";
}

} // namespace
} // namespace engine
