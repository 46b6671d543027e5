/*
 * Checks which dialog an NPC speaks, which stage of it comes next, its map layer, and which
 * planets are open. GetCurrentDialogId follows the story's redirections, and GetDialogStage then
 * combines the NPC's counter with the dialog's properties. The results depend on shared state,
 * namely the counts in the record, the loaded story and property tables and the random generator,
 * so each test sets up what it needs before asking.
 */
#include "DataTestSupport.h"

#include "engine/base/Random.h"

#include <climits>
#include <set>

namespace {

class UtilDialogTest : public data_test::RecordTest {
protected:
    void loadStory(const char* talks, const char* redirections = "{}") {
        StoryHelper::LoadStoryFromString(StoryHelper::kStoryFile, talks, redirections);
    }
};

TEST_F(UtilDialogTest, RedirectionsChainWhileTheirConditionsHold) {
    loadStory("{}", R"({
        "1": {"check_npc_normal_dialog": "owl", "condition": "S:a:1", "goto_dialog": "owl-b"},
        "2": {"check_npc_normal_dialog": "owl-b", "condition": "", "goto_dialog": "owl-c"},
        "3": {"check_npc_normal_dialog": "owl-c", "condition": "S:b:1", "goto_dialog": "owl-d"},
        "4": {"check_npc_normal_dialog": "fox", "condition": "S:a:1,,S:a:1", "goto_dialog": "fox-b"},
        "5": {"check_npc_normal_dialog": "", "condition": "", "goto_dialog": "nobody"}})");
    EXPECT_EQ(Util::GetCurrentDialogId("owl"), "owl");
    record().SetSystemItemCount("a", 1);
    // The empty condition of owl-b holds at once, so one call goes from owl through owl-b to
    // owl-c, where S:b:1 stops it while b is 0.
    EXPECT_EQ(Util::GetCurrentDialogId("owl"), "owl-c");
    record().SetSystemItemCount("b", 1);
    EXPECT_EQ(Util::GetCurrentDialogId("owl"), "owl-d");
    EXPECT_EQ(Util::GetCurrentDialogId("owl-b"), "owl-d");
    // A malformed condition keeps the NPC's own dialog; an entry without an NPC redirects nobody.
    EXPECT_EQ(Util::GetCurrentDialogId("fox"), "fox");
    EXPECT_EQ(Util::GetCurrentDialogId(""), "");
    EXPECT_EQ(Util::GetCurrentDialogId("bear"), "bear");
}

TEST_F(UtilDialogTest, RedirectionCycleEnds) {
    loadStory("{}", R"({
        "1": {"check_npc_normal_dialog": "x", "condition": "", "goto_dialog": "y"},
        "2": {"check_npc_normal_dialog": "y", "condition": "", "goto_dialog": "x"},
        "3": {"check_npc_normal_dialog": "self", "condition": "", "goto_dialog": "self"}})");
    const std::string dialog = Util::GetCurrentDialogId("x");
    // Only an end within the cycle is promised, not which of the two dialogs it ends on.
    EXPECT_TRUE(dialog == "x" || dialog == "y") << dialog;
    EXPECT_EQ(Util::GetDialogStage("self", Util::GetCurrentDialogId("self")), "r1");
}

TEST_F(UtilDialogTest, StageIsTheNextStoryTalkWhileOneExists) {
    loadStory(R"({"owl-1": [], "owl-2": [], "owl-3": []})");
    EXPECT_EQ(Util::GetDialogStage("owl", "owl"), "1");
    // The counter plus one is the stage looked for: 2 gives "3", because the story has a talk
    // named owl-3.
    record().SetSystemItemCount("owl", 2);
    EXPECT_EQ(Util::GetDialogStage("owl", "owl"), "3");
}

TEST_F(UtilDialogTest, StageIsARepeatableTalkOfTheDialogWhenTheStoryRunsOut) {
    loadStory(R"({"owl-1": [], "owl-2": []})");
    ASSERT_TRUE(PlotDialogHelper::LoadFromString(R"({"owl": {"repeat_max": 1}, "owl-b": {"repeat_max": 3}})"));
    record().SetSystemItemCount("owl", 2);

    // Both generators start from the same seed, so each call to GetDialogStage must draw exactly
    // one number or the two sequences drift apart.
    engine::Random::shared().seed(1234);
    engine::Random expected(1234);
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        // The NPC's counter picks the story talk, the dialog's property the number of repeatable talks.
        const std::string stage = Util::GetDialogStage("owl", "owl-b");
        // The remainder by 3 is 0 to 2, and adding 1 gives r1 to r3.
        EXPECT_EQ(stage, "r" + std::to_string(expected.next() % 3 + 1));
        seen.insert(stage);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"r1", "r2", "r3"}));
}

TEST_F(UtilDialogTest, DialogWithoutRepeatableTalksGetsStageR1) {
    loadStory(R"({"owl-1": []})");
    // A count of 0 must not reach the remainder, which would divide by zero; zero, negative and
    // missing counts all end in r1.
    ASSERT_TRUE(PlotDialogHelper::LoadFromString(R"({"zero": {"repeat_max": 0}, "negative": {"repeat_max": -4}})"));
    record().SetSystemItemCount("owl", 1);
    for (const char* dialog : {"zero", "negative", "no-property"}) {
        EXPECT_EQ(Util::GetDialogStage("owl", dialog), "r1") << dialog;
    }
    // Even a counter at the top of its range finds no next stage and never overflows.
    record().SetSystemItemCount("owl", INT_MAX);
    EXPECT_EQ(Util::GetDialogStage("owl", "zero"), "r1");
}

TEST_F(UtilDialogTest, TmxLayerOfADialog) {
    ASSERT_TRUE(PlotDialogHelper::LoadFromString(R"({"owl": {"tmx_layer": "tent"}, "fox": {"repeat_max": 1}})"));
    EXPECT_EQ(Util::GetDialogTmxLayer("owl"), "tent");
    // A dialog without a layer and one without any properties both give "", so callers cannot tell
    // them apart.
    EXPECT_EQ(Util::GetDialogTmxLayer("fox"), "");
    EXPECT_EQ(Util::GetDialogTmxLayer("bear"), "");
}

TEST_F(UtilDialogTest, PlanetsOpenWithTheirStoryMarkers) {
    EXPECT_TRUE(Util::CheckPlanetCanTrip("tapir"));
    EXPECT_FALSE(Util::CheckPlanetCanTrip("japandesu"));
    EXPECT_FALSE(Util::CheckPlanetCanTrip("prairie"));
    record().SetSystemItemCount("mission10-2", 1);
    // A marker has to be above zero: -1 keeps prairie closed, and 2 opens it below.
    record().SetSystemItemCount("japanmission14-2", -1);
    EXPECT_TRUE(Util::CheckPlanetCanTrip("japandesu"));
    EXPECT_FALSE(Util::CheckPlanetCanTrip("prairie"));
    record().SetSystemItemCount("japanmission14-2", 2);
    EXPECT_TRUE(Util::CheckPlanetCanTrip("prairie"));
    // Planet names are matched with their case, and unknown names stay closed.
    EXPECT_FALSE(Util::CheckPlanetCanTrip("Tapir"));
    EXPECT_FALSE(Util::CheckPlanetCanTrip("moon"));
}

} // namespace
