/*
 * Compares the generator with the C library's lrand48 and checks that seeding restarts it. The
 * library keeps hidden global state, so each seed is set on both sides before the draws run in
 * step.
 */
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

TEST(RandomTest, MatchesTheCLibraryLrand48ForEverySeed) {
    for (const long seed : {0L, 1L, 42L, 1766455200L, -7L}) {
        Random random(seed);
        ::srand48(seed);
        for (int i = 0; i < 1000; ++i) {
            ASSERT_EQ(random.next(), static_cast<int32_t>(::lrand48())) << "seed " << seed << " draw " << i;
        }
    }
}

TEST(RandomTest, DrawsAreNonNegativeAndReseedingRepeatsTheSequence) {
    Random random(123);
    int32_t first[5];
    for (auto& v : first) {
        v = random.next();
        EXPECT_GE(v, 0);
    }
    // Seeding must discard all state left by the five draws.
    random.seed(123);
    for (const int32_t v : first) {
        EXPECT_EQ(random.next(), v);
    }
}

} // namespace
} // namespace engine
