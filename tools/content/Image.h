#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace content {

struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    Rgba withAlpha(uint8_t alpha) const { return {r, g, b, alpha}; }
    // Towards black (amount < 0) or white (amount > 0), amount in -1..1.
    Rgba shaded(float amount) const;
    // Perceived brightness 0..255, to pick a readable text colour.
    int luma() const { return (r * 299 + g * 587 + b * 114) / 1000; }
    bool operator==(const Rgba&) const = default;
};

// A straight-alpha RGBA picture with the few drawing operations placeholder art needs. Pixel (0, 0) is the
// top-left corner, as in the PNG files and sprite sheets it ends up in. Shapes are anti-aliased by their distance
// to the edge (one pixel of ramp), composited source-over, so every run paints the same bytes.
class Image {
public:
    Image() = default;
    Image(int width, int height, Rgba fill = {0, 0, 0, 0});

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width == 0 || _height == 0; }
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    std::vector<uint8_t>& pixels() { return _pixels; }

    Rgba at(int x, int y) const;
    void set(int x, int y, Rgba colour);
    // Source-over with an extra coverage factor 0..1.
    void blend(int x, int y, Rgba colour, float coverage = 1.0f);

    void fill(Rgba colour);
    void fillRect(float x, float y, float w, float h, Rgba colour);
    void fillRoundRect(float x, float y, float w, float h, float radius, Rgba colour);
    // A band of the given thickness just inside the rounded rectangle's edge.
    void strokeRoundRect(float x, float y, float w, float h, float radius, float thickness, Rgba colour);
    void fillEllipse(float cx, float cy, float rx, float ry, Rgba colour);
    void strokeEllipse(float cx, float cy, float rx, float ry, float thickness, Rgba colour);
    // Any simple polygon, filled by the even-odd rule with 4 x 4 samples per pixel.
    void fillPolygon(const std::vector<std::pair<float, float>>& points, Rgba colour);
    void drawLine(float x0, float y0, float x1, float y1, float thickness, Rgba colour);

    // Copies (no blending) src into this picture with its top-left at (x, y); parts outside are cut.
    void copyFrom(const Image& src, int x, int y);
    // Composites src over this picture.
    void drawImage(const Image& src, int x, int y);

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
};

} // namespace content
