/*
 * Checks how StoryHelper reads talks and NPC redirections from a pair of JSON texts, and when it
 * reads them again. The tables and the name of the loaded talk file are shared by all calls, so
 * the effect of a load depends on the loads before it; constructing a temporary helper requests
 * the default file. Asking for the loaded file again is skipped, another file replaces the talks
 * but adds to the redirections, and a talk file that does not parse changes nothing.
 */
#include "../data/DataTestSupport.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

using data_test::DataTest;

class StoryHelperTest : public DataTest {};

// The spelling "visble" has to stay as it is, because the reader looks for that member name.
constexpr const char* kTalks = R"({
    "prairie1-1": [
        {"visble": true, "tachie1": "cat.png", "tachie2": "owl.png", "location1": 1, "location2": 3, "script": 0,
         "font_size": 20, "text": "Hello."},
        {"visble": "true", "tachie1": "", "location1": 2, "script": 8, "font_size": 18, "text": "prairie1"}],
    "empty-1": [],
    "odd-1": {"text": "not a list"},
    "bad-1": [7, {"location1": "2", "script": 4.5, "text": 3}]
})";

constexpr const char* kRedirections = R"({
    "first": {"check_npc_normal_dialog": "prairie2", "condition": "S:a:1", "goto_dialog": "prairie2b"},
    "other": {"check_npc_normal_dialog": "japandesu1", "condition": "", "goto_dialog": "japandesu1b"},
    "again": {"check_npc_normal_dialog": "prairie2", "condition": "S:b:1", "goto_dialog": "prairie2c"}
})";

// Loads under the default file name, so a second call within one test would be skipped as already
// loaded.
void load() {
    StoryHelper::LoadStoryFromString(StoryHelper::kStoryFile, kTalks, kRedirections);
}

TEST_F(StoryHelperTest, ReadsTheLinesOfATalkInOrder) {
    load();
    std::vector<TalkSetting> lines;
    ASSERT_TRUE(StoryHelper::getTalkSetting("prairie1-1", lines));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].visble);
    EXPECT_EQ(lines[0].tachie1, "cat.png");
    EXPECT_EQ(lines[0].tachie2, "owl.png");
    EXPECT_EQ(lines[0].location1, 1);
    EXPECT_EQ(lines[0].location2, 3);
    EXPECT_EQ(lines[0].script, 0);
    EXPECT_EQ(lines[0].font_size, 20);
    EXPECT_EQ(lines[0].text, "Hello.");
    // Only the literal true is visible; missing members read as empty and 0.
    EXPECT_FALSE(lines[1].visble);
    EXPECT_EQ(lines[1].tachie1, "");
    EXPECT_EQ(lines[1].tachie2, "");
    EXPECT_EQ(lines[1].location2, 0);
    EXPECT_EQ(lines[1].script, 8);
    EXPECT_EQ(lines[1].text, "prairie1");
}

TEST_F(StoryHelperTest, LinesAreAppendedNeverCleared) {
    load();
    // One line that belongs to no talk comes first. Two reads of a two-line talk then make 1 + 2 +
    // 2 = 5, and index 3 is the start of the second copy.
    std::vector<TalkSetting> lines(1);
    lines[0].text = "kept";
    ASSERT_TRUE(StoryHelper::getTalkSetting("prairie1-1", lines));
    ASSERT_TRUE(StoryHelper::getTalkSetting("prairie1-1", lines));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].text, "kept");
    EXPECT_EQ(lines[1].text, "Hello.");
    EXPECT_EQ(lines[3].text, "Hello.");

    EXPECT_FALSE(StoryHelper::getTalkSetting("prairie1-2", lines));
    EXPECT_EQ(lines.size(), 5u);
}

TEST_F(StoryHelperTest, TalksThatSayNothingStillExist) {
    load();
    std::vector<TalkSetting> lines;
    EXPECT_TRUE(StoryHelper::hasTalkSetting("empty-1"));
    EXPECT_TRUE(StoryHelper::getTalkSetting("empty-1", lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(StoryHelper::hasTalkSetting("odd-1"));
    EXPECT_TRUE(StoryHelper::getTalkSetting("odd-1", lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(StoryHelper::hasTalkSetting("Empty-1"));
    // The length of 8 takes in the NUL after the seven visible characters, so this is a different
    // key. A lookup through a C string would cut it off and find "empty-1".
    EXPECT_FALSE(StoryHelper::hasTalkSetting(std::string("empty-1\0", 8)));
}

TEST_F(StoryHelperTest, LinesOfAnotherTypeReadAsDefaults) {
    load();
    std::vector<TalkSetting> lines;
    ASSERT_TRUE(StoryHelper::getTalkSetting("bad-1", lines));
    // The bare number 7 still takes up a line, filled with defaults, so positions keep matching
    // the file. In the second line the text "2" reads as 0, 4.5 is cut to 4 and a numeric text
    // becomes empty.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "");
    EXPECT_EQ(lines[0].script, 0);
    EXPECT_EQ(lines[1].location1, 0);
    EXPECT_EQ(lines[1].script, 4);
    EXPECT_EQ(lines[1].text, "");
}

TEST_F(StoryHelperTest, LaterRedirectionForTheSameNpcWins) {
    load();
    const TalkConditionSetting s = StoryHelper::getTalkCondtionSetting("prairie2");
    EXPECT_EQ(s.check_npc_normal_dialog, "prairie2");
    EXPECT_EQ(s.condition, "S:b:1");
    EXPECT_EQ(s.goto_dialog, "prairie2c");
    EXPECT_EQ(StoryHelper::getTalkCondtionSetting("japandesu1").goto_dialog, "japandesu1b");
    // Entries are stored under their NPC, not their member name.
    const TalkConditionSetting none = StoryHelper::getTalkCondtionSetting("first");
    EXPECT_EQ(none.check_npc_normal_dialog, "");
    EXPECT_EQ(none.condition, "");
    EXPECT_EQ(none.goto_dialog, "");
}

TEST_F(StoryHelperTest, LoadStoryReadsOnceAndRetriesAfterAFailure) {
    data_test::ContentDirectory content;
    content.write("story/chapter1.json", R"({"a-1": [)");
    content.write("story/chapter1_meta.json", kRedirections);
    StoryHelper();
    EXPECT_FALSE(StoryHelper::hasTalkSetting("a-1"));
    // The redirection file was readable, but it is not taken over while the talk file fails. The
    // retry below then brings in both.
    EXPECT_EQ(StoryHelper::getTalkCondtionSetting("prairie2").goto_dialog, "");

    content.write("story/chapter1.json", R"({"a-1": []})");
    StoryHelper();
    EXPECT_TRUE(StoryHelper::hasTalkSetting("a-1"));
    EXPECT_EQ(StoryHelper::getTalkCondtionSetting("prairie2").goto_dialog, "prairie2c");

    content.write("story/chapter1.json", R"({"b-1": []})");
    StoryHelper();
    // The default file already counts as loaded, so neither the constructor nor the explicit call
    // looks at the changed content.
    StoryHelper::LoadStory(StoryHelper::kStoryFile);
    EXPECT_TRUE(StoryHelper::hasTalkSetting("a-1"));
    EXPECT_FALSE(StoryHelper::hasTalkSetting("b-1"));
}

TEST_F(StoryHelperTest, AnotherFileReplacesTalksAndAddsRedirections) {
    data_test::ContentDirectory content;
    content.write("story/chapter1.json", R"({"a-1": []})");
    content.write("story/chapter1_meta.json", kRedirections);
    StoryHelper();
    content.write("story/other.json", R"({"b-1": []})");
    content.write("story/chapter1_meta.json",
                  R"({"x": {"check_npc_normal_dialog": "owl", "condition": "", "goto_dialog": "owl2"}})");
    // The redirections come from "chapter1_meta.json" for this talk file as well. The new entry
    // joins those read earlier, while the talks are replaced outright.
    StoryHelper::LoadStory("story/other.json");
    EXPECT_FALSE(StoryHelper::hasTalkSetting("a-1"));
    EXPECT_TRUE(StoryHelper::hasTalkSetting("b-1"));
    EXPECT_EQ(StoryHelper::getTalkCondtionSetting("owl").goto_dialog, "owl2");
    EXPECT_EQ(StoryHelper::getTalkCondtionSetting("prairie2").goto_dialog, "prairie2c");
}

TEST_F(StoryHelperTest, AFailedLoadOfAnotherFileKeepsTheLoadedTalks) {
    data_test::ContentDirectory content;
    content.write("story/chapter1.json", R"({"a-1": []})");
    content.write("story/chapter1_meta.json", kRedirections);
    content.write("story/broken.json", R"({"b-1": [)");
    StoryHelper();
    StoryHelper::LoadStory("story/broken.json");
    // The talks are given up only after the new file has parsed, so a broken file leaves the story
    // usable.
    EXPECT_TRUE(StoryHelper::hasTalkSetting("a-1"));
    EXPECT_FALSE(StoryHelper::hasTalkSetting("b-1"));

    // The first file is still the one loaded, so asking for it again keeps its talks.
    StoryHelper();
    EXPECT_TRUE(StoryHelper::hasTalkSetting("a-1"));

    // The broken name was not remembered: once it reads, it loads.
    content.write("story/broken.json", R"({"b-1": []})");
    StoryHelper::LoadStory("story/broken.json");
    EXPECT_FALSE(StoryHelper::hasTalkSetting("a-1"));
    EXPECT_TRUE(StoryHelper::hasTalkSetting("b-1"));
}

TEST_F(StoryHelperTest, UnreadableRedirectionsStillKeepTheTalks) {
    // The talk text alone decides whether the load counts. An unreadable second text merely leaves
    // the redirections empty.
    StoryHelper::LoadStoryFromString(StoryHelper::kStoryFile, kTalks, "{ nope");
    EXPECT_TRUE(StoryHelper::hasTalkSetting("prairie1-1"));
    EXPECT_EQ(StoryHelper::getTalkCondtionSetting("prairie2").goto_dialog, "");
    // The talk file counts as loaded, so the redirections are not read again.
    StoryHelper::LoadStoryFromString(StoryHelper::kStoryFile, kTalks, kRedirections);
    EXPECT_EQ(StoryHelper::getTalkCondtionSetting("prairie2").goto_dialog, "");
}

} // namespace
