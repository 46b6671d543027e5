#pragma once

#include <cstdint>

namespace content {

// How a sheet frame is trimmed of its transparent margins: the smallest rectangle holding every pixel with any
// alpha, grown by a spare texel on each side (inside the picture), so a quad of the trimmed frame gets from linear
// filtering exactly what the whole picture gave. A wholly transparent picture keeps one pixel.
class FrameTrim {
public:
    struct Rect {
        int x = 0; // from the picture's top-left, pixels
        int y = 0;
        int width = 0;
        int height = 0;
    };
    // rgba: width * height pixels, top row first, alpha in the fourth byte.
    static Rect visibleRect(const uint8_t* rgba, int width, int height);

    // The frame list's "offset": the trimmed rectangle's centre less the picture's, x right and y up, pixels.
    struct Offset {
        double x = 0.0;
        double y = 0.0;
    };
    static Offset offsetOf(const Rect& trimmed, int width, int height);
};

} // namespace content
