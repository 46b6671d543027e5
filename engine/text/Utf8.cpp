/*
 * Converts between UTF-8 bytes and code points. The reading functions all step through the text
 * with the same decoder, so they agree on where a code point starts and ends even in malformed
 * input, and a prefix cut at length() is the whole text. Writing goes through append(), which puts
 * the replacement character in place of values UTF-8 cannot carry.
 */
#include "engine/text/Utf8.h"

namespace engine::utf8 {

namespace {

// Decodes one sequence at text[i]; returns its length in bytes (at least 1) and the code point.
size_t next(std::string_view text, size_t i, char32_t& out) {
    // Plain char may be signed, and a negative byte would pass the ASCII test below.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        out = lead;
        return 1;
    }
    size_t count;
    char32_t value;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        count = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        out = kReplacement;
        return 1;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC. The loop stops early
    // at the end of the text or at a byte that is no continuation.
    size_t k = 1;
    for (; k < count && i + k < text.size(); ++k) {
        const unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80) {
            break;
        }
        value = (value << 6) | (c & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80. For E2 82 41, k is 2, so
    // the 41 is read next as "A".
    if (k < count || value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        // Skip the lead and the continuation bytes that belonged to it, no further.
        out = kReplacement;
        return k;
    }
    out = value;
    return count;
}

} // namespace

std::u32string decode(std::string_view text) {
    std::u32string out;
    // A code point takes at least one byte, so this is enough without regrowth.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t c;
        i += next(text, i, c);
        out.push_back(c);
    }
    return out;
}

void append(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = kReplacement;
    }
    // The lead byte holds the top bits and each later byte six more: U+00E9 becomes C3 A9.
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string encode(std::u32string_view codePoints) {
    std::string out;
    // Exact for ASCII only; longer sequences make the string grow.
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) {
        append(out, c);
    }
    return out;
}

size_t length(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        char32_t c;
        i += next(text, i, c);
    }
    return count;
}

// The result views the caller's bytes and is valid only as long as they are.
std::string_view prefix(std::string_view text, size_t maxCodePoints) {
    size_t i = 0;
    for (size_t count = 0; count < maxCodePoints && i < text.size(); ++count) {
        char32_t c;
        i += next(text, i, c);
    }
    return text.substr(0, i);
}

// Walks from the front, because stepping back over continuation bytes could group malformed input
// differently from decode(). For 61 C3 A9 the last start is 1, leaving "a".
std::string_view dropLast(std::string_view text) {
    size_t i = 0, last = 0;
    while (i < text.size()) {
        last = i;
        char32_t c;
        i += next(text, i, c);
    }
    return text.substr(0, last);
}

} // namespace engine::utf8
