#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Resamples interleaved 16-bit PCM by linear interpolation so that, played at the same rate, it sounds
// `pitch` times faster and higher (2 is an octave up at half the length). Channels are kept apart. The output
// holds the frames at source positions 0, pitch, 2·pitch, … up to the last source frame.
std::vector<int16_t> shiftPitch(const int16_t* samples, size_t frames, int channels, float pitch);

} // namespace engine
