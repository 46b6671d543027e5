/*
 * Builds test audio in memory: header fields go out one by one as little-endian bytes, followed by
 * the samples, so no sound file is needed on disk.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace koboru_test {

// A mono 16-bit PCM WAV file of a sine tone, built in memory.
inline std::string sineWav(float seconds, int rate = 22050, float hertz = 440.0f) {
    // The fraction is cut off: 0.5 seconds at 22050 gives 11025 frames.
    const uint32_t frames = static_cast<uint32_t>(seconds * static_cast<float>(rate));
    const uint32_t dataBytes = frames * 2;
    std::string out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    // Counts what follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // header, then the samples.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        // Going through int16_t keeps negative samples as two's complement.
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000.0 * std::sin(2.0 * M_PI * hertz * t))));
    }
    return out;
}

} // namespace koboru_test
