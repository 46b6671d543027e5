/*
 * Steps through the source `pitch` frames at a time and blends the two frames around each
 * position.
 */
#include "engine/audio/PitchShift.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::vector<int16_t> shiftPitch(const int16_t* samples, size_t frames, int channels, float pitch) {
    std::vector<int16_t> out;
    // Zero frames would make frames - 1 wrap around; the negated test also rejects a NaN pitch.
    if (frames == 0 || channels <= 0 || !(pitch > 0.0f)) {
        return out;
    }
    const size_t ch = static_cast<size_t>(channels);
    // Five frames at pitch 2 give floor(4 / 2) + 1 = 3, read at 0, 2 and 4.
    const size_t outFrames = static_cast<size_t>(std::floor(static_cast<double>(frames - 1) / pitch)) + 1;
    out.resize(outFrames * ch);
    for (size_t i = 0; i < outFrames; ++i) {
        const double position = static_cast<double>(i) * pitch;
        const size_t i0 = std::min(static_cast<size_t>(position), frames - 1);
        // At the last frame both indexes meet, so nothing past the end is read.
        const size_t i1 = std::min(i0 + 1, frames - 1);
        const double frac = position - static_cast<double>(i0);
        for (size_t c = 0; c < ch; ++c) {
            const double a = samples[i0 * ch + c];
            const double b = samples[i1 * ch + c];
            out[i * ch + c] = static_cast<int16_t>(std::lround(a + (b - a) * frac));
        }
    }
    return out;
}

} // namespace engine
