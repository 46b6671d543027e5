/*
 * Keeps a picture as one vector of four bytes per pixel, row after row with no padding, and does
 * the painting on it. The mixing operations, fillRect and drawImage, end in blend; the plain
 * copies, copyFrom and extrudeEdges, end in set. Both drop pixels outside the picture, so shapes
 * may overhang its edges.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

// Moves each channel by |amount| of its distance to black or white and leaves alpha alone: 100
// becomes 60 at -0.4 and 162 at 0.4. Beyond -1..1 the result would overshoot the byte range.
Rgba Rgba::shaded(float amount) const {
    const auto mix = [amount](uint8_t c) {
        const float target = amount < 0 ? 0.0f : 255.0f;
        const float t = std::abs(amount);
        return static_cast<uint8_t>(std::lround(c + (target - c) * t));
    };
    return {mix(r), mix(g), mix(b), a};
}

Image::Image(int width, int height, Rgba fill) : _width(width), _height(height) {
    // Widened before multiplying, so a large picture does not overflow int. Sizes must not be
    // negative, as the cast would make them huge.
    _pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    this->fill(fill);
}

Rgba Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return {0, 0, 0, 0};
    }
    const uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::set(int x, int y, Rgba colour) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

void Image::blend(int x, int y, Rgba colour, float coverage) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    // The paint's real opacity: alpha 128 at coverage 0.5 gives about 0.25.
    const float sa = colour.a / 255.0f * clamp01(coverage);
    if (sa <= 0.0f) {
        return;
    }
    uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    if (sa >= 1.0f || p[3] == 0) {
        // Opaque paint, or paint on nothing: no mixing to do.
        p[0] = colour.r;
        p[1] = colour.g;
        p[2] = colour.b;
        p[3] = static_cast<uint8_t>(std::lround(sa * 255.0f));
        return;
    }
    const float da = p[3] / 255.0f;
    // Two half-opaque layers give 0.5 + 0.5 * 0.5 = 0.75. It cannot be zero here, as sa is above
    // zero, so the division below holds.
    const float oa = sa + da * (1.0f - sa);
    const auto channel = [&](uint8_t s, uint8_t d) {
        // Each colour is weighted by its own alpha; dividing by the joint alpha brings the sum
        // back to straight alpha.
        const float v = (s * sa + d * da * (1.0f - sa)) / oa;
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
    };
    p[0] = channel(colour.r, p[0]);
    p[1] = channel(colour.g, p[1]);
    p[2] = channel(colour.b, p[2]);
    p[3] = static_cast<uint8_t>(std::lround(oa * 255.0f));
}

void Image::fill(Rgba colour) {
    for (size_t i = 0; i < _pixels.size(); i += 4) {
        _pixels[i] = colour.r;
        _pixels[i + 1] = colour.g;
        _pixels[i + 2] = colour.b;
        _pixels[i + 3] = colour.a;
    }
}

void Image::fillRect(float x, float y, float w, float h, Rgba colour) {
    const int x0 = std::max(0, static_cast<int>(std::floor(x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(y)));
    const int x1 = std::min(_width, static_cast<int>(std::ceil(x + w)));
    const int y1 = std::min(_height, static_cast<int>(std::ceil(y + h)));
    for (int py = y0; py < y1; ++py) {
        // Length of the overlap between the pixel and the rectangle. With y = 1.25 and h = 1.5,
        // rows 1 and 2 are visited and each gets 0.75.
        const float cy = clamp01(std::min(py + 1.0f, y + h) - std::max(static_cast<float>(py), y));
        for (int px = x0; px < x1; ++px) {
            const float cx = clamp01(std::min(px + 1.0f, x + w) - std::max(static_cast<float>(px), x));
            blend(px, py, colour, cx * cy);
        }
    }
}

void Image::copyFrom(const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height(); ++sy) {
        const int ty = y + sy;
        if (ty < 0 || ty >= _height) {
            continue;
        }
        for (int sx = 0; sx < src.width(); ++sx) {
            set(x + sx, ty, src.at(sx, sy));
        }
    }
}

void Image::extrudeEdges(int x, int y, int width, int height, int by) {
    if (width <= 0 || height <= 0) {
        return;
    }
    // Without the check on the source, at() would return transparent black for an outside pixel
    // and set() would stamp that into the picture.
    const auto inside = [this](int px, int py) { return px >= 0 && py >= 0 && px < _width && py < _height; };
    const auto copy = [&](int fromX, int fromY, int toX, int toY) {
        if (inside(fromX, fromY) && inside(toX, toY)) {
            set(toX, toY, at(fromX, fromY));
        }
    };
    for (int row = y; row < y + height; ++row) {
        for (int step = 1; step <= by; ++step) {
            copy(x, row, x - step, row);
            copy(x + width - 1, row, x + width - 1 + step, row);
        }
    }
    // The rows go out from the widened columns, so the corners repeat the corner pixels.
    for (int column = x - by; column < x + width + by; ++column) {
        for (int step = 1; step <= by; ++step) {
            copy(column, y, column, y - step);
            copy(column, y + height - 1, column, y + height - 1 + step);
        }
    }
}

void Image::drawImage(const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height(); ++sy) {
        for (int sx = 0; sx < src.width(); ++sx) {
            const Rgba c = src.at(sx, sy);
            if (c.a != 0) {
                blend(x + sx, y + sy, c);
            }
        }
    }
}

} // namespace content
