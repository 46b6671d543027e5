/*
 * Exercises QuestManager on quest JSON, given as text or through a content directory, together
 * with the game record. The JSON supplies the fixed quest data, while statuses, finish counters,
 * items and money live in the record; a refresh joins the two by testing start conditions and
 * writing newly available statuses back. The tests follow that path from parsing and table
 * replacement through offering, paying and finishing to talks, planet shares and chain hints. The
 * manager is a singleton, so the fixture destroys it on both sides of a test to keep loaded tables
 * from leaking into the next.
 */
#include "story/QuestManager.h"
#include "../data/DataTestSupport.h"
#include "engine/io/UserDefault.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Three steps of one chain on "tapir", the two repeatable quests on "japandesu" (the second in a chain the chain
// list does not name), a quest outside every planet, a home visitor with mistyped members and an NPC list with
// an undefined id, a number and a duplicate.
constexpr const char* kQuests = R"({
  "quest_info": {
    "q1": {"mission_id": "tapir1-1", "title": "Wool for the owl", "quest_chain_id": "tapir1",
           "next_quest_text": "The owl knows more.", "start_condition": "", "goal_condition": "I:301:2,M:0:50",
           "npc_picture": "owl.png", "planet_quest_percentage": "tapir", "quest_chain_step": 1},
    "q2": {"mission_id": "tapir1-2", "title": "The owl's map", "quest_chain_id": "tapir1",
           "next_quest_text": "Follow the map.", "start_condition": "S:quest-tapir1-1:1", "goal_condition": "",
           "npc_picture": "", "planet_quest_percentage": "tapir", "quest_chain_step": 2},
    "q3": {"mission_id": "tapir1-3", "title": "The hill", "quest_chain_id": "tapir1", "next_quest_text": "",
           "start_condition": "S:quest-tapir1-2:1", "goal_condition": "", "npc_picture": "",
           "planet_quest_percentage": "tapir", "quest_chain_step": 3},
    "q4": {"mission_id": "japanmission12-1", "title": "Fish today", "quest_chain_id": "japanmission12",
           "next_quest_text": "", "start_condition": "", "goal_condition": "M:0:10", "npc_picture": "",
           "planet_quest_percentage": "japandesu", "quest_chain_step": 1},
    "q5": {"mission_id": "japanmission12.1-1", "title": "Fish again", "quest_chain_id": "japanmission12.1",
           "next_quest_text": "Try the pier.", "start_condition": "", "goal_condition": "",
           "planet_quest_percentage": "japandesu", "quest_chain_step": 1},
    "q6": {"mission_id": "moss-1", "title": "Moss", "quest_chain_id": "moss", "next_quest_text": "More moss.",
           "start_condition": "", "goal_condition": "", "planet_quest_percentage": "", "quest_chain_step": 1},
    "q7": {"mission_id": "visit-1", "title": 5, "start_condition": "S:door:1", "quest_chain_step": "2",
           "npc_picture": "fox.png", "planet_quest_percentage": 3}
  },
  "npc_quest_list": {
    "owl": ["tapir1-1", "tapir1-2", "ghost-1", 7, "tapir1-1", "tapir1-3"],
    "home": ["visit-1"],
    "fisher": ["japanmission12-1", "japanmission12.1-1"]
  },
  "quest_dialog_info": {
    "tapir1-1": [{"tachie1": "owl.png", "location1": 2, "script": 9, "font_size": 20,
                  "text": "A:Here you are,B:Not yet"}],
    "tapir1-1-A": [{"text": "Thank you!"}, {"text": "Bye."}],
    "tapir1-1-B": [],
    "odd": "not a list"
  },
  "quest_chain_list": {"tapir1": 3, "japanmission12": 1, "moss": 2}
})";

class QuestManagerTest : public data_test::RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        // A manager left by an earlier test would keep its tables, and getInstance would then skip
        // the first-use load.
        QuestManager::destroyInstance();
    }
    void TearDown() override {
        QuestManager::destroyInstance();
        RecordTest::TearDown();
    }

    // The manager holding `text` (its first-use load of the missing content file leaves it empty).
    static QuestManager& load(const char* text = kQuests) {
        auto& quests = QuestManager::getInstance();
        // EXPECT is used because ASSERT macros need a function returning void, and this one
        // returns a reference.
        EXPECT_TRUE(quests.LoadFromString(text));
        return quests;
    }
    // Reduces quests to their mission ids in the given order, so that one matcher checks both the
    // selection and the order.
    static std::vector<std::string> ids(const std::vector<Quest>& quests) {
        std::vector<std::string> result;
        for (const auto& q : quests) {
            result.push_back(q.mission_id);
        }
        return result;
    }
    // Puts a finished quest straight into the record, bypassing the manager. Both values are
    // needed to match a real finish: chain hints read the status, while planet shares and start
    // conditions read the counter. The counter is set to 1, so repeating the call does not raise
    // it, unlike the manager's own update.
    void finish(const std::string& missionId) {
        record().UpdateQuestStatus(missionId, quest_status::kFinished);
        record().SetSystemItemCount(QuestManager::kFinishedCounterPrefix + missionId, 1);
    }
};

TEST_F(QuestManagerTest, ReadsQuestsNpcListsPlanetsAndChains) {
    auto& quests = load();
    Quest wool;
    wool.mission_id = "tapir1-1";
    wool.quest_chain_id = "tapir1";
    wool.next_quest_text = "The owl knows more.";
    wool.title = "Wool for the owl";
    wool.quest_chain_step = 1;
    // -1 means that the status has not been read from the record yet; no refresh has run since the
    // load.
    wool.status = -1;
    wool.start_condition = "";
    wool.goal_condition = "I:301:2,M:0:50";
    wool.npc_picture = "owl.png";
    EXPECT_EQ(quests.getQuest("tapir1-1"), wool);

    // Mistyped members read as their defaults; a planet that is not a string counts nowhere.
    const Quest visitor = quests.getQuest("visit-1");
    EXPECT_TRUE(quests.hasQuest("visit-1"));
    EXPECT_EQ(visitor.title, "");
    EXPECT_EQ(visitor.quest_chain_step, 0);
    EXPECT_EQ(visitor.npc_picture, "fox.png");
    EXPECT_EQ(visitor.start_condition, "S:door:1");
    EXPECT_EQ(visitor.quest_chain_id, "");

    // File order; strings only, each once; ids the file does not define stay listed (and are never offered).
    EXPECT_THAT(quests.getNpcQuestList("owl"), ElementsAre("tapir1-1", "tapir1-2", "ghost-1", "tapir1-3"));
    EXPECT_THAT(quests.getNpcQuestList("fisher"), ElementsAre("japanmission12-1", "japanmission12.1-1"));
    EXPECT_THAT(quests.getPlanetQuestList("tapir"), ElementsAre("tapir1-1", "tapir1-2", "tapir1-3"));
    EXPECT_THAT(quests.getPlanetQuestList("japandesu"), ElementsAre("japanmission12-1", "japanmission12.1-1"));
    // One quest names an empty planet and another gives a number; neither creates a list under the
    // empty name.
    EXPECT_THAT(quests.getPlanetQuestList(""), IsEmpty());
    EXPECT_EQ(quests.getQuestChainLength("tapir1"), 3);
    EXPECT_EQ(quests.getQuestChainLength("japanmission12.1"), 0);

    // Ids the file does not define: an empty quest with status 0; asking adds nothing.
    EXPECT_FALSE(quests.hasQuest("ghost-1"));
    Quest none;
    none.status = quest_status::kNotStarted;
    EXPECT_EQ(quests.getQuest("ghost-1"), none);
    EXPECT_THAT(quests.getNpcQuestList("nobody"), IsEmpty());
}

TEST_F(QuestManagerTest, LaterDefinitionReplacesTheEarlierWithItsPlanet) {
    // Members "a" and "c" both define "x". The later one takes over the title and also moves the
    // quest from tapir to prairie, so the id has to leave the earlier planet's list, or tapir
    // would count a quest it no longer has.
    auto& quests = load(R"({"quest_dialog_info": {}, "npc_quest_list": {},
        "quest_info": {"a": {"mission_id": "x", "title": "first", "planet_quest_percentage": "tapir"},
                       "b": {"mission_id": "y", "planet_quest_percentage": "tapir"},
                       "c": {"mission_id": "x", "title": "second", "planet_quest_percentage": "prairie"},
                       "d": {"title": "no id", "planet_quest_percentage": "tapir"},
                       "e": 12}})");
    EXPECT_EQ(quests.getQuest("x").title, "second");
    EXPECT_THAT(quests.getPlanetQuestList("tapir"), ElementsAre("y"));
    EXPECT_THAT(quests.getPlanetQuestList("prairie"), ElementsAre("x"));
    // A quest without an id is not kept, so it cannot hold its planet below 100 %.
    EXPECT_FALSE(quests.hasQuest(""));
    // With only "y" on tapir, one counter gives 1/1. Counting the quest without an id as well
    // would give 1/2.
    record().SetSystemItemCount("quest-y", 1);
    EXPECT_FLOAT_EQ(quests.GetPlanetQuestPrecentage("tapir"), 1.0f);
}

TEST_F(QuestManagerTest, TheThreeMainMembersAreAllNeeded) {
    struct Case {
        const char* text;
        bool quests;
        bool talks;
    };
    // Quests and NPC lists are taken only when all three members are present, while talks need
    // just their own. The second row lacks the talks, so its complete quest data is ignored; the
    // third and fourth rows keep their talk although no quest loads. The last row wraps everything
    // in an array, whose top level has no members to find.
    const Case cases[] = {
        {R"({"quest_info": {"a": {"mission_id": "a"}}, "npc_quest_list": {"n": ["a"]},
             "quest_dialog_info": {"a": []}})",
         true, true},
        {R"({"quest_info": {"a": {"mission_id": "a"}}, "npc_quest_list": {"n": ["a"]}})", false, false},
        {R"({"npc_quest_list": {"n": ["a"]}, "quest_dialog_info": {"a": []}})", false, true},
        {R"({"quest_info": {"a": {"mission_id": "a"}}, "quest_dialog_info": {"a": []}})", false, true},
        {R"([{"quest_info": {}, "npc_quest_list": {}, "quest_dialog_info": {}}])", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each of these texts parses, so the load reports success even where members are missing;
        // the gap shows only in the lookups. The manager is reused between rows, so the second row
        // also shows that the first row's tables are dropped.
        auto& quests = load(c.text);
        std::vector<TalkSetting> lines;
        EXPECT_EQ(quests.hasQuest("a"), c.quests);
        // The quest has no start condition, which reads as an empty one and holds. It is therefore
        // available in every row where it was loaded.
        EXPECT_EQ(quests.getQuestAvailableCount("n"), c.quests ? 1 : 0);
        EXPECT_EQ(quests.getQuestTalkSetting("a", lines), c.talks);
        EXPECT_EQ(quests.getQuestChainLength("tapir1"), 0);
    }
}

TEST_F(QuestManagerTest, AFileThatDoesNotParseChangesNothing) {
    auto& quests = load();
    // The document breaks off after the colon. The old tables may be given up only once the new
    // text has parsed, so quests, talks and chain lengths must all survive this call.
    EXPECT_FALSE(quests.LoadFromString(R"({"quest_info": )"));
    std::vector<TalkSetting> lines;
    EXPECT_TRUE(quests.hasQuest("tapir1-1"));
    EXPECT_TRUE(quests.getQuestTalkSetting("tapir1-1-A", lines));
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(quests.getQuestChainLength("tapir1"), 3);

    // A file that parses replaces everything, quest talks included.
    EXPECT_TRUE(quests.LoadFromString("{}"));
    EXPECT_FALSE(quests.hasQuest("tapir1-1"));
    EXPECT_FALSE(quests.getQuestTalkSetting("tapir1-1-A", lines));
    EXPECT_THAT(quests.getNpcQuestList("owl"), IsEmpty());
}

TEST_F(QuestManagerTest, LoadsTheContentFileOnFirstUseAndAgainOnRequest) {
    data_test::ContentDirectory content;
    // The file has to be in place before getInstance, because creating the manager is what
    // triggers the first load.
    content.write(QuestManager::kQuestFile, kQuests);
    auto& quests = QuestManager::getInstance();
    EXPECT_TRUE(quests.hasQuest("tapir1-1"));

    content.write(QuestManager::kQuestFile, R"({"quest_info": {"a": {"mission_id": "new-1"}},
        "npc_quest_list": {}, "quest_dialog_info": {}})");
    // The reload replaces the tables instead of merging into them: ids found only in the old file
    // disappear.
    quests.LoadQuest();
    EXPECT_FALSE(quests.hasQuest("tapir1-1"));
    EXPECT_TRUE(quests.hasQuest("new-1"));

    // A file that goes missing reads as text that does not parse: the tables stay.
    content.remove(QuestManager::kQuestFile);
    quests.LoadQuest();
    EXPECT_TRUE(quests.hasQuest("new-1"));
}

TEST_F(QuestManagerTest, RefreshMakesQuestsAvailableFromTheRecord) {
    auto& quests = load();
    // Empty start condition: available at the first refresh, written to the record.
    EXPECT_EQ(quests.getQuest("tapir1-2").status, -1);
    // Counting refreshes the NPC's quests first. The first step opens through its empty condition,
    // the second and third wait for the finish counters of the steps before them, and "ghost-1"
    // has no definition, which leaves 1. Reading a quest with getQuest does not refresh, so the
    // status above was still -1.
    EXPECT_EQ(quests.getQuestAvailableCount("owl"), 1);
    EXPECT_EQ(record().GetQuestStatus("tapir1-1"), quest_status::kAvailable);
    EXPECT_EQ(quests.getQuest("tapir1-1").status, quest_status::kAvailable);
    // Its condition failing, the next step stays not started (now read from the record).
    EXPECT_EQ(record().GetQuestStatus("tapir1-2"), quest_status::kNotStarted);
    EXPECT_EQ(quests.getQuest("tapir1-2").status, quest_status::kNotStarted);

    const auto offered = quests.CheckQuestAvailable("owl");
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].mission_id, "tapir1-1");
    EXPECT_EQ(offered[0].title, "Wool for the owl");
    EXPECT_EQ(offered[0].status, quest_status::kAvailable);

    // The record decides, not the cache: finished elsewhere, the first step is no longer offered and the
    // second one opens; the list keeps the NPC's order.
    record().UpdateQuestStatus("tapir1-1", quest_status::kGoalFulfilled);
    // A fulfilled goal is still an offered status, so the first step stays in the list. The
    // counter set here satisfies "S:quest-tapir1-1:1" and opens the second step, while the third
    // still lacks the counter of the second.
    record().SetSystemItemCount("quest-tapir1-1", 1);
    EXPECT_THAT(ids(quests.CheckQuestAvailable("owl")), ElementsAre("tapir1-1", "tapir1-2"));
    EXPECT_EQ(quests.getQuestAvailableCount("owl"), 2);

    EXPECT_THAT(quests.CheckQuestAvailable("nobody"), IsEmpty());
    EXPECT_EQ(quests.getQuestAvailableCount("nobody"), 0);
}

TEST_F(QuestManagerTest, WhichStatusesAreOfferedAndKept) {
    struct Case {
        int stored;
        bool startHolds;
        bool offered;
        int after;
    };
    // The start condition matters only for a quest that is not started; when it holds, the quest
    // moves to available. The third row shows that an available quest stays offered after its
    // condition stops holding. A finished quest, an unknown value such as 7 and a stored -1 are
    // not offered and keep their value even though the condition holds, so a stored -1 is not
    // treated as not started.
    const Case cases[] = {
        {quest_status::kNotStarted, false, false, quest_status::kNotStarted},
        {quest_status::kNotStarted, true, true, quest_status::kAvailable},
        {quest_status::kAvailable, false, true, quest_status::kAvailable},
        {quest_status::kAccepted, true, true, quest_status::kAccepted},
        {quest_status::kGoalFulfilled, true, true, quest_status::kGoalFulfilled},
        {quest_status::kFinished, true, false, quest_status::kFinished},
        {7, true, false, 7},
        {-1, true, false, -1},
    };
    auto& quests = load(R"({"quest_dialog_info": {}, "npc_quest_list": {"n": ["a"]},
        "quest_info": {"a": {"mission_id": "a", "start_condition": "S:door:1"}}})");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", start holds " << c.startHolds);
        // One manager serves all the rows while the record is rewritten underneath it. A status
        // remembered from the previous row would give a wrong count here, so the refresh has to
        // read the record again.
        record().UpdateQuestStatus("a", c.stored);
        record().SetSystemItemCount("door", c.startHolds ? 1 : 0);
        EXPECT_EQ(quests.getQuestAvailableCount("n"), c.offered ? 1 : 0);
        EXPECT_EQ(record().GetQuestStatus("a"), c.after);
        // The manager's own copy has to follow the record even for statuses that are not offered.
        EXPECT_EQ(quests.getQuest("a").status, c.after);
    }
}

TEST_F(QuestManagerTest, IdsTheFileDoesNotDefineAreNeverOffered) {
    auto& quests = load();
    // An accepted quest would normally be offered, so only the missing definition keeps "ghost-1"
    // out. The first step is finished by status alone, which leaves its counter at 0 and the
    // second step locked; that is why the list is empty.
    record().UpdateQuestStatus("ghost-1", quest_status::kAccepted);
    record().UpdateQuestStatus("tapir1-1", quest_status::kFinished);
    EXPECT_THAT(quests.CheckQuestAvailable("owl"), IsEmpty());
    EXPECT_EQ(record().GetQuestStatus("ghost-1"), quest_status::kAccepted);
}

TEST_F(QuestManagerTest, StatusChangesWriteThroughWithoutSaving) {
    auto& quests = load();
    quests.UpdateQuestStatus("tapir1-1", quest_status::kAccepted);
    EXPECT_EQ(record().GetQuestStatus("tapir1-1"), quest_status::kAccepted);
    EXPECT_EQ(quests.getQuest("tapir1-1").status, quest_status::kAccepted);
    // Only finishing raises the counter, so accepting leaves it at 0 and opens no later step.
    EXPECT_EQ(record().GetSystemItemCount("quest-tapir1-1"), 0);

    // Each finish counts once more.
    quests.UpdateQuestStatus("tapir1-1", quest_status::kFinished);
    quests.UpdateQuestStatus("tapir1-1", quest_status::kFinished);
    EXPECT_EQ(record().GetQuestStatus("tapir1-1"), quest_status::kFinished);
    EXPECT_EQ(record().GetSystemItemCount("quest-tapir1-1"), 2);
    // A count of 2 still meets a condition that asks for 1, so finishing a quest twice does not
    // lock the quests that depend on it.
    EXPECT_TRUE(Util::CheckCondition("S:quest-tapir1-1:1"));

    // A talk id that is no quest (the fallback talk ending a quest talk) is recorded but never becomes a quest.
    quests.UpdateQuestStatus("default-1", quest_status::kFinished);
    EXPECT_EQ(record().GetQuestStatus("default-1"), quest_status::kFinished);
    EXPECT_EQ(record().GetSystemItemCount("quest-default-1"), 1);
    // The recorded status is reported for an undefined id too, so a status other than not started
    // does not prove that the quest exists; hasQuest answers that.
    EXPECT_EQ(quests.getQuest("default-1").status, quest_status::kFinished);
    EXPECT_FALSE(quests.hasQuest("default-1"));
    // The hints have to pass over the recorded "default-1", which has no quest data. The finished
    // first step of a chain of three remains.
    EXPECT_THAT(quests.GetQuestChainHint(), ElementsAre(::testing::Field(&Quest::mission_id, "tapir1-1")));

    auto& store = engine::UserDefault::getInstance();
    // The updates so far exist only in the record in memory. The absent keys show that nothing was
    // written to the store, so saving is a separate step for the caller.
    EXPECT_FALSE(store.hasKey(Koboru::GameRecord::kQuestKey));
    EXPECT_FALSE(store.hasKey(Koboru::GameRecord::kSystemItemKey));
}

TEST_F(QuestManagerTest, GoalIsCheckedAndPaid) {
    auto& quests = load();
    // The goal "I:301:2,M:0:50" needs both of its parts. Three items are enough, but 40 money
    // falls short of 50. With 60 the goal holds, and paying takes 2 items and 50 money, leaving 1
    // and 10.
    own(301, 3);
    record().money = 40;
    EXPECT_FALSE(quests.CheckQuestCanBeFinish("tapir1-1"));
    record().money = 60;
    ASSERT_TRUE(quests.CheckQuestCanBeFinish("tapir1-1"));
    quests.PayQuestGoalCondition("tapir1-1");
    EXPECT_EQ(record().GetItemCount(301), 1);
    EXPECT_EQ(record().money, 10);
    // Paying marks the goal as fulfilled, not the quest as finished. The counter therefore stays
    // at 0, and the next step remains locked until the finish is recorded.
    EXPECT_EQ(record().GetQuestStatus("tapir1-1"), quest_status::kGoalFulfilled);
    EXPECT_EQ(record().GetSystemItemCount("quest-tapir1-1"), 0);
    // The check looks at what the player holds now, not at the status: 1 item and 10 money no
    // longer cover the goal that was just paid.
    EXPECT_FALSE(quests.CheckQuestCanBeFinish("tapir1-1"));

    // An empty goal holds, for an undefined id too (its goal is the empty quest's).
    EXPECT_TRUE(quests.CheckQuestCanBeFinish("tapir1-2"));
    EXPECT_TRUE(quests.CheckQuestCanBeFinish("ghost-1"));
    // Paying an empty goal takes nothing, yet the status is still written, even for an id without
    // a definition.
    quests.PayQuestGoalCondition("ghost-1");
    EXPECT_EQ(record().money, 10);
    EXPECT_EQ(record().GetQuestStatus("ghost-1"), quest_status::kGoalFulfilled);
}

TEST_F(QuestManagerTest, RepeatableQuestsComeBackAfterTheTalkResetsThem) {
    auto& quests = load();
    const std::string again = QuestManager::kRepeatableQuests[0];
    ASSERT_EQ(again, "japanmission12-1");
    // Each round goes from not started through available and accepted to finished, and then back.
    // The reset touches only the status, so the counter keeps growing and equals the round number:
    // 1, then 2.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_THAT(ids(quests.CheckQuestAvailable("fisher")), ElementsAre(again, "japanmission12.1-1"));
        quests.UpdateQuestStatus(again, quest_status::kAccepted);
        quests.UpdateQuestStatus(again, quest_status::kFinished);
        // What the talk scene does when such a quest's talk ends.
        record().UpdateQuestStatus(again, quest_status::kNotStarted);
        EXPECT_EQ(record().GetSystemItemCount("quest-" + again), round);
    }
    // A quest that is not reset stays finished and is not offered again.
    quests.UpdateQuestStatus("japanmission12.1-1", quest_status::kFinished);
    // The loop ended with a reset, so the first quest opens again through its empty start
    // condition, while the other one stays out.
    EXPECT_THAT(ids(quests.CheckQuestAvailable("fisher")), ElementsAre(again));
}

TEST_F(QuestManagerTest, QuestTalksAreAppended) {
    auto& quests = load();
    std::vector<TalkSetting> lines;
    ASSERT_TRUE(quests.getQuestTalkSetting("tapir1-1", lines));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].tachie1, "owl.png");
    EXPECT_EQ(lines[0].location1, 2);
    EXPECT_EQ(lines[0].script, 9);
    EXPECT_EQ(lines[0].font_size, 20);
    EXPECT_EQ(lines[0].text, "A:Here you are,B:Not yet");

    // The suffix selects the talk "tapir1-1-A", whose two lines go behind the one already read: 1
    // + 2 = 3. Nothing clears the vector in between, so a caller who wants a single talk has to
    // pass an empty one.
    ASSERT_TRUE(quests.getQuestTalkSetting("tapir1-1" + std::string(QuestManager::kPaidTalkSuffix), lines));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "A:Here you are,B:Not yet");
    EXPECT_EQ(lines[2].text, "Bye.");
    // Talks that say nothing still exist; a missing one leaves the lines alone.
    EXPECT_TRUE(quests.getQuestTalkSetting("tapir1-1" + std::string(QuestManager::kOtherTalkSuffix), lines));
    EXPECT_TRUE(quests.getQuestTalkSetting("odd", lines));
    EXPECT_FALSE(quests.getQuestTalkSetting("tapir1-2", lines));
    // Names are looked up among the talks only, so a top-level member of the file is not found as
    // one.
    EXPECT_FALSE(quests.getQuestTalkSetting("quest_info", lines));
    EXPECT_EQ(lines.size(), 3u);
}

TEST_F(QuestManagerTest, PlanetShareCountsFinishCounters) {
    struct Case {
        std::vector<std::string> counters;
        const char* planet;
        float share;
    };
    // The share is the number of a planet's quests with a finish counter, divided by the number of
    // its quests. Tapir has three, so two counters give 2/3; japandesu has two, so one gives 0.5.
    // Prairie and the empty name have no quests, and their share is 0 instead of a division by
    // zero.
    const std::vector<Case> cases = {
        {{}, "tapir", 0.0f},
        {{"quest-tapir1-1"}, "tapir", 1.0f / 3.0f},
        {{"quest-tapir1-1", "quest-tapir1-3"}, "tapir", 2.0f / 3.0f},
        {{"quest-japanmission12-1"}, "japandesu", 0.5f},
        {{"quest-japanmission12-1", "quest-japanmission12.1-1"}, "japandesu", 1.0f},
        {{"quest-moss-1"}, "prairie", 0.0f},
        {{"quest-moss-1"}, "", 0.0f},
    };
    auto& quests = load();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.planet + std::string(" with ") + std::to_string(c.counters.size()));
        // The rows share one record, so counters left over from the previous row would raise the
        // next share.
        record().systemItem.clear();
        for (const auto& name : c.counters) {
            record().SetSystemItemCount(name, 1);
        }
        EXPECT_FLOAT_EQ(quests.GetPlanetQuestPrecentage(c.planet), c.share);
    }
    // The counter counts, not the status: a reset repeatable quest still counts, a status alone does not.
    record().systemItem.clear();
    record().UpdateQuestStatus("tapir1-1", quest_status::kFinished);
    EXPECT_FLOAT_EQ(quests.GetPlanetQuestPrecentage("tapir"), 0.0f);
    // Finishing through the manager raises the counter, and the reset on the next line leaves it
    // alone, so one of two quests still counts.
    quests.UpdateQuestStatus("japanmission12-1", quest_status::kFinished);
    record().UpdateQuestStatus("japanmission12-1", quest_status::kNotStarted);
    EXPECT_FLOAT_EQ(quests.GetPlanetQuestPrecentage("japandesu"), 0.5f);
}

TEST_F(QuestManagerTest, ChainHintsGiveTheLastFinishedStepOfUnfinishedChains) {
    struct Case {
        std::vector<std::string> finished;
        std::vector<std::string> hints;
    };
    // Among the finished steps of a chain the highest one decides, and it gives a hint unless it
    // completes the chain. For "tapir1", with length 3, steps 1 and 2 give the second step, and
    // step 3 ends the hints. The row with only step 2 shows that gaps below do not matter. A
    // length of 0 does not count as complete, so step 1 of "japanmission12.1" still gives a hint.
    const std::vector<Case> cases = {
        {{}, {}},
        {{"tapir1-1"}, {"tapir1-1"}},
        {{"tapir1-1", "tapir1-2"}, {"tapir1-2"}},
        {{"tapir1-2"}, {"tapir1-2"}},
        {{"tapir1-1", "tapir1-2", "tapir1-3"}, {}},
        // Chain of length 1 complete; a chain missing from the chain list has length 0.
        {{"japanmission12-1"}, {}},
        {{"japanmission12.1-1"}, {"japanmission12.1-1"}},
        // Ordered by chain id.
        {{"tapir1-1", "moss-1", "japanmission12.1-1", "japanmission12-1"},
         {"japanmission12.1-1", "moss-1", "tapir1-1"}},
    };
    auto& quests = load();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.finished));
        // Only the statuses are cleared. Finish counters from earlier rows stay behind, which does
        // no harm because hints do not read them.
        record().quest.clear();
        for (const auto& id : c.finished) {
            finish(id);
        }
        EXPECT_EQ(ids(quests.GetQuestChainHint()), c.hints);
    }
    // A fulfilled goal is not a finished step.
    record().quest.clear();
    // The counter of this step is still 1 from the rows above, so the empty result shows that
    // hints follow the status alone.
    record().UpdateQuestStatus("tapir1-1", quest_status::kGoalFulfilled);
    EXPECT_THAT(quests.GetQuestChainHint(), IsEmpty());

    record().UpdateQuestStatus("tapir1-1", quest_status::kFinished);
    const auto hints = quests.GetQuestChainHint();
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].title, "Wool for the owl");
    EXPECT_EQ(hints[0].next_quest_text, "The owl knows more.");
}

TEST_F(QuestManagerTest, ChainsWithOddStepsGiveOnlyHintsThatExist) {
    // A hint's id is put together from the chain id, a dash and the highest finished step. These
    // quests have steps that disagree with their mission ids, which shows that the id is built
    // from the step and then has to exist as a quest.
    auto& quests = load(R"({"quest_dialog_info": {}, "npc_quest_list": {},
        "quest_info": {
          "a": {"mission_id": "loop-1", "quest_chain_id": "loop", "quest_chain_step": 2, "title": "one"},
          "b": {"mission_id": "loop-2", "quest_chain_id": "loop", "quest_chain_step": 1, "title": "two"},
          "c": {"mission_id": "visit-1", "quest_chain_id": "visits", "quest_chain_step": 1},
          "d": {"mission_id": "far-1", "quest_chain_id": "far", "quest_chain_step": 2147483647},
          "e": {"mission_id": "low-1", "quest_chain_id": "low", "quest_chain_step": -5},
          "f": {"mission_id": "low--5", "quest_chain_id": "low", "quest_chain_step": -5},
          "g": {"mission_id": "solo", "quest_chain_id": "", "quest_chain_step": 1},
          "h": {"mission_id": "-1", "quest_chain_id": "", "quest_chain_step": 1}},
        "quest_chain_list": {"loop": "1", "far": 1e20, "low": 2.9}})");
    // A length given as text reads as 0, a number beyond the int range is capped at its maximum,
    // and 2.9 is cut to 2.
    EXPECT_EQ(quests.getQuestChainLength("loop"), 0);
    EXPECT_EQ(quests.getQuestChainLength("far"), 2147483647);
    EXPECT_EQ(quests.getQuestChainLength("low"), 2);
    for (const char* id : {"loop-1", "loop-2", "visit-1", "far-1", "low-1", "low--5", "solo", "-1"}) {
        finish(id);
    }
    // loop: step 2 names "loop-2" (whatever its own step); visits: no quest "visits-1"; far: complete;
    // low: step -5 names "low--5"; quests outside every chain give none.
    EXPECT_THAT(ids(quests.GetQuestChainHint()), ElementsAre("loop-2", "low--5"));
}

TEST_F(QuestManagerTest, BadContentNeverBreaksAnOperation) {
    // All of these are valid JSON, so the loads succeed and the odd types have to be absorbed
    // while the tables are read. The first three have no object at the top, the next two lack or
    // mistype the main members, and the last two put odd values inside members of the right type.
    const char* documents[] = {
        "[]",
        "\"quests\"",
        "null",
        "{}",
        R"({"quest_info": [], "npc_quest_list": "owl", "quest_dialog_info": 3, "quest_chain_list": []})",
        R"({"quest_info": {"a": 5, "b": null, "c": [], "d": {"mission_id": ["x"]}},
            "npc_quest_list": {"owl": {"a": "b"}, "fox": [null, [], {}, "d"], "": [""]},
            "quest_dialog_info": {"a": [1, null, {"script": "9", "text": 4}]},
            "quest_chain_list": {"a": null, "": -3}})",
        R"({"quest_info": {"q": {"mission_id": "q\u0000x", "start_condition": ",", "goal_condition": "Q:1:1",
                                  "planet_quest_percentage": "tapir", "quest_chain_id": "q", "quest_chain_step": 1e30}},
            "npc_quest_list": {"owl": ["q\u0000x", "q"]}, "quest_dialog_info": {}})",
    };
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        // Names such as "owl" and "a" recur between the documents, so progress recorded for one
        // could otherwise decide what the next one offers.
        record().quest.clear();
        record().systemItem.clear();
        auto& quests = load(text);
        std::vector<TalkSetting> lines;
        for (const char* npc : {"owl", "fox", "", "home"}) {
            // The result is held by value, so the status changes made inside the loop below cannot
            // disturb the iteration.
            const auto offered = quests.CheckQuestAvailable(npc);
            // The list call has already refreshed the quests. Counting refreshes them again and
            // must come to the same number.
            EXPECT_EQ(quests.getQuestAvailableCount(npc), static_cast<int>(offered.size()));
            for (const auto& q : offered) {
                EXPECT_TRUE(quests.hasQuest(q.mission_id));
                quests.getQuestTalkSetting(q.mission_id, lines);
                // Payment is made only after the check has passed, the same order as in the goal
                // test. The finish follows either way, so that shares and hints are computed on
                // recorded progress.
                if (quests.CheckQuestCanBeFinish(q.mission_id)) {
                    quests.PayQuestGoalCondition(q.mission_id);
                }
                quests.UpdateQuestStatus(q.mission_id, quest_status::kFinished);
            }
        }
        for (const char* planet : {"tapir", ""}) {
            const float share = quests.GetPlanetQuestPrecentage(planet);
            // A share that is not a number would fail both comparisons, so these bounds also catch
            // a zero divided by zero.
            EXPECT_GE(share, 0.0f);
            EXPECT_LE(share, 1.0f);
        }
        for (const auto& hint : quests.GetQuestChainHint()) {
            EXPECT_TRUE(quests.hasQuest(hint.mission_id));
        }
        // In one document the talk "a" holds a number, a null and an object whose script is the
        // text "9". Each of them has to read as script 0, because text is not converted to a
        // number.
        quests.getQuestTalkSetting("a", lines);
        for (const auto& line : lines) {
            EXPECT_EQ(line.script, 0);
        }
    }
    // Ids are exact texts, NUL included; a malformed start condition keeps the quest locked.
    const std::string id("q\0x", 3);
    EXPECT_TRUE(QuestManager::getInstance().hasQuest(id));
    EXPECT_FALSE(QuestManager::getInstance().hasQuest("q"));
    // A lone comma is not taken for an empty condition. It fails, so the quest was not offered in
    // the loop and was not finished there either.
    EXPECT_EQ(record().GetQuestStatus(id), quest_status::kNotStarted);
    // The step 1e30 is capped at the int maximum, like an oversized chain length.
    EXPECT_EQ(QuestManager::getInstance().getQuest(id).quest_chain_step, 2147483647);
}

} // namespace
