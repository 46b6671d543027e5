/*
 * Checks the level table read from JSON and the rows that say which NPC appears on which level
 * under which condition. One load feeds three lookups: a level by its id, the ids of a section in
 * file order, and the NPC rows of a level, which come from a fixed table and not from the JSON.
 * All of it is static, so tests either pass text to LoadFromString and ReloadFromString or write
 * misc/level.json and construct a LevelSettingHelper, which stops reading the file once a load has
 * succeeded.
 */
#include "DataTestSupport.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

using data_test::DataTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LevelSettingHelperTest : public DataTest {};

// Copies the rows into plain pairs, in their order, so that the matchers can compare them and
// print them on failure. A level without rows gives an empty list.
std::vector<std::pair<std::string, std::string>> rows(const std::string& levelId) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& row : LevelSettingHelper::getNpcIsShowOnLevelSetting(levelId)) {
        out.emplace_back(row.npcId, row.condition);
    }
    return out;
}

TEST_F(LevelSettingHelperTest, ReadsEveryFieldOfALevel) {
    ASSERT_TRUE(LevelSettingHelper::LoadFromString(R"({"prairie-1": {
        "section": "prairie", "name": "Meadow", "npcid": "prairie1", "condition": "S:level-tapir-1:1",
        "type": "normal", "npc1": "a", "npc2": "b", "npc3": "c", "item1": "301", "item2": "302", "item3": "303",
        "positionX": 120.5, "positionY": 64, "fixed": true, "prob1": 30, "prob2": 60, "prob3": 100}})"));
    const LevelSetting s = LevelSettingHelper::getLevelSetting("prairie-1");
    EXPECT_EQ(s.section, "prairie");
    // The id is not a field of the JSON object; it is taken from the member name.
    EXPECT_EQ(s.id, "prairie-1");
    EXPECT_EQ(s.name, "Meadow");
    EXPECT_FLOAT_EQ(s.positionX, 120.5f);
    EXPECT_FLOAT_EQ(s.positionY, 64.0f);
    EXPECT_EQ(s.condition, "S:level-tapir-1:1");
    EXPECT_EQ(s.npcid, "prairie1");
    EXPECT_TRUE(s.fixed);
    EXPECT_EQ(s.type, "normal");
    // Joining the three fields checks their order too: two swapped fields would give "bac" or the
    // like.
    EXPECT_EQ(s.npc1 + s.npc2 + s.npc3, "abc");
    EXPECT_EQ(s.item1 + s.item2 + s.item3, "301302303");
    EXPECT_EQ(s.prob1, 30);
    EXPECT_EQ(s.prob2, 60);
    EXPECT_EQ(s.prob3, 100);
}

TEST_F(LevelSettingHelperTest, PlanetListsKeepFileOrderAndRepeats) {
    ASSERT_TRUE(LevelSettingHelper::LoadFromString(R"({
        "tapir-2": {"section": "tapir", "name": "two"},
        "prairie-1": {"section": "prairie"},
        "tapir-1": {"section": "tapir", "name": "one"},
        "tapir-2": {"section": "tapir", "name": "two again", "fixed": "true"}})"));
    // "tapir-2" stands twice in the text, and the list keeps both places, while the lookup by id
    // below returns the later entry.
    EXPECT_THAT(LevelSettingHelper::getPlanetLevel("tapir"), ElementsAre("tapir-2", "tapir-1", "tapir-2"));
    EXPECT_THAT(LevelSettingHelper::getPlanetLevel("prairie"), ElementsAre("prairie-1"));
    EXPECT_THAT(LevelSettingHelper::getPlanetLevel("japandesu"), IsEmpty());
    EXPECT_EQ(LevelSettingHelper::getLevelSetting("tapir-2").name, "two again");
    // The text "true" in quotes is not the JSON literal true, so it leaves the field false.
    EXPECT_FALSE(LevelSettingHelper::getLevelSetting("tapir-2").fixed);
    // An unknown id gives a setting with default fields; its empty id shows that nothing was
    // found.
    const LevelSetting unknown = LevelSettingHelper::getLevelSetting("tapir-9");
    EXPECT_EQ(unknown.id, "");
    EXPECT_EQ(unknown.prob1, 0);
    EXPECT_FALSE(unknown.fixed);
}

TEST_F(LevelSettingHelperTest, FixedNpcTableIsAppendedAfterALoad) {
    EXPECT_THAT(rows("prairie-4"), IsEmpty());
    // An object without levels is enough, because a successful load adds the fixed rows whatever
    // the text holds.
    ASSERT_TRUE(LevelSettingHelper::LoadFromString("{}"));
    using Row = std::pair<std::string, std::string>;
    // In the syntax that Util::CheckCondition reads, commas join terms that must all hold and an
    // empty condition holds at once. The second row therefore needs prairiemission11-6 at 1 and
    // prairiemission11-7 at 0.
    EXPECT_THAT(rows("prairie-1"),
                ElementsAre(Row{"prairie1", ""}, Row{"prairie2", "S:prairiemission11-6:1,S:prairiemission11-7:0"}));
    // One NPC can have several rows on the same level, each with its own condition, so rows must
    // not be merged by npcId.
    EXPECT_THAT(rows("prairie-2"),
                ElementsAre(Row{"prairie2", "S:prairiemission10-3:0"}, Row{"prairie2", "S:prairiemission11-7:1"},
                            Row{"prairie2", "S:prairiemission11-1:1,S:prairiemission11-2:0"}));
    EXPECT_THAT(rows("prairie-3"),
                ElementsAre(Row{"prairie3", "S:prairiemission7-7:0"}, Row{"prairie3", "S:prairiemission8-3:1"}));
    EXPECT_THAT(rows("prairie-5"),
                ElementsAre(Row{"prairie5", "S:prairiemission7-7:0"}, Row{"prairie5", "S:prairiemission8-3:1"}));
    EXPECT_THAT(rows("prairie-6"),
                ElementsAre(Row{"prairie6", "S:prairiemission10-3:0"}, Row{"prairie6", "S:prairiemission11-7:1"}));
    // These rows complement those of the other levels. For example, prairie3 is on prairie-3 while
    // prairiemission7-7 is 0, on prairie-4 once that is 1 and prairiemission8-3 is still 0, and
    // back on prairie-3 when prairiemission8-3 is 1.
    EXPECT_THAT(rows("prairie-4"), ElementsAre(Row{"prairie3", "S:prairiemission7-7:1,S:prairiemission8-3:0"},
                                               Row{"prairie5", "S:prairiemission7-7:1,S:prairiemission8-3:0"},
                                               Row{"prairie6", "S:prairiemission10-3:1,S:prairiemission11-6:0"},
                                               Row{"prairie2", "S:prairiemission10-3:1,S:prairiemission11-6:0"},
                                               Row{"prairie4", "S:prairiemission5-2:1"}));
    EXPECT_THAT(rows("japandesu-17"), ElementsAre(Row{"japandesu7", "S:japanmission5.5-5:0"}));
    EXPECT_THAT(rows("japandesu-20"), ElementsAre(Row{"japandesu7", "S:japanmission5.5-5:1"}));
    EXPECT_THAT(rows("tapir-1"), IsEmpty());
}

TEST_F(LevelSettingHelperTest, ConstructorLoadsOnceEvenWhenTheFileHasNoLevels) {
    data_test::ContentDirectory content;
    content.write("misc/level.json", "{ broken");
    LevelSettingHelper();
    // A file that does not parse fills no table, not even the fixed one, and is tried again.
    EXPECT_THAT(rows("prairie-4"), IsEmpty());

    content.write("misc/level.json", "{}");
    LevelSettingHelper();
    // The second construction must do nothing: loading again without clearing would append the
    // fixed rows twice and give 10 instead of 5.
    LevelSettingHelper();
    EXPECT_EQ(rows("prairie-4").size(), 5u);

    content.write("misc/level.json", R"({"tapir-1": {"section": "tapir"}})");
    // The "{}" above already counted as a load, so this file is not read. Whether a load has
    // happened cannot be judged by the level table being empty.
    LevelSettingHelper();
    EXPECT_THAT(LevelSettingHelper::getPlanetLevel("tapir"), IsEmpty());
}

TEST_F(LevelSettingHelperTest, ConstructorReadsTheContentFile) {
    data_test::ContentDirectory content;
    content.write("misc/level.json", R"({"tapir-1": {"section": "tapir", "prob1": "50", "positionX": "1"},
                                         "tapir-2": [1, 2], "tapir-3": {"section": 7}})");
    LevelSettingHelper();
    EXPECT_THAT(LevelSettingHelper::getPlanetLevel("tapir"), ElementsAre("tapir-1"));
    // Levels of another type still exist under their name, with the default fields.
    EXPECT_THAT(LevelSettingHelper::getPlanetLevel(""), ElementsAre("tapir-2", "tapir-3"));
    // Numbers written as text are not converted, so "50" reads as 0.
    EXPECT_EQ(LevelSettingHelper::getLevelSetting("tapir-1").prob1, 0);
    EXPECT_FLOAT_EQ(LevelSettingHelper::getLevelSetting("tapir-1").positionX, 0.0f);
    EXPECT_EQ(LevelSettingHelper::getLevelSetting("tapir-2").id, "tapir-2");
}

TEST_F(LevelSettingHelperTest, ReloadReplacesTheTablesAndABrokenTextKeepsThem) {
    ASSERT_TRUE(LevelSettingHelper::LoadFromString(R"({"tapir-1": {"section": "tapir", "name": "old"},
        "tapir-2": {"section": "tapir"}})"));
    // Unlike a construction, a reload drops the earlier levels, so tapir-2 disappears because the
    // new text does not name it.
    ASSERT_TRUE(LevelSettingHelper::ReloadFromString(R"({"tapir-1": {"section": "tapir", "name": "new"}})"));
    EXPECT_EQ(LevelSettingHelper::getLevelSetting("tapir-1").name, "new");
    EXPECT_EQ(LevelSettingHelper::getLevelSetting("tapir-2").id, "");
    EXPECT_THAT(LevelSettingHelper::getPlanetLevel("tapir"), ElementsAre("tapir-1"));
    EXPECT_EQ(rows("prairie-3").size(), 2u) << "the fixed table once, not once a load";

    // The text ends where the value of "section" should follow, after tapir-1 has been opened.
    // Filling the live tables while parsing would damage the entry checked next.
    EXPECT_FALSE(LevelSettingHelper::ReloadFromString(R"({"tapir-1": {"section": )"));
    EXPECT_EQ(LevelSettingHelper::getLevelSetting("tapir-1").name, "new");
    EXPECT_EQ(rows("prairie-3").size(), 2u);
}

} // namespace
