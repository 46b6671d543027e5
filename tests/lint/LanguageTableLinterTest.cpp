/*
 * Checks that a translated JSON table keeps the structure, conditions and placeholders of its root
 * table while its wording may differ. The cases start from one matching root and English pair,
 * break a single spot in the English text, and parse and compare the result afresh. The expected
 * outcome is a problem located by a path such as begin1-1[0].text.
 */
#include "lint/LanguageTableLinter.h"

#include "engine/base/Json.h"
#include "lint/LintRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A root table in the shape of the story, quest and item tables.
constexpr const char* kRoot = R"({
  "begin1-1": [
    {"script": 2, "tachie1": "a.png", "text": "嗶波：%USER_NAME%，你好！"},
    {"script": 5, "text": "A:好,B:不要"}
  ],
  "quest_info": {"m1": {"title": "任務", "start_condition": "S:begin1-1:1", "goal_condition": "I:1001:3"}},
  "1001": {"name": "莓", "desc": "%d顆", "value": 30}
})";
// Differs from kRoot only in translated wording, so it must give an empty report. The edits below
// match its exact text, including spacing.
constexpr const char* kEnglish = R"({
  "begin1-1": [
    {"script": 2, "tachie1": "a.png", "text": "Beepo: Hello, %USER_NAME%!"},
    {"script": 5, "text": "A:Yes,B:No"}
  ],
  "quest_info": {"m1": {"title": "Quest", "start_condition": "S:begin1-1:1", "goal_condition": "I:1001:3"}},
  "1001": {"name": "Berry", "desc": "%d berries", "value": 30}
})";

LintReport compare(const std::string& english) {
    rapidjson::Document root;
    rapidjson::Document localised;
    EXPECT_TRUE(engine::json::read(root, kRoot));
    EXPECT_TRUE(engine::json::read(localised, english)) << english;
    LintReport report;
    LanguageTableLinter(report, "en/story/chapter1.json").Compare(root, localised);
    return report;
}

// Changes the first occurrence only. If the text is absent, the test fails but the input comes
// back unchanged, since replacing at npos would throw.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(LanguageTableLinterTest, MatchingTranslationIsClean) {
    const LintReport report = compare(kEnglish);
    EXPECT_TRUE(report.empty()) << report.problems().front().toString();
}

TEST(LanguageTableLinterTest, EachDifferenceFromTheRootIsReportedAtItsPlace) {
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        const char* place;
    };
    // Places join members with dots and array entries with zero-based indexes. A dropped line is
    // reported at the array itself, begin1-1, because its own entry no longer exists.
    const Case cases[] = {
        {"missing id", R"("1001": {"name": "Berry", "desc": "%d berries", "value": 30})", R"("1002": {})", "1001"},
        {"changed condition", "\"I:1001:3\"", "\"I:1001:2\"", "quest_info.m1.goal_condition"},
        {"changed script", "\"script\": 2", "\"script\": 3", "begin1-1[0].script"},
        {"changed picture", "\"a.png\"", "\"b.png\"", "begin1-1[0].tachie1"},
        {"lost user name", "Hello, %USER_NAME%!", "Hello!", "begin1-1[0].text"},
        {"lost number", "%d berries", "Berries", "1001.desc"},
        {"changed option key", "A:Yes,B:No", "A:Yes,C:No", "begin1-1[1].text"},
        {"missing line", R"(,
    {"script": 5, "text": "A:Yes,B:No"})",
         "", "begin1-1"},
        {"missing member", R"("tachie1": "a.png", )", "", "begin1-1[0].tachie1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LintReport report = compare(replaced(kEnglish, c.from, c.to));
        // Renaming 1001 to 1002 gives two problems, and the missing id must come first. The
        // std::string makes this compare characters, not pointers. A wrong count ends the test
        // before problems()[0] could be read from an empty list.
        ASSERT_EQ(report.size(), c.place == std::string("1001") ? 2u : 1u); // a missing id also brings an extra one
        EXPECT_EQ(report.problems()[0].rule, lint_rule::kLanguage);
        EXPECT_EQ(report.problems()[0].file, "en/story/chapter1.json");
        EXPECT_EQ(report.problems()[0].place, c.place);
    }
}

TEST(LanguageTableLinterTest, PercentSignsThatAreNoPlaceholdersDoNotCount) {
    rapidjson::Document root;
    rapidjson::Document localised;
    // A trailing % and an escaped %% take no argument, so the translation may drop them, unlike
    // %d.
    ASSERT_TRUE(engine::json::read(root, R"({"name": "探索度0%", "desc": "100%%"})"));
    ASSERT_TRUE(engine::json::read(localised, R"({"name": "Explored 0%", "desc": "all"})"));
    LintReport report;
    LanguageTableLinter(report, "en/misc/item.json").Compare(root, localised);
    EXPECT_TRUE(report.empty());
}

} // namespace
