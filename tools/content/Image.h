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

// A straight-alpha RGBA picture: what the art drawers (cairo, ArtCanvas) hand over, and what labels, sheets and
// PNG files are made from. Pixel (0, 0) is the top-left corner, as in the PNG files and sprite sheets it ends up
// in. Rectangles are anti-aliased by their pixel coverage and composited source-over.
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

    // Copies (no blending) src into this picture with its top-left at (x, y); parts outside are cut.
    void copyFrom(const Image& src, int x, int y);
    // Composites src over this picture.
    void drawImage(const Image& src, int x, int y);
    // Repeats the border pixels of the rectangle (x, y, width, height) outwards by `by` pixels on every side, the
    // corners from the corner pixels; what falls outside the picture is cut.
    void extrudeEdges(int x, int y, int width, int height, int by);

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
};

} // namespace content
