/*
 * Runs three string helpers of Util over tables of inputs and expected results, then checks the
 * user name that Util caches in memory in front of the UserDefault store. Table rows do not depend
 * on one another. The name test is one chain of calls in a fixed order, because a cached name
 * hides direct writes to the store until the cache is reset.
 */
#include "DataTestSupport.h"

#include "engine/io/UserDefault.h"

#include <gmock/gmock.h>

#include <climits>
#include <vector>

namespace {

using ::testing::ElementsAreArray;

// A separator ends a field instead of opening the next one. So "a," gives one field and ",," gives
// two empty ones, while an empty text gives no field at all.
TEST(UtilTest, SplitFollowsLineReadingRules) {
    const std::tuple<const char*, char, std::vector<std::string>> cases[] = {
        {"a,,b", ',', {"a", "", "b"}},
        {"a,", ',', {"a"}},
        {"", ',', {}},
        {",", ',', {""}},
        {",,", ',', {"", ""}},
        {",a", ',', {"", "a"}},
        {"S:x:1:", ':', {"S", "x", "1"}},
        {"S:x:1::", ':', {"S", "x", "1", ""}},
        {"abc", ',', {"abc"}},
        {"I:1:2,M:0:5", ',', {"I:1:2", "M:0:5"}},
    };
    for (const auto& [text, separator, fields] : cases) {
        EXPECT_THAT(Util::Split(text, separator), ElementsAreArray(fields)) << '"' << text << '"';
    }
}

// The search goes on behind the inserted text: "aaaa" with "aa" to "a" becomes "aa" and is not
// reduced again to "a". An empty search text changes nothing.
TEST(UtilTest, ReplaceAllNeverSearchesInsertedText) {
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"aaaa", "aa", "a", "aa"},   {"a", "a", "aa", "aa"},
        {"abcabc", "b", "", "acac"}, {"abc", "", "x", "abc"},
        {"abc", "abcd", "x", "abc"}, {"name: %s, again %s", "%s", "%s%s", "name: %s%s, again %s%s"},
        {"", "a", "b", ""},          {"得到得到", "得到", "get", "getget"},
    };
    for (const auto& [text, from, to, expected] : cases) {
        std::string edited = text;
        Util::ReplaceAll(edited, from, to);
        EXPECT_EQ(edited, expected) << text << " / " << from << " / " << to;
    }
}

TEST(UtilTest, ReadIntReadsLikeTheStandardConversion) {
    const std::tuple<const char*, bool, int> cases[] = {
        {"42", true, 42},
        {"  \t7", true, 7},
        {"-3", true, -3},
        {"+5", true, 5},
        {"3x", true, 3},
        {"007", true, 7},
        {"2147483647", true, INT_MAX},
        {"99999999999999999999", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"-99999999999", true, INT_MIN},
        {"", false, 0},
        {"x3", false, 0},
        {"-", false, 0},
        {" + 1", false, 0},
        {"--1", false, 0},
    };
    for (const auto& [text, hasDigits, expected] : cases) {
        // No row expects -77, so the rows without digits prove that ReadInt writes 0 even when it
        // returns false.
        int value = -77;
        EXPECT_EQ(Util::ReadInt(text, value), hasDigits) << text;
        EXPECT_EQ(value, expected) << text;
    }
}

class UtilUserNameTest : public data_test::DataTest {
    engine::testing::ScopedWritableDirectory _store;
};

TEST_F(UtilUserNameTest, NameIsReadOnceFromTheStoreAndWrittenThrough) {
    EXPECT_EQ(Util::GetUserName(), "no name");
    // The default is cached too: a name written behind the cache's back is not seen.
    engine::UserDefault::getInstance().setStringForKey("username", "Mochi");
    EXPECT_EQ(Util::GetUserName(), "no name");
    Util::ResetUserNameCache();
    EXPECT_EQ(Util::GetUserName(), "Mochi");

    Util::SetUserName("Tama");
    EXPECT_EQ(Util::GetUserName(), "Tama");
    EXPECT_EQ(engine::UserDefault::getInstance().getStringForKey("username"), "Tama");
    // After this reset the name has to come from the store again, not from the copy in memory.
    Util::ResetUserNameCache();
    EXPECT_EQ(Util::GetUserName(), "Tama");
}

} // namespace
