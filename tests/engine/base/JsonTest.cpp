/*
 * Pins down the forgiving side of the JSON helpers: reads of absent or mistyped members give a
 * default, and text that cannot be parsed leaves a null document plus a reason and an offset.
 * Documents are parsed, read through the getters and written back, so the parser and the writer
 * are checked against each other.
 */
#include "engine/base/Json.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace engine {
namespace {

TEST(JsonTest, MissingAndMistypedMembersReadAsTheDefault) {
    rapidjson::Document doc;
    ASSERT_TRUE(json::parse(doc, R"({"i": 7, "f": 2.9, "neg": -2.9, "big": 1e12, "s": "text", "b": true,
                                     "a": [1, 2], "o": {"x": 1}, "n": null})"));
    // The int default is -1, a value no member holds, so -1 in the table means the default was
    // used. Fractions are cut toward zero (2.9 gives 2, -2.9 gives -2), and 1e12 is held at
    // INT_MAX.
    const struct {
        const char* member;
        int asInt;
        std::string asString;
        bool asBool;
    } cases[] = {
        {"i", 7, "", false},      {"f", 2, "", false},        {"neg", -2, "", false}, {"big", INT_MAX, "", false},
        {"s", -1, "text", false}, {"b", -1, "", true},        {"a", -1, "", false},   {"o", -1, "", false},
        {"n", -1, "", false},     {"missing", -1, "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(json::getInt(doc, c.member, -1), c.asInt) << c.member;
        EXPECT_EQ(json::getString(doc, c.member), c.asString) << c.member;
        EXPECT_EQ(json::getBool(doc, c.member), c.asBool) << c.member;
    }
    EXPECT_EQ(json::getArray(doc, "a").Size(), 2u);
    // An object is not read as an array, nor an array as an object; both give an empty container
    // that can still be queried.
    EXPECT_TRUE(json::getArray(doc, "o").Empty());
    EXPECT_TRUE(json::getObject(doc, "a").ObjectEmpty());
    EXPECT_DOUBLE_EQ(json::getDouble(doc, "f"), 2.9);
}

TEST(JsonTest, ReadsOfNonObjectsAndBadTextNeverAbort) {
    rapidjson::Document doc;
    EXPECT_FALSE(json::parse(doc, "{\"unterminated\": ", "test.json"));
    EXPECT_TRUE(doc.IsNull());
    // After the failed parse the root is null, so a member read must check for an object first;
    // RapidJSON asserts on member access to anything else.
    EXPECT_EQ(json::getInt(doc, "x", 3), 3);
    EXPECT_TRUE(json::getArray(doc, "x").Empty());
    ASSERT_TRUE(json::parse(doc, "[1, 2, 3]"));
    EXPECT_EQ(json::getString(doc, "x", "d"), "d");
    EXPECT_EQ(json::write(doc), "[1,2,3]");
}

// Repeats open, then inner, then repeats close: a depth of 2 with "[", "1" and "]" gives "[[1]]".
std::string nested(size_t depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string text;
    text.reserve(depth * (open.size() + close.size()) + inner.size());
    for (size_t i = 0; i < depth; ++i) {
        text += open;
    }
    text += inner;
    for (size_t i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

TEST(JsonTest, NestingIsReadUpToTheBoundAndRefusedBeyondIt) {
    // An inner "{}" or "[]" is a level of its own, which is why those depths are one lower. With
    // the bound at 64, the mixed case has 32 pairs, so 64 levels, and its inner "[]" is the 65th.
    const struct {
        const char* name;
        size_t depth;
        std::string open, inner, close;
        bool ok;
    } cases[] = {
        {"arrays at the bound", json::kMaxDepth, "[", "1", "]", true},
        {"objects at the bound", json::kMaxDepth - 1, "{\"a\":", "{}", "}", true},
        {"arrays one past", json::kMaxDepth + 1, "[", "", "]", false},
        {"objects one past", json::kMaxDepth, "{\"a\":", "{}", "}", false},
        {"mixed one past", (json::kMaxDepth + 1) / 2, "[{\"k\":", "[]", "}]", false},
        // Far past what a recursive parse, writer or destructor survives on a thread's stack.
        {"a million arrays", 1000000, "[", "", "]", false},
        {"a million unclosed objects", 1000000, "{\"a\":", "", "", false},
    };
    for (const auto& c : cases) {
        rapidjson::Document doc;
        const json::ParseResult result = json::read(doc, nested(c.depth, c.open, c.inner, c.close));
        EXPECT_EQ(static_cast<bool>(result), c.ok) << c.name << ": " << result.reason;
        if (c.ok) {
            EXPECT_TRUE(doc.IsArray() || doc.IsObject()) << c.name;
            // The writer adds no spaces, so accepted text must come back unchanged, and writing
            // must cope with the full depth too.
            EXPECT_EQ(json::write(doc), nested(c.depth, c.open, c.inner, c.close)) << c.name;
        } else {
            EXPECT_TRUE(doc.IsNull()) << c.name;
            EXPECT_NE(result.reason.find("nested deeper than 64 levels"), std::string::npos) << c.name;
            // Refused as the bracket past the bound is read, not at the end of the text.
            EXPECT_LE(result.offset, (json::kMaxDepth + 1) * (c.open.size() + c.close.size())) << c.name;
        }
    }
}

TEST(JsonTest, ReadReportsWhereAndWhyAndReplacesAnEarlierDocument) {
    rapidjson::Document doc;
    // 18446744073709551615 is the largest unsigned 64-bit number; a detour through double would
    // change its digits.
    ASSERT_TRUE(json::read(doc, R"({"a": [1, {"b": "c"}], "d": 2.5, "e": -7, "f": 18446744073709551615})"));
    EXPECT_EQ(json::write(doc), R"({"a":[1,{"b":"c"}],"d":2.5,"e":-7,"f":18446744073709551615})");
    const json::ParseResult bad = json::read(doc, "[1, 2,, 3]");
    EXPECT_FALSE(bad);
    // Offsets count from zero: in "[1, 2,, 3]" the second of the adjacent commas is at 6.
    EXPECT_EQ(bad.offset, 6u);
    EXPECT_EQ(bad.reason, "Invalid value.");
    // The document read before is gone as well; a failed read does not keep the old content.
    EXPECT_TRUE(doc.IsNull());
    EXPECT_FALSE(json::read(doc, ""));
    // Only one root value is allowed, so a second one after it is an error.
    EXPECT_FALSE(json::read(doc, "[] []"));
    ASSERT_TRUE(json::read(doc, "\"text\""));
    EXPECT_EQ(json::asString(doc), "text");
}

} // namespace
} // namespace engine
