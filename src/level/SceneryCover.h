#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class SpriteFrame;
class Texture2D;
} // namespace engine

namespace Koboru {

// Which pixel rows of the parallax pictures a player can see, so the rows' sprites fill only those. Every row's
// picture stands on the bottom of the view; a nearer row is drawn over the farther ones, and where it spans the
// view with pixels opaque across its whole width, nothing of a farther row shows there. Each cut keeps a texel
// to spare, so linear filtering samples at the drawn edges exactly what the whole picture gave.
class SceneryCover {
public:
    // Pixel rows of a picture, top row 0: [visibleTop, visibleBottom) holds every pixel with any alpha (empty when
    // visibleTop == visibleBottom); from opaqueTop to the bottom every pixel is opaque (opaqueTop == height when
    // the bottom row is not).
    struct PictureRows {
        int height = 0;
        int visibleTop = 0;
        int visibleBottom = 0;
        int opaqueTop = 0;
    };
    // rgba: width * height pixels, top row first, alpha in the fourth byte.
    static PictureRows measure(const uint8_t* rgba, int width, int height);

    struct Row {
        PictureRows rows;
        // Texture pixels per design unit.
        float pixelsPerUnit = 1.0f;
        // Its copies span the view side by side and draw its pixels unchanged (full opacity, no tint).
        bool spansView = false;
    };
    // The pixel rows to draw, [first, last) from the top, of each row given nearest first; never empty, so a
    // row's children keep their parent drawn.
    struct Drawn {
        int first = 0;
        int last = 0;
    };
    static std::vector<Drawn> drawnRows(const std::vector<Row>& nearestFirst);

    // A row of a texture's picture, measured from the pixels it keeps in memory (without them, the whole picture
    // that covers nothing); spansView is left to the caller.
    static Row rowOf(const engine::Texture2D& texture);
    // The texture's frame of those pixel rows, keeping the whole picture's size and place (autoreleased).
    static engine::SpriteFrame* frameOf(engine::Texture2D* texture, const Drawn& drawn);
};

} // namespace Koboru
