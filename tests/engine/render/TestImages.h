/*
 * Makes pictures and files for the render tests: a paint function becomes raw RGBA bytes, Image
 * encodes those as a PNG, and the writers put bytes or text on disk.
 */
#pragma once

#include "engine/base/Color.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace engine::testimages {

// RGBA pixels (top row first) painted by a function of (x, y).
inline std::vector<uint8_t> pixels(int w, int h, const std::function<Color4B(int, int)>& paint) {
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color4B c = paint(x, y);
            // Four bytes per pixel, row after row: in a picture 5 wide, pixel (2, 1) starts at (1
            // * 5 + 2) * 4 = 28.
            uint8_t* p = &out[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return out;
}

inline std::vector<uint8_t> png(int w, int h, const std::function<Color4B(int, int)>& paint) {
    Image image;
    const std::vector<uint8_t> rgba = pixels(w, h, paint);
    image.initWithRawData(rgba.data(), w, h);
    return image.encodePNG();
}

inline std::vector<uint8_t> solidPNG(int w, int h, Color4B colour) {
    return png(w, h, [colour](int, int) { return colour; });
}

inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The stream closes when the function returns, so a caller can read the complete file straight
    // away.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void writeText(const std::string& path, const std::string& text) {
    // Binary mode keeps newlines as they are, so text read back can be compared exactly with what
    // was written.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace engine::testimages
