/*
 * Checks that shiftPitch resamples interleaved 16-bit audio by reading the input at a step equal
 * to the pitch, with each channel kept apart, and that unusable input gives an empty result.
 */
#include "engine/audio/PitchShift.h"

#include <gtest/gtest.h>

namespace {

TEST(PitchShift, ResamplesEachChannelApart) {
    // Stereo ramps: left rises by 100 per frame, right falls by 100, so a mixed-up channel shows at once.
    std::vector<int16_t> stereo;
    for (int i = 0; i < 8; ++i) {
        stereo.push_back(static_cast<int16_t>(100 * i));
        stereo.push_back(static_cast<int16_t>(-100 * i));
    }
    struct Case {
        float pitch;
        std::vector<int16_t> expected;
    };
    // Output stops at the last input frame, number 7. Pitch 2 reads frames 0, 2, 4 and 6; pitch
    // 0.5 gives 15 frames, with the midpoints interpolated, such as 50 between 0 and 100.
    const Case cases[] = {
        {1.0f, stereo},
        {2.0f, {0, 0, 200, -200, 400, -400, 600, -600}},
        {0.5f, {0,    0,   50,   -50, 100,  -100, 150,  -150, 200,  -200, 250,  -250, 300,  -300, 350,
                -350, 400, -400, 450, -450, 500,  -500, 550,  -550, 600,  -600, 650,  -650, 700,  -700}},
        {3.0f, {0, 0, 300, -300, 600, -600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        EXPECT_EQ(engine::shiftPitch(stereo.data(), 8, 2, c.pitch), c.expected);
    }
}

TEST(PitchShift, DegenerateInputGivesWhatItCan) {
    const int16_t one[] = {42};
    // A single frame has no neighbour to blend with and comes back as it is.
    EXPECT_EQ(engine::shiftPitch(one, 1, 1, 2.0f), std::vector<int16_t>{42});
    EXPECT_TRUE(engine::shiftPitch(one, 0, 1, 2.0f).empty());
    EXPECT_TRUE(engine::shiftPitch(one, 1, 1, 0.0f).empty());
    EXPECT_TRUE(engine::shiftPitch(one, 1, 0, 1.0f).empty());
}

} // namespace
