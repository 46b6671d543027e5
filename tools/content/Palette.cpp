/*
 * Turns names into repeatable colours and reads colours from text. A name loses its frame number,
 * is hashed, and separate parts of the hash choose hue, saturation and value for the conversion to
 * RGB. The same hash also seeds level layouts and the scatter in drawings, so changing it alters
 * those as well.
 */
#include "Palette.h"

#include <cmath>
#include <string>

namespace content {

uint32_t Palette::hash(std::string_view text) {
    // FNV-1a: small, fixed across platforms and runs.
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Hue is in degrees and may exceed a full turn, but should not be negative; saturation and value
// belong in 0 to 1, as nothing is clamped. For hue 120, saturation 0.5 and value 0.8, c is 0.4, x
// is 0 and m is 0.4, giving 102, 204, 102.
Rgba Palette::fromHsv(float hue, float saturation, float value) {
    const float h = std::fmod(hue, 360.0f) / 60.0f;
    const float c = value * saturation;
    const float x = c * (1.0f - std::abs(std::fmod(h, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
    case 0:
        r = c, g = x;
        break;
    case 1:
        r = x, g = c;
        break;
    case 2:
        g = c, b = x;
        break;
    case 3:
        g = x, b = c;
        break;
    case 4:
        r = x, b = c;
        break;
    default:
        r = c, b = x;
        break;
    }
    const float m = value - c;
    const auto to8 = [m](float v) { return static_cast<uint8_t>(std::lround((v + m) * 255.0f)); };
    return {to8(r), to8(g), to8(b), 255};
}

Rgba Palette::forName(std::string_view name) {
    // A frame number ("-3", "_07") before the extension is left out; other digits ("tapir1") stay part of the name.
    std::string stem(name);
    size_t end = stem.size();
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos) {
        end = dot;
    }
    size_t start = end;
    while (start > 0 && stem[start - 1] >= '0' && stem[start - 1] <= '9') {
        --start;
    }
    // Only the digits go; the separator and extension stay. "bird-12.png" becomes "bird-.png",
    // while "12.png" is kept whole because nothing stands before its digits.
    if (start < end && start > 0 && (stem[start - 1] == '-' || stem[start - 1] == '_')) {
        stem.erase(start, end - start);
    }
    const uint32_t h = hash(stem);
    constexpr float kGoldenAngle = 137.50776f;
    const float hue = static_cast<float>(h % 1024u) * kGoldenAngle;
    // Saturation falls between 0.40 and 0.71 and value between 0.72 and 0.91, so no name gives a
    // grey or very dark colour.
    const float saturation = 0.40f + static_cast<float>((h >> 10) % 32u) / 100.0f;
    const float value = 0.72f + static_cast<float>((h >> 15) % 20u) / 100.0f;
    return fromHsv(hue, saturation, value);
}

Rgba Palette::textOn(Rgba background) {
    return background.luma() > 150 ? Rgba{40, 38, 48, 255} : Rgba{255, 255, 255, 255};
}

// Writes to out only on success, so a caller's default survives bad text.
bool Palette::parse(std::string_view text, Rgba& out) {
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) {
        return false;
    }
    uint8_t channels[4] = {0, 0, 0, 255};
    // Each step reads one pair of digits after the '#': "#ff8000" gives 255, 128 and 0, and alpha
    // keeps its preset 255 unless a fourth pair is present.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int value = 0;
        for (size_t j = 1 + i; j < 3 + i; ++j) {
            const char c = text[j];
            int digit = 0;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            } else {
                return false;
            }
            value = value * 16 + digit;
        }
        channels[i / 2] = static_cast<uint8_t>(value);
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

} // namespace content
