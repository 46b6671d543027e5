/*
 * Checks the UTF-8 functions against fixed byte strings and their expected code points. One table
 * feeds both decode and length, so the two must agree on malformed input too. The encode, prefix
 * and dropLast checks use well-formed text.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Utf8Test, DecodesWellFormedAndMalformedText) {
    struct Case {
        const char* name;
        std::string text;
        std::u32string codePoints;
    };
    // A malformed sequence becomes a single U+FFFD however many bytes it has, as with the four of
    // F4 90 80 80. A byte that cannot continue the sequence is kept, like the b after E4.
    const Case cases[] = {
        {"ascii", "ab", U"ab"},
        {"two to four bytes", "\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x98\x80", U"é你😀"},
        {"stray continuation",
         "a\x80"
         "b",
         U"a\uFFFDb"},
        {"cut short at the end", "a\xE4\xBD", U"a\uFFFD"},
        {"cut short before ascii",
         "\xE4"
         "b",
         U"\uFFFDb"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD"},
        {"invalid lead", "\xFF", U"\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8::decode(c.text), c.codePoints) << c.name;
        EXPECT_EQ(utf8::length(c.text), c.codePoints.size()) << c.name;
    }
    EXPECT_EQ(utf8::encode(U"é你😀"), "\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x98\x80");
}

TEST(Utf8Test, CutsOnlyBetweenWholeCodePoints) {
    const std::string text = "a你好b";
    EXPECT_EQ(utf8::prefix(text, 0), "");
    // Counts are code points, not bytes: 2 keeps one byte of "a" and three of "你".
    EXPECT_EQ(utf8::prefix(text, 2), "a你");
    EXPECT_EQ(utf8::prefix(text, 10), text);
    EXPECT_EQ(utf8::dropLast(text), "a你好");
    EXPECT_EQ(utf8::dropLast("a你"), "a");
    EXPECT_EQ(utf8::dropLast(""), "");
}

} // namespace
} // namespace engine
