/*
 * Finds the part of an RGBA frame with non-zero alpha, plus a small margin, and tells how far its
 * centre lies from the frame's centre, with y pointing up.
 */
#include "FrameTrim.h"

#include <algorithm>

namespace content {

namespace {

constexpr int kSpareTexels = 1;

} // namespace

FrameTrim::Rect FrameTrim::visibleRect(const uint8_t* rgba, int width, int height) {
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            if (row[x * 4 + 3] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        // A fully transparent frame yields one texel, or none along a zero side.
        return Rect{0, 0, std::min(width, 1), std::min(height, 1)};
    }
    left = std::max(0, left - kSpareTexels);
    top = std::max(0, top - kSpareTexels);
    right = std::min(width - 1, right + kSpareTexels);
    bottom = std::min(height - 1, bottom + kSpareTexels);
    return Rect{left, top, right - left + 1, bottom - top + 1};
}

FrameTrim::Offset FrameTrim::offsetOf(const Rect& trimmed, int width, int height) {
    // In a 10 by 10 frame, the rectangle {0, 3, 2, 3} gives -4 and 0.5.
    return Offset{trimmed.x + trimmed.width / 2.0 - width / 2.0, height / 2.0 - (trimmed.y + trimmed.height / 2.0)};
}

} // namespace content
