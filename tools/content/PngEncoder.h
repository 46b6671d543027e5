#pragma once

#include "Image.h"

#include <cstdint>
#include <vector>

namespace content {

// Writes pictures as 8-bit RGBA PNG files. A row equal to the one above takes the "up" filter, every other row
// "sub", and the data is deflated at a fixed level, so the same picture always gives the same bytes.
class PngEncoder {
public:
    static std::vector<uint8_t> encode(const Image& image);
};

} // namespace content
