/*
 * Tests the shipped content pack for story data that fits together: talks, scripts, shops,
 * redirections and quests are checked against each other, and a final simulation plays the whole
 * pack to its end. The checks walk the parsed JSON from the base fixture to enumerate records, and
 * ask the game's own helpers about single keys. Apart from a few direct expectations, findings are
 * gathered as text lines and asserted empty at the end of a test. Except for the simulation, which
 * writes counters to the player record and re-reads conditions against them, the tests leave the
 * record alone, so they need no particular order.
 */
#include "ShippedContent.h"

#include <algorithm>

namespace {

using namespace content_test;
using engine::json::getInt;
using engine::json::getString;
using ::testing::IsEmpty;

// Adds the lookups that several story tests share. They work on the documents the base fixture
// parses in SetUp and on the game's loaded talk settings, so they are usable only inside a running
// test.
class ShippedStoryTest : public ShippedContent {
protected:
    // Looks in the parsed quest section rather than through StoryHelper, so a story talk of the
    // same name does not count as a quest talk.
    bool hasQuestTalk(const std::string& id) const {
        return engine::json::member(questSection("quest_dialog_info"), id.c_str()) != nullptr;
    }
    // Number of scripted stages "npc-1", "npc-2", ... before the NPC turns to repeatable talks.
    static int storyStages(const std::string& npc) {
        // Counting stops at the first gap: with "npc-1", "npc-2" and "npc-4" present the result is
        // 2. An NPC without "npc-1" has 0 stages, and the caller then expects nothing but
        // repeatable talks from it.
        int stages = 0;
        while (StoryHelper::hasTalkSetting(npc + "-" + std::to_string(stages + 1))) {
            ++stages;
        }
        return stages;
    }
    // The NPC counter a condition demands, 0 when it does not test the NPC's counter.
    static int requiredCounter(const std::string& condition, const std::string& npc) {
        // When several terms test the same NPC the largest amount wins, since all of them have to
        // hold: amounts 2 and 3 give 3. Terms that cannot be read, are of another kind, name
        // another key or have an amount of 0 or less leave the result unchanged.
        int required = 0;
        for (const std::string& t : Util::Split(condition, ',')) {
            const auto term = ConditionTerm::Read(t);
            if (term && term->kind == 'S' && term->key == npc && term->amount > 0) {
                required = std::max(required, term->amount);
            }
        }
        return required;
    }
};

TEST_F(ShippedStoryTest, TalksTheScreensOpenExist) {
    // Tutorial prompts, the planet map's, home room's and workshop's notices and the fallback talk; the tutorial
    // walls 1 to 6 open "begin3" with the wall number + 8.
    const std::vector<std::string> ids = {"begin1-1",  "begin2-1",  "begin2-2",  "begin3-1",  "begin3-9",  "begin3-10",
                                          "begin3-11", "begin3-12", "begin3-13", "begin3-14", "begin4-1",  "begin5-1",
                                          "begin5-2",  "begin5-3",  "begin5-4",  "begin8-1",  "begin8-2",  "begin9-1",
                                          "begin9-2",  "begin9-3",  "begin9-4",  "begin9-5",  "begin10-1", "main-1",
                                          "main-2",    "main-3",    "default-1", "default-4"};
    Problems missing;
    for (const std::string& id : ids) {
        if (!StoryHelper::hasTalkSetting(id)) {
            missing.push_back(id);
        }
    }
    EXPECT_THAT(missing, IsEmpty());
}

// Goes through each talk line once and checks its "text" according to its "script" number, because
// the same field holds an item id, a list name, a choice or a question depending on that number.
// Numbers seen are gathered on the way, so afterwards the test can also tell which scripts the
// pack has stopped using.
TEST_F(ShippedStoryTest, EveryScriptIsUsedAndItsArgumentResolves) {
    const std::set<std::string> quests = questIds();
    const std::map<std::string, std::string> pictures = manifest();
    std::set<int> used;
    bool namesThePlayer = false;
    Problems problems;
    forEachLine([&](const std::string& talk, const rapidjson::Value& line, bool questTalk) {
        const int script = getInt(line, "script");
        const std::string arg = getString(line, "text");
        const std::string where = talk + " script " + std::to_string(script) + ": ";
        used.insert(script);
        namesThePlayer = namesThePlayer || arg.find("%USER_NAME%") != std::string::npos;
        // Scripts 0, 2 and 11 carry no argument that has to resolve, so they only count as used. A
        // new script number needs a case here and a wider range in the loop below, or its lines
        // are reported as unknown.
        switch (script) {
        case 0:
        case 2:
        case 11:
            break;
        // An item counts as known when its setting has a type; id "0" is refused before the
        // lookup.
        case 1:
            if (arg == "0" || ItemHelper::getItemSetting(arg).type.empty()) {
                problems.push_back(where + "gives unknown item '" + arg + "'");
            }
            break;
        case 3:
        case 9: {
            // The choice pays the goal of the quest whose talk is shown and loads that quest's branch.
            std::set<std::string> keys;
            // Options are written as key:label pairs parted by commas, so "A:Yes,B:No" gives the
            // keys A and B. The comparison below wants exactly that set: a repeated A, a missing B
            // or an added C all fail it.
            for (const std::string& option : Util::Split(arg, ',')) {
                const auto fields = Util::Split(option, ':');
                if (fields.size() != 2 || fields[1].empty()) {
                    problems.push_back(where + "option without key and label: " + option);
                } else {
                    keys.insert(fields[0]);
                }
            }
            // Requiring the talk's own name to be a quest id also keeps choices out of the branch
            // talks: "x-1-A" is not the id of quest "x-1", so a choice placed there is reported.
            if (!questTalk || quests.count(talk) == 0 || keys != std::set<std::string>{"A", "B"} ||
                !hasQuestTalk(talk + "-A") || !hasQuestTalk(talk + "-B")) {
                problems.push_back(where + "not an A/B choice of a quest talk with both branches");
            }
            break;
        }
        case 4:
            // The count test has to come before at(), which throws for a name the manifest does
            // not list. The manifest's third column must read "file"; a picture listed with
            // another destination is refused.
            if (!endsWith(arg, ".png") || pictures.count(arg) == 0 || pictures.at(arg) != "file") {
                problems.push_back(where + "photo '" + arg + "' is not a listed picture file");
            }
            break;
        case 5:
        case 6:
            // The list's suffix must match the script, "-mall" for 5 and "-craft" for 6, and the
            // list must hold at least 10 items to count as filled.
            if (!endsWith(arg, script == 5 ? "-mall" : "-craft") || ItemHelper::getitemList(arg).size() < 10) {
                problems.push_back(where + "'" + arg + "' is not a filled sales list");
            }
            break;
        case 7:
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            if (arg.rfind("https://", 0) != 0) {
                problems.push_back(where + "not a web address");
            }
            break;
        case 8: {
            // The argument is a counter name and a quest id parted by a comma. The playthrough
            // test below raises the first part when it takes a quest's A branch, so the order of
            // the two matters.
            const auto parts = Util::Split(arg, ',');
            if (parts.size() != 2 || parts[0].empty() || quests.count(parts[1]) == 0) {
                problems.push_back(where + "not a counter and a known quest: " + arg);
            }
            break;
        }
        // The counterpart of scripts 3 and 9 for story talks: the branches are looked up among the
        // story talks, and a quest talk may not use it. Talk "x-1" needs "x-1-A" and "x-1-B".
        case 10:
            // The branch is a story talk named after the talk being shown.
            if (questTalk || !StoryHelper::hasTalkSetting(talk + "-A") || !StoryHelper::hasTalkSetting(talk + "-B")) {
                problems.push_back(where + "branches to missing story talks");
            }
            break;
        case 12:
            if (arg.empty()) {
                problems.push_back(where + "asks no question");
            }
            break;
        default:
            problems.push_back(where + "unknown script");
            break;
        }
    });
    // The set holds a number once at most, so count is 1 for a script used anywhere and 0 for one
    // that no line uses.
    for (int script = 0; script <= 12; ++script) {
        EXPECT_EQ(used.count(script), 1u) << "script " << script << " is never used";
    }
    EXPECT_TRUE(namesThePlayer);
    EXPECT_THAT(problems, IsEmpty());
}

// Works in two passes: the talks are first turned into a map from NPC to the lists it opens, then
// each shop or craft level is looked up in that map by its keeper and by the list name built from
// its planet.
TEST_F(ShippedStoryTest, ShopAndCraftPointsLeadToAKeeperWhoseRepeatableTalkOpensTheirPlanetsList) {
    // The repeatable talks are what the keeper gives once the story stages are over, every visit after.
    std::map<std::string, std::set<std::string>> opened; // NPC id -> lists its repeatable talks open
    forEachLine([&](const std::string& talk, const rapidjson::Value& line, bool questTalk) {
        const int script = getInt(line, "script");
        // Cuts the NPC id out of a repeatable talk's name: "x3-r2" becomes "x3". A list opened
        // only by a numbered stage such as "x3-1" is not recorded, because that stage is not
        // repeated.
        const size_t cut = talk.rfind("-r");
        if (!questTalk && (script == 5 || script == 6) && cut != std::string::npos) {
            opened[talk.substr(0, cut)].insert(getString(line, "text"));
        }
    });
    Problems problems;
    int points = 0;
    forEachMember(_levels, [&](const std::string& id, const rapidjson::Value& level) {
        const std::string type = getString(level, "type");
        if (type != "shop" && type != "craft") {
            return;
        }
        ++points;
        const std::string npc = getString(level, "npcid");
        const std::string list = getString(level, "section") + (type == "shop" ? "-mall" : "-craft");
        // Indexing adds an empty set for a keeper that opens nothing, so such a keeper, or an
        // empty "npcid", ends up as a problem line like any other mismatch.
        if (opened[npc].count(list) == 0) {
            problems.push_back("level " + id + ": NPC '" + npc + "' opens no " + list);
        }
    });
    // Guards against passing on nothing: if the level types were renamed, no point would be found
    // and the problem list would stay empty.
    EXPECT_EQ(points, 6) << "a shop and a workshop on each planet";
    EXPECT_THAT(problems, IsEmpty());
}

TEST_F(ShippedStoryTest, NpcTalksNeverRunOutOfStages) {
    Problems problems;
    for (const std::string& npc : npcIds()) {
        const int stages = storyStages(npc);
        // Walk the dialogs the NPC can be redirected to, with the NPC counter each redirection demands: a dialog
        // reached with counter c plays the stages after c by the NPC's own count, then its repeatable talks.
        std::string dialog = npc;
        // Starts at 0 so that the NPC's own dialog is checked from stage 1. If a redirection then
        // demands counter 1 from an NPC with 3 stages, the target dialog must have stages 2 and 3,
        // but not stage 1.
        int counter = 0;
        std::set<std::string> seen;
        // Insertion fails for a dialog already walked, which ends the loop on circular
        // redirections. The cycle itself is reported by the redirection test below.
        while (seen.insert(dialog).second) {
            for (int stage = counter + 1; stage <= stages; ++stage) {
                if (!StoryHelper::hasTalkSetting(dialog + "-" + std::to_string(stage))) {
                    problems.push_back(npc + " may play missing " + dialog + "-" + std::to_string(stage));
                }
            }
            // Beyond the last stage the NPC falls back on talks "-r1" to "-r" plus repeat_max, so
            // the maximum must be at least 1 and each number up to it needs a talk.
            const int repeatMax = PlotDialogHelper::getPlotDialogSetting(dialog).repeat_max;
            if (repeatMax < 1) {
                problems.push_back(dialog + " runs out of stages without repeatable talks");
            }
            for (int r = 1; r <= repeatMax; ++r) {
                if (!StoryHelper::hasTalkSetting(dialog + "-r" + std::to_string(r))) {
                    problems.push_back(dialog + " lacks " + dialog + "-r" + std::to_string(r));
                }
            }
            const TalkConditionSetting next = StoryHelper::getTalkCondtionSetting(dialog);
            // An empty source name means no redirection is set for this dialog, so the chain ends
            // here.
            if (next.check_npc_normal_dialog.empty()) {
                break;
            }
            // The counter never falls along the chain: a redirection that demands less, or does
            // not test this NPC, keeps the value that was needed to get this far.
            counter = std::max(counter, requiredCounter(next.condition, npc));
            dialog = next.goto_dialog;
        }
    }
    EXPECT_THAT(problems, IsEmpty());
}

TEST_F(ShippedStoryTest, RedirectionsLeadToDialogsAndFormNoCycle) {
    Problems problems;
    forEachMember(_meta, [&](const std::string& name, const rapidjson::Value& v) {
        const std::string from = getString(v, "check_npc_normal_dialog");
        const std::string to = getString(v, "goto_dialog");
        if (from.empty() || to.empty() || PlotDialogHelper::getPlotDialogSetting(to).repeat_max < 1) {
            problems.push_back("redirection " + name + " does not lead to a dialog with repeatable talks");
        }
        // The starting dialog is put in first, so a chain that returns to it is caught as well as
        // one that loops further on. The walk follows goto_dialog whatever the conditions say,
        // which makes it stricter than play: even a cycle whose conditions could never hold
        // together is reported.
        std::set<std::string> seen{from};
        for (std::string d = to; !d.empty(); d = StoryHelper::getTalkCondtionSetting(d).goto_dialog) {
            if (!seen.insert(d).second) {
                problems.push_back("redirection " + name + " comes back to " + d);
                break;
            }
        }
    });
    EXPECT_THAT(problems, IsEmpty());
}

// Checks the links between the four quest sections in both directions: givers must name known
// quests, quests must have talks and a place in their chain, and quest talks must belong to a
// quest. The maps filled on the way serve the expectations at the end.
TEST_F(ShippedStoryTest, QuestsReferToWhatExists) {
    const std::set<std::string> quests = questIds();
    const std::set<std::string> npcs = npcIds();
    for (const char* section : {"quest_info", "npc_quest_list", "quest_dialog_info", "quest_chain_list"}) {
        EXPECT_NE(engine::json::member(_quest, section), nullptr) << section;
    }
    Problems problems;
    std::map<std::string, std::set<std::string>> given;
    forEachMember(questSection("npc_quest_list"), [&](const std::string& giver, const rapidjson::Value& list) {
        if (giver != kHomeGiver && giver != kPlanetMapGiver && npcs.count(giver) == 0) {
            problems.push_back("quest giver " + giver + " is met nowhere");
        }
        for (const auto& id : list.GetArray()) {
            given[giver].insert(text(id));
            if (quests.count(text(id)) == 0) {
                problems.push_back(giver + " gives unknown quest " + text(id));
            }
        }
    });
    std::map<std::string, int> perPlanet;
    std::map<std::string, std::string> pictureOf;
    forEachMember(questSection("quest_info"), [&](const std::string&, const rapidjson::Value& q) {
        const std::string id = getString(q, "mission_id");
        const std::string chain = getString(q, "quest_chain_id");
        pictureOf[id] = getString(q, "npc_picture");
        // The id has to be rebuildable from chain and step: chain "x" with step 2 must be quest
        // "x-2". The chain list holds the last step number, so a chain listed as 3 accepts steps
        // up to 3.
        const int step = getInt(q, "quest_chain_step");
        // Chain hints look the quest up as chain id, "-", step.
        if (id != chain + "-" + std::to_string(step) ||
            getInt(questSection("quest_chain_list"), chain.c_str()) < step) {
            problems.push_back(id + ": chain " + chain + " step " + std::to_string(step) + " does not fit");
        }
        // The planet's quest board shows a finished step's hint until the chain's last step is done.
        if (step < getInt(questSection("quest_chain_list"), chain.c_str()) && getString(q, "next_quest_text").empty()) {
            problems.push_back(id + ": leads on to a next step without a hint");
        }
        if (!hasQuestTalk(id) || getString(q, "title").empty()) {
            problems.push_back(id + ": no talk or title");
        }
        // A goal is only paid through the A choice of the quest's own talk.
        bool chooses = false;
        // The pointer is null for a quest without a talk; that was reported just above, and a goal
        // on such a quest then adds a second line.
        if (const rapidjson::Value* lines = engine::json::member(questSection("quest_dialog_info"), id.c_str())) {
            for (const auto& line : lines->GetArray()) {
                chooses = chooses || getInt(line, "script") == 3 || getInt(line, "script") == 9;
            }
        }
        if (!getString(q, "goal_condition").empty() && !chooses) {
            problems.push_back(id + ": has a goal but its talk offers no choice to pay it");
        }
        const std::string planet = getString(q, "planet_quest_percentage");
        // Quests with an empty planet are counted under the empty name and pass the check below;
        // they add to no planet's progress.
        perPlanet[planet] += 1;
        if (!planet.empty() &&
            std::none_of(std::begin(kPlanets), std::end(kPlanets), [&](const char* p) { return planet == p; })) {
            problems.push_back(id + ": counts towards unknown planet " + planet);
        }
    });
    forEachMember(questSection("quest_dialog_info"), [&](const std::string& talk, const rapidjson::Value&) {
        // Branch talks are traced to their quest by dropping the two-character suffix, so "x-2-A"
        // is looked up as "x-2".
        const bool branch = endsWith(talk, "-A") || endsWith(talk, "-B");
        if (quests.count(branch ? talk.substr(0, talk.size() - 2) : talk) == 0) {
            problems.push_back("quest talk " + talk + " belongs to no quest");
        }
    });
    // Each planet needs at least 3 quests that count towards it. Indexing gives 0 for a planet no
    // quest names, which fails here instead of being skipped.
    for (const std::string planet : kPlanets) {
        EXPECT_GE(perPlanet[planet], 3) << planet << " shows no exploration progress";
    }
    // The home room shows its visitor's picture.
    for (const std::string& id : given[kHomeGiver]) {
        EXPECT_FALSE(pictureOf[id].empty()) << id;
    }
    EXPECT_EQ(given[kPlanetMapGiver].count("mission-begin2-1"), 1u);
    EXPECT_EQ(given[kHomeGiver].count("mission-begin3-1"), 1u);
    for (const char* id : {"japanmission12-1", "japanmission12.1-1", "prairiemission15.1-1", "prairiemission15.2-1",
                           "prairiemission15.3-1"}) {
        EXPECT_EQ(quests.count(id), 1u) << id;
    }
    EXPECT_THAT(problems, IsEmpty());
}

// Plays the story forward on a fresh record: every quest and level opens once what comes before it is done, and
// every planet and visit becomes reachable. Goals are taken as paid (every item is owned), so this checks that
// the gates name counters that the story actually raises, in an order that can happen.
TEST_F(ShippedStoryTest, TheWholeStoryCanBePlayedThrough) {
    auto& r = record();
    // Owning 99 of each item and plenty of money takes payments out of the picture, so what
    // remains to hold a level or quest back is a counter or its giver.
    forEachMember(_items, [&](const std::string& id, const rapidjson::Value&) { own(Util::ReadInt(id), 99); });
    r.money = 1000000;
    // Screens show the tutorial talks without gates of their own.
    forEachMember(_story, [&](const std::string& id, const rapidjson::Value&) {
        if (id.rfind("begin", 0) == 0) {
            r.SetSystemItemCount(id, 1);
        }
    });
    std::map<std::string, std::string> giverOf;
    forEachMember(questSection("npc_quest_list"), [&](const std::string& giver, const rapidjson::Value& list) {
        for (const auto& id : list.GetArray()) {
            giverOf[text(id)] = giver;
        }
    });
    // The home room and the planet map count as met from the start, so their quests wait only for
    // their start condition. Other givers are added as levels are cleared.
    std::set<std::string> met{kHomeGiver, kPlanetMapGiver}, cleared, done;
    // Plays an NPC's whole story at the first meeting: with 3 stages its counter becomes 3 and
    // "npc-1" to "npc-3" are each recorded once. Later meetings return early, as do empty ids from
    // unused NPC slots.
    const auto meet = [&](const std::string& npc) {
        if (npc.empty() || !met.insert(npc).second) {
            return;
        }
        const int stages = storyStages(npc);
        r.SetSystemItemCount(npc, stages);
        for (int s = 1; s <= stages; ++s) {
            r.SetSystemItemCount(npc + "-" + std::to_string(s), 1);
        }
    };
    // Repeats until a full pass opens nothing new. Levels and quests are only ever added to
    // cleared and done, and both are finite, so the loop ends. Several passes are needed because a
    // quest finished late in one pass may open a level that was already looked at.
    for (bool progress = true; progress;) {
        progress = false;
        forEachMember(_levels, [&](const std::string& id, const rapidjson::Value&) {
            const LevelSetting l = LevelSettingHelper::getLevelSetting(id);
            // Tutorial levels need no planet to be open, which gives the simulation somewhere to
            // start; other levels wait until their planet can be travelled to.
            const bool reachable = l.section == "tutorial" || Util::CheckPlanetCanTrip(l.section);
            if (cleared.count(id) || !reachable || !Util::CheckCondition(l.condition)) {
                return;
            }
            cleared.insert(id);
            progress = true;
            r.SetSystemItemCount("level-" + id, 1);
            for (const std::string& npc : {l.npcid, l.npc1, l.npc2, l.npc3}) {
                meet(npc);
            }
            // Row NPCs are met whatever their own show condition says; the playthrough assumes the
            // player comes back until they appear.
            for (const LevelNPCSetting& row : LevelSettingHelper::getNpcIsShowOnLevelSetting(id)) {
                meet(row.npcId);
            }
            if (l.section == "tapir") {
                meet(kForcedTapirNpc);
            }
        });
        forEachMember(questSection("quest_info"), [&](const std::string&, const rapidjson::Value& q) {
            const std::string id = getString(q, "mission_id");
            const auto giver = giverOf.find(id);
            // Quests of no giver are opened by a level's set piece.
            const bool canAsk = giver == giverOf.end() || met.count(giver->second);
            if (done.count(id) || !canAsk || !Util::CheckCondition(getString(q, "start_condition"))) {
                return;
            }
            done.insert(id);
            progress = true;
            // A finished quest is recorded under its plain id and under "quest-" plus the id, so
            // conditions may name either one.
            r.SetSystemItemCount(id, 1);
            r.SetSystemItemCount("quest-" + id, 1);
            // Follows the A branch, the one that pays the goal, and adds 1 to the counter named by
            // each script 8 line in it: "c,x-1" raises c. Counters raised only in a B branch stay
            // untouched, so a gate that depends on one shows up as stuck.
            if (const rapidjson::Value* lines =
                    engine::json::member(questSection("quest_dialog_info"), (id + "-A").c_str())) {
                for (const auto& line : lines->GetArray()) {
                    if (getInt(line, "script") == 8) {
                        r.AddSystemItem(Util::Split(getString(line, "text"), ',').front(), 1);
                    }
                }
            }
        });
    }
    Problems stuck;
    forEachMember(_levels, [&](const std::string& id, const rapidjson::Value&) {
        if (!cleared.count(id)) {
            stuck.push_back("level " + id);
        }
    });
    for (const std::string& id : questIds()) {
        if (!done.count(id)) {
            stuck.push_back("quest " + id);
        }
    }
    // Visits open nothing in this simulation, so their collection condition is tested once,
    // against the final counters.
    for (const std::string& id : VisitHelper::getVisitList()) {
        if (!Util::CheckCondition(VisitHelper::getVisitSetting(id).collection_condition)) {
            stuck.push_back("visit " + id);
        }
    }
    EXPECT_TRUE(Util::CheckPlanetCanTrip("japandesu"));
    EXPECT_TRUE(Util::CheckPlanetCanTrip("prairie"));
    EXPECT_THAT(stuck, IsEmpty());
}

} // namespace
