#include "engine/base/Json.h"

#include <gtest/gtest.h>

#include <climits>

namespace engine {
namespace {

TEST(JsonTest, MissingAndMistypedMembersReadAsTheDefault) {
    rapidjson::Document doc;
    ASSERT_TRUE(json::parse(doc, R"({"i": 7, "f": 2.9, "neg": -2.9, "big": 1e12, "s": "text", "b": true,
                                     "a": [1, 2], "o": {"x": 1}, "n": null})"));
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
    EXPECT_TRUE(json::getArray(doc, "o").Empty());
    EXPECT_TRUE(json::getObject(doc, "a").ObjectEmpty());
    EXPECT_DOUBLE_EQ(json::getDouble(doc, "f"), 2.9);
}

TEST(JsonTest, ReadsOfNonObjectsAndBadTextNeverAbort) {
    rapidjson::Document doc;
    EXPECT_FALSE(json::parse(doc, "{\"unterminated\": ", "test.json"));
    EXPECT_TRUE(doc.IsNull());
    EXPECT_EQ(json::getInt(doc, "x", 3), 3);
    EXPECT_TRUE(json::getArray(doc, "x").Empty());
    ASSERT_TRUE(json::parse(doc, "[1, 2, 3]"));
    EXPECT_EQ(json::getString(doc, "x", "d"), "d");
    EXPECT_EQ(json::write(doc), "[1,2,3]");
}

} // namespace
} // namespace engine
