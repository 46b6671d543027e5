/*
 * Encodes an image in three steps: filter each row into one raw buffer, compress that buffer with
 * zlib, and wrap the result in PNG chunks.
 */
#include "PngEncoder.h"

#include <zlib.h>

#include <array>
#include <cstring>
#include <string_view>

namespace content {

namespace {

constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr int kDeflateLevel = 6;

void put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// The length counts the data alone, while the checksum covers type and data. That is why start is
// taken after the length has been written.
void putChunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    put32(out, static_cast<uint32_t>(crc));
}

} // namespace

// Expects tightly packed rows of four bytes per pixel, top row first. Returns an empty vector when
// compression fails, so callers must check for that before storing the result.
std::vector<uint8_t> PngEncoder::encode(const Image& image) {
    const int w = image.width();
    const int h = image.height();
    const size_t stride = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> raw;
    raw.reserve((stride + 1) * static_cast<size_t>(h));
    const std::vector<uint8_t>& px = image.pixels();
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = px.data() + static_cast<size_t>(y) * stride;
        const uint8_t* above = y > 0 ? row - stride : nullptr;
        // Flat art repeats whole rows: "up" turns such a row into zeros; otherwise "sub" does that for runs.
        if (above && std::memcmp(row, above, stride) == 0) {
            raw.push_back(2);
            raw.insert(raw.end(), stride, 0);
            continue;
        }
        raw.push_back(1);
        for (size_t i = 0; i < stride; ++i) {
            // Subtracts the same channel of the pixel to the left; the first pixel has none and is
            // stored as is. The result wraps at 256: 10 after 250 is stored as 16, and a reader
            // gets 250 + 16 = 266, which wraps back to 10.
            raw.push_back(static_cast<uint8_t>(row[i] - (i >= 4 ? row[i - 4] : 0)));
        }
    }

    // Goes in as the room available and comes back as the bytes used, so the buffer has to be cut
    // to it afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), kDeflateLevel) != Z_OK) {
        return {};
    }
    packed.resize(packedSize);

    std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(w));
    put32(header, static_cast<uint32_t>(h));
    header.push_back(8); // bit depth
    header.push_back(6); // colour type: RGBA
    header.push_back(0); // deflate
    header.push_back(0); // adaptive filtering
    header.push_back(0); // no interlace
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", {});
    return out;
}

} // namespace content
