/*
 * Turns the text of a tile layer into cell values by one of two routes. CSV text is parsed number
 * by number straight into the cells. Base64 text is stripped of whitespace and checked, decoded to
 * bytes, decompressed if a compression is named, and only then unpacked four bytes to a cell. Each
 * stage compares its size with the one the layer calls for, so a result of the wrong length is
 * refused rather than padded or cut. Errors travel as strings, where an empty one means success.
 */
#include "engine/io/TMXCellData.h"

#include "engine/base/Base64.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <zlib.h>
#include <zstd.h>

namespace engine::tmx {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Whitespace removed; anything else outside the alphabet, or padding anywhere but at the end, is refused.
bool compactBase64(std::string_view text, std::string& out) {
    // Padding is counted as it passes, so any other character after the first '=' is refused. Text
    // without padding may have any length here; text with it must come to a multiple of four, so
    // "QUI=" passes and "QUI==" does not.
    out.clear();
    out.reserve(text.size());
    size_t padding = 0;
    for (const char c : text) {
        if (isSpace(c)) {
            continue;
        }
        if (c == '=') {
            ++padding;
        } else if (padding > 0 || !isBase64Char(c)) {
            return false;
        }
        out += c;
    }
    return padding <= 2 && (padding == 0 || out.size() % 4 == 0);
}

// Needs count * 4 readable bytes, which the callers establish first. Building each value by shifts
// gives the same result on any host byte order and needs no alignment: bytes 05 00 00 80 become
// 0x80000005, tile 5 with the horizontal flip bit.
void unpackCells(const uint8_t* bytes, size_t count, std::vector<uint32_t>& cells) {
    cells.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* b = bytes + i * 4;
        cells[i] = uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
    }
}

// zlib and gzip streams both (window bits 15 + 32 detect the header).
std::string inflateInto(const std::vector<uint8_t>& input, std::vector<uint8_t>& output, size_t expected) {
    // Zeroed because inflateInit2 reads the allocator and input fields; null allocators select
    // zlib's own.
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        return "cannot start inflating";
    }
    // One spare byte tells a stream that is too long from one that is exactly right.
    output.resize(expected + 1);
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    // One call is enough since all input and the whole output buffer are given at once.
    // Z_STREAM_END comes back only if the stream finished within that buffer.
    const int rc = inflate(&stream, Z_FINISH);
    const size_t produced = stream.total_out;
    inflateEnd(&stream);
    // With 16 bytes expected the buffer holds 17: a 40-byte stream stops unfinished at 17 and is
    // reported as too long, while one that breaks off at 10 counts as damaged or truncated.
    if (rc != Z_STREAM_END) {
        return produced > expected ? "more data than the layer size" : "damaged or truncated compressed data";
    }
    if (produced != expected) {
        return "decompressed size " + std::to_string(produced) + " is not " + std::to_string(expected) + " bytes";
    }
    return {};
}

std::string zstdInto(const std::vector<uint8_t>& input, std::vector<uint8_t>& output, size_t expected) {
    // With the spare byte, a frame one byte too long still decompresses and gets the size message
    // below; a longer one fails inside zstd with its own error.
    output.resize(expected + 1);
    const size_t produced = ZSTD_decompress(output.data(), output.size(), input.data(), input.size());
    if (ZSTD_isError(produced)) {
        return std::string("zstd: ") + ZSTD_getErrorName(produced);
    }
    if (produced != expected) {
        return "decompressed size " + std::to_string(produced) + " is not " + std::to_string(expected) + " bytes";
    }
    return {};
}

} // namespace

std::string decodeCsvCells(std::string_view text, size_t count, std::vector<uint32_t>& cells) {
    cells.clear();
    cells.reserve(count);
    const char* p = text.data();
    const char* const end = p + text.size();
    auto skipSpace = [&] {
        while (p < end && isSpace(*p)) {
            ++p;
        }
    };
    skipSpace();
    while (p < end) {
        // Parsed as 64 bits so that 4294967296 is seen as too large instead of wrapping to 0. A
        // minus sign is refused by from_chars for an unsigned type.
        uint64_t value = 0;
        const auto [next, ec] = std::from_chars(p, end, value);
        if (ec != std::errc() || value > std::numeric_limits<uint32_t>::max()) {
            return "bad number at offset " + std::to_string(p - text.data());
        }
        // Checked before the push, so overlong text is dropped at the first surplus number and the
        // vector never outgrows its reservation.
        if (cells.size() == count) {
            return "more than " + std::to_string(count) + " cells";
        }
        cells.push_back(static_cast<uint32_t>(value));
        p = next;
        skipSpace();
        if (p == end) {
            break;
        }
        if (*p != ',') {
            return "expected a comma at offset " + std::to_string(p - text.data());
        }
        // After a trailing comma this reaches the end and the loop stops, so "1,2," gives two
        // cells.
        ++p;
        skipSpace();
    }
    if (cells.size() != count) {
        return std::to_string(cells.size()) + " cells instead of " + std::to_string(count);
    }
    return {};
}

std::string decodeBase64Cells(std::string_view text, std::string_view compression, size_t count,
                              std::vector<uint32_t>& cells) {
    std::string compact;
    if (!compactBase64(text, compact)) {
        return "not base64";
    }
    const std::vector<uint8_t> decoded = base64::decode(compact);
    const size_t expected = count * 4;
    if (compression.empty()) {
        if (decoded.size() != expected) {
            return std::to_string(decoded.size()) + " bytes instead of " + std::to_string(expected);
        }
        unpackCells(decoded.data(), count, cells);
        return {};
    }
    std::vector<uint8_t> raw;
    std::string error;
    if (compression == "zlib" || compression == "gzip") {
        error = inflateInto(decoded, raw, expected);
    } else if (compression == "zstd") {
        error = zstdInto(decoded, raw, expected);
    } else {
        return "unknown compression \"" + std::string(compression) + "\"";
    }
    // Success means exactly `expected` bytes were produced; the spare byte at the end of `raw` is
    // never unpacked.
    if (error.empty()) {
        unpackCells(raw.data(), count, cells);
    }
    return error;
}

} // namespace engine::tmx
