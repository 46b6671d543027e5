#include "Image.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Signed distance from (px, py) to a rounded rectangle given by its centre, half size and corner radius;
// negative inside.
float roundRectDistance(float px, float py, float cx, float cy, float hw, float hh, float radius) {
    const float qx = std::abs(px - cx) - (hw - radius);
    const float qy = std::abs(py - cy) - (hh - radius);
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Approximate signed distance to an ellipse (exact for circles), good enough for a one-pixel edge ramp.
float ellipseDistance(float px, float py, float cx, float cy, float rx, float ry) {
    const float dx = (px - cx) / rx;
    const float dy = (py - cy) / ry;
    const float k = std::sqrt(dx * dx + dy * dy);
    if (k == 0.0f) {
        return -std::min(rx, ry);
    }
    // Gradient length of the implicit function scales the normalised distance back to pixels.
    const float gx = dx / rx;
    const float gy = dy / ry;
    const float g = std::sqrt(gx * gx + gy * gy) / k;
    return (k - 1.0f) / std::max(g, 1e-6f);
}

} // namespace

Rgba Rgba::shaded(float amount) const {
    const auto mix = [amount](uint8_t c) {
        const float target = amount < 0 ? 0.0f : 255.0f;
        const float t = std::abs(amount);
        return static_cast<uint8_t>(std::lround(c + (target - c) * t));
    };
    return {mix(r), mix(g), mix(b), a};
}

Image::Image(int width, int height, Rgba fill) : _width(width), _height(height) {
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
    const float oa = sa + da * (1.0f - sa);
    const auto channel = [&](uint8_t s, uint8_t d) {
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
        const float cy = clamp01(std::min(py + 1.0f, y + h) - std::max(static_cast<float>(py), y));
        for (int px = x0; px < x1; ++px) {
            const float cx = clamp01(std::min(px + 1.0f, x + w) - std::max(static_cast<float>(px), x));
            blend(px, py, colour, cx * cy);
        }
    }
}

void Image::fillRoundRect(float x, float y, float w, float h, float radius, Rgba colour) {
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    const float cx = x + w / 2;
    const float cy = y + h / 2;
    const int x0 = std::max(0, static_cast<int>(std::floor(x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(y)));
    const int x1 = std::min(_width, static_cast<int>(std::ceil(x + w)));
    const int y1 = std::min(_height, static_cast<int>(std::ceil(y + h)));
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            const float d = roundRectDistance(px + 0.5f, py + 0.5f, cx, cy, w / 2, h / 2, radius);
            blend(px, py, colour, 0.5f - d);
        }
    }
}

void Image::strokeRoundRect(float x, float y, float w, float h, float radius, float thickness, Rgba colour) {
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    const float cx = x + w / 2;
    const float cy = y + h / 2;
    const int x0 = std::max(0, static_cast<int>(std::floor(x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(y)));
    const int x1 = std::min(_width, static_cast<int>(std::ceil(x + w)));
    const int y1 = std::min(_height, static_cast<int>(std::ceil(y + h)));
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            const float d = roundRectDistance(px + 0.5f, py + 0.5f, cx, cy, w / 2, h / 2, radius);
            const float outer = 0.5f - d;
            const float inner = 0.5f + d + thickness;
            blend(px, py, colour, std::min(clamp01(outer), clamp01(inner)));
        }
    }
}

void Image::fillEllipse(float cx, float cy, float rx, float ry, Rgba colour) {
    if (rx <= 0 || ry <= 0) {
        return;
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - rx - 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - ry - 1)));
    const int x1 = std::min(_width, static_cast<int>(std::ceil(cx + rx + 1)));
    const int y1 = std::min(_height, static_cast<int>(std::ceil(cy + ry + 1)));
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            blend(px, py, colour, 0.5f - ellipseDistance(px + 0.5f, py + 0.5f, cx, cy, rx, ry));
        }
    }
}

void Image::strokeEllipse(float cx, float cy, float rx, float ry, float thickness, Rgba colour) {
    if (rx <= 0 || ry <= 0) {
        return;
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - rx - 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - ry - 1)));
    const int x1 = std::min(_width, static_cast<int>(std::ceil(cx + rx + 1)));
    const int y1 = std::min(_height, static_cast<int>(std::ceil(cy + ry + 1)));
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            const float d = ellipseDistance(px + 0.5f, py + 0.5f, cx, cy, rx, ry);
            blend(px, py, colour, std::min(clamp01(0.5f - d), clamp01(0.5f + d + thickness)));
        }
    }
}

void Image::fillPolygon(const std::vector<std::pair<float, float>>& points, Rgba colour) {
    if (points.size() < 3) {
        return;
    }
    float minX = points[0].first, maxX = minX, minY = points[0].second, maxY = minY;
    for (const auto& [px, py] : points) {
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int x1 = std::min(_width, static_cast<int>(std::ceil(maxX)));
    const int y1 = std::min(_height, static_cast<int>(std::ceil(maxY)));
    constexpr int kSamples = 4;
    std::vector<float> crossings;
    for (int py = y0; py < y1; ++py) {
        std::vector<int> hits(static_cast<size_t>(std::max(0, x1 - x0)), 0);
        for (int sy = 0; sy < kSamples; ++sy) {
            const float y = py + (sy + 0.5f) / kSamples;
            crossings.clear();
            for (size_t i = 0; i < points.size(); ++i) {
                const auto& [ax, ay] = points[i];
                const auto& [bx, by] = points[(i + 1) % points.size()];
                if ((ay <= y && by > y) || (by <= y && ay > y)) {
                    crossings.push_back(ax + (y - ay) / (by - ay) * (bx - ax));
                }
            }
            std::sort(crossings.begin(), crossings.end());
            for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
                for (int px = x0; px < x1; ++px) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const float x = px + (sx + 0.5f) / kSamples;
                        if (x >= crossings[i] && x < crossings[i + 1]) {
                            ++hits[static_cast<size_t>(px - x0)];
                        }
                    }
                }
            }
        }
        for (int px = x0; px < x1; ++px) {
            const int h = hits[static_cast<size_t>(px - x0)];
            if (h > 0) {
                blend(px, py, colour, static_cast<float>(h) / (kSamples * kSamples));
            }
        }
    }
}

void Image::drawLine(float x0, float y0, float x1, float y1, float thickness, Rgba colour) {
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0f) {
        fillEllipse(x0, y0, thickness / 2, thickness / 2, colour);
        return;
    }
    const float nx = -dy / length * thickness / 2;
    const float ny = dx / length * thickness / 2;
    fillPolygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, colour);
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
