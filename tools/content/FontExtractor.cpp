/*
 * Cuts one font face out of a collection held in memory. It copies the face's table directory,
 * then appends each table and points its record at the new place, and last recomputes the checksum
 * field, which depends on the finished bytes. Offsets are checked against the input size before
 * use; a failed check sets error and returns an empty vector.
 */
#include "FontExtractor.h"

#include <algorithm>

namespace content {

namespace {

constexpr size_t kOffsetTableSize = 12;
constexpr size_t kTableRecordSize = 16;
constexpr uint32_t kChecksumMagic = 0xB1B0AFBAu;
constexpr size_t kHeadAdjustmentOffset = 8;

uint32_t read32(const std::vector<uint8_t>& b, size_t at) {
    // The casts come before the shifts because a byte of 128 or more, promoted to int, would
    // overflow when shifted by 24.
    return (static_cast<uint32_t>(b[at]) << 24) | (static_cast<uint32_t>(b[at + 1]) << 16) |
           (static_cast<uint32_t>(b[at + 2]) << 8) | b[at + 3];
}

uint16_t read16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>((b[at] << 8) | b[at + 1]);
}

void write32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v >> 24);
    b[at + 1] = static_cast<uint8_t>(v >> 16);
    b[at + 2] = static_cast<uint8_t>(v >> 8);
    b[at + 3] = static_cast<uint8_t>(v);
}

uint32_t checksum(const std::vector<uint8_t>& b) {
    uint32_t sum = 0;
    for (size_t i = 0; i < b.size(); i += 4) {
        uint32_t word = 0;
        for (size_t j = 0; j < 4; ++j) {
            // Missing bytes of the last word count as zero; the sum wraps at 32 bits.
            word = (word << 8) | (i + j < b.size() ? b[i + j] : 0);
        }
        sum += word;
    }
    return sum;
}

} // namespace

std::vector<uint8_t> FontExtractor::extractFace(const std::vector<uint8_t>& font, uint32_t face, std::string& error) {
    if (font.size() < kOffsetTableSize) {
        error = "too short for a font";
        return {};
    }
    if (!(font[0] == 't' && font[1] == 't' && font[2] == 'c' && font[3] == 'f')) {
        return font;
    }
    const uint32_t faces = read32(font, 8);
    if (face >= faces || 12 + 4 * static_cast<size_t>(faces) > font.size()) {
        error = "the collection has no face " + std::to_string(face);
        return {};
    }
    const size_t directory = read32(font, 12 + 4 * static_cast<size_t>(face));
    if (directory + kOffsetTableSize > font.size()) {
        error = "the face's table directory lies outside the file";
        return {};
    }
    const uint16_t tables = read16(font, directory + 4);
    const size_t headerSize = kOffsetTableSize + kTableRecordSize * tables;
    if (directory + headerSize > font.size()) {
        error = "the face's table directory lies outside the file";
        return {};
    }
    std::vector<uint8_t> out(font.begin() + static_cast<long>(directory),
                             font.begin() + static_cast<long>(directory + headerSize));
    size_t headAt = 0;
    bool hasHead = false;
    for (uint16_t t = 0; t < tables; ++t) {
        const size_t record = kOffsetTableSize + kTableRecordSize * t;
        // Read from the copied record before it is overwritten; it counts from the start of the
        // whole collection.
        const uint32_t offset = read32(out, record + 8);
        const uint32_t length = read32(out, record + 12);
        if (static_cast<size_t>(offset) + length > font.size()) {
            error = "a table lies outside the file";
            return {};
        }
        // Padding must come before the new offset is taken: a table ending at 226 puts the next
        // one at 228.
        while (out.size() % 4 != 0) {
            out.push_back(0);
        }
        write32(out, record + 8, static_cast<uint32_t>(out.size()));
        // A shorter head table has no room for the field at bytes 8 to 11.
        if (out[record] == 'h' && out[record + 1] == 'e' && out[record + 2] == 'a' && out[record + 3] == 'd' &&
            length >= kHeadAdjustmentOffset + 4) {
            headAt = out.size();
            hasHead = true;
        }
        out.insert(out.end(), font.begin() + offset, font.begin() + offset + length);
    }
    while (out.size() % 4 != 0) {
        out.push_back(0);
    }
    if (hasHead) {
        // The field must be zero while the sum is taken; the difference then makes the whole file
        // add up to the magic constant, modulo 2^32.
        write32(out, headAt + kHeadAdjustmentOffset, 0);
        write32(out, headAt + kHeadAdjustmentOffset, kChecksumMagic - checksum(out));
    }
    return out;
}

} // namespace content
