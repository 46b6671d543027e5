#include "engine/base/Base64.h"

#include <array>
#include <bit>
#include <cstring>

namespace engine::base64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> makeReverse() {
    std::array<int8_t, 256> table{};
    for (auto& entry : table) {
        entry = -1;
    }
    for (int i = 0; i < 64; ++i) {
        table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    }
    return table;
}

constexpr auto kReverse = makeReverse();

// Two output characters for every 12-bit value, so a group of three bytes costs two lookups.
constexpr std::array<std::array<char, 2>, 4096> makePairs() {
    std::array<std::array<char, 2>, 4096> table{};
    for (int i = 0; i < 4096; ++i) {
        table[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
    }
    return table;
}

constexpr auto kPairs = makePairs();

} // namespace

void encodeTo(const uint8_t* data, size_t length, char* out) {
    char* o = out;
    size_t i = 0;
    // Six bytes at a time from one eight-byte load: four pair lookups, one eight-character store. The load's two
    // extra bytes are still unread input (never text already written), whatever the overlap allowed above.
    for (; i + 8 <= length; i += 6) {
        uint64_t word;
        std::memcpy(&word, data + i, sizeof word);
        if constexpr (std::endian::native == std::endian::little) {
            word = __builtin_bswap64(word);
        }
        const uint64_t v = word >> 16; // the six bytes, first byte highest
        char text[8];
        std::memcpy(text, kPairs[(v >> 36) & 0xFFF].data(), 2);
        std::memcpy(text + 2, kPairs[(v >> 24) & 0xFFF].data(), 2);
        std::memcpy(text + 4, kPairs[(v >> 12) & 0xFFF].data(), 2);
        std::memcpy(text + 6, kPairs[v & 0xFFF].data(), 2);
        std::memcpy(o, text, sizeof text);
        o += 8;
    }
    for (; i + 2 < length; i += 3) {
        const uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
        const auto& high = kPairs[v >> 12];
        const auto& low = kPairs[v & 0xFFF];
        o[0] = high[0];
        o[1] = high[1];
        o[2] = low[0];
        o[3] = low[1];
        o += 4;
    }
    if (i < length) {
        uint32_t v = uint32_t{data[i]} << 16;
        if (i + 1 < length) {
            v |= uint32_t{data[i + 1]} << 8;
        }
        *o++ = kAlphabet[(v >> 18) & 63];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = i + 1 < length ? kAlphabet[(v >> 6) & 63] : '=';
        *o++ = '=';
    }
}

std::string encode(const uint8_t* data, size_t length) {
    std::string out(encodedSize(length), '\0');
    encodeTo(data, length, out.data());
    return out;
}

std::vector<uint8_t> decode(std::string_view text) {
    std::vector<uint8_t> out(text.size() / 4 * 3 + 3);
    uint8_t* o = out.data();
    const auto value = [&text](size_t at) { return kReverse[static_cast<uint8_t>(text[at])]; };
    // Whole groups of four characters first; the first character outside the alphabet ends them.
    size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        const int8_t a = value(i), b = value(i + 1), c = value(i + 2), d = value(i + 3);
        if ((a | b | c | d) < 0) {
            break;
        }
        const uint32_t v = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6) | uint32_t(d);
        *o++ = static_cast<uint8_t>(v >> 16);
        *o++ = static_cast<uint8_t>(v >> 8);
        *o++ = static_cast<uint8_t>(v);
    }
    // Then character by character up to the end or the first character outside the alphabet, keeping every
    // whole byte.
    uint32_t accumulator = 0;
    int bits = 0;
    for (; i < text.size(); ++i) {
        const int8_t v = value(i);
        if (v < 0) {
            break;
        }
        accumulator = (accumulator << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            *o++ = static_cast<uint8_t>((accumulator >> bits) & 0xFF);
        }
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return out;
}

} // namespace engine::base64
