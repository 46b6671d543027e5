/*
 * Follows one charge through growth, shrinking, a change of owner and its end, comparing the
 * counters of both owners and the total at each step. The counters are static and shared by the
 * whole process, so every expectation is relative to the amounts read at the start.
 */
#include "engine/base/MemoryCounters.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

TEST(MemoryCountersTest, ChargesMoveTheirOwnersCounterAndThePeakRemembersTheMost) {
    const int64_t images = MemoryCounters::held(MemoryOwner::Images);
    const int64_t fonts = MemoryCounters::held(MemoryOwner::FontAtlases);
    const int64_t total = MemoryCounters::heldTotal();
    MemoryCounters::resetPeaks();
    {
        MemoryCharge charge(MemoryOwner::Images);
        charge.set(1000);
        EXPECT_EQ(MemoryCounters::held(MemoryOwner::Images), images + 1000);
        // Setting replaces the earlier amount rather than adding to it, so the counter ends 400
        // above the start, not 1400.
        charge.set(400);
        EXPECT_EQ(MemoryCounters::held(MemoryOwner::Images), images + 400);
        EXPECT_EQ(MemoryCounters::peak(MemoryOwner::Images), images + 1000);

        // Handed to another owner: one counter falls as the other rises, the total stays.
        charge.setOwner(MemoryOwner::FontAtlases);
        EXPECT_EQ(MemoryCounters::held(MemoryOwner::Images), images);
        EXPECT_EQ(MemoryCounters::held(MemoryOwner::FontAtlases), fonts + 400);
        EXPECT_EQ(MemoryCounters::heldTotal(), total + 400);
        EXPECT_EQ(MemoryCounters::peakTotal(), total + 1000);
    }
    // The charge's end gives back what it still held.
    EXPECT_EQ(MemoryCounters::held(MemoryOwner::FontAtlases), fonts);
    EXPECT_EQ(MemoryCounters::heldTotal(), total);

    // A reset brings each peak down to what is held now, not to zero.
    MemoryCounters::resetPeaks();
    EXPECT_EQ(MemoryCounters::peak(MemoryOwner::Images), images);
    EXPECT_EQ(MemoryCounters::peakTotal(), total);
}

} // namespace
} // namespace engine
