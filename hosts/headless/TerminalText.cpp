/*
 * Walks the text one UTF-8 sequence at a time, copying the printable ones and writing the others
 * byte by byte as hex.
 */
#include "headless/TerminalText.h"

#include "engine/text/Utf8.h"

#include <cstdio>

namespace {

constexpr std::string_view kEncodedReplacement = "\xEF\xBF\xBD";

bool printable(std::string_view sequence) {
    const std::u32string decoded = engine::utf8::decode(sequence);
    if (decoded.size() != 1) {
        return false;
    }
    const char32_t c = decoded[0];
    // A decoded U+FFFD may stand for bad bytes or be a real character of the text; only the exact
    // bytes EF BF BD are the real one.
    if (c == engine::utf8::kReplacement) {
        return sequence == kEncodedReplacement;
    }
    return (c >= 0x20 && c < 0x7F) || c >= 0xA0;
}

} // namespace

std::string escapeForTerminal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        std::string_view sequence = engine::utf8::prefix(text, 1);
        // When no whole sequence can be taken, one byte is, so the loop always moves on.
        if (sequence.empty()) {
            sequence = text.substr(0, 1);
        }
        if (printable(sequence)) {
            out += sequence;
        } else {
            for (const char byte : sequence) {
                char hex[5];
                // The cast stops sign extension: byte 0x9B prints as \x9B, four characters and the
                // terminator filling the buffer.
                std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(byte));
                out += hex;
            }
        }
        text.remove_prefix(sequence.size());
    }
    return out;
}
