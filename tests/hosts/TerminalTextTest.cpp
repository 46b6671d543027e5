#include "headless/TerminalText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TerminalTextTest, KeepsPrintableTextAndEscapesEveryOtherByte) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"unknown command jump", "unknown command jump"},
        {"unknown key 貓咪 ü", "unknown key 貓咪 ü"},
        {"\x1b[2Jclear", "\\x1B[2Jclear"},
        {"bell\x07 tab\t nul" + std::string(1, '\0'), "bell\\x07 tab\\x09 nul\\x00"},
        {"del\x7f", "del\\x7F"},
        {"c1 \xc2\x9b", "c1 \\xC2\\x9B"},             // U+009B, a one-byte escape sequence start
        {"bad \xff\xfe lead", "bad \\xFF\\xFE lead"}, // no UTF-8 at all
        {"cut \xe8\xb2", "cut \\xE8\\xB2"},           // a sequence cut short
        {"overlong \xc0\xaf", "overlong \\xC0\\xAF"}, // "/" in two bytes
        {"kept \xef\xbf\xbd", "kept \xef\xbf\xbd"},   // a real U+FFFD
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escapeForTerminal(c.text), c.shown) << c.shown;
    }
}

} // namespace
