#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// UTF-8 text as code points and back. Malformed input (stray continuation bytes, overlong forms, surrogates,
// values past U+10FFFF, a sequence cut short) decodes to one U+FFFD per bad sequence, so every byte string has
// a well-defined length and nothing reads past the end.

constexpr char32_t kReplacement = 0xFFFD;

std::u32string decode(std::string_view text);
std::string encode(std::u32string_view codePoints);
void append(std::string& out, char32_t codePoint);

// Code points in the text, counted as decode() would.
size_t length(std::string_view text);
// The longest prefix of whole code points holding at most maxCodePoints of them (never a split sequence).
std::string_view prefix(std::string_view text, size_t maxCodePoints);
// The text without its last code point (empty stays empty).
std::string_view dropLast(std::string_view text);

} // namespace engine::utf8
