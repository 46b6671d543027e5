/*
 * Loads a quest file from the input and drives the quest manager and the game record through
 * accepting, paying for and finishing the quests of each NPC it names. Both are singletons that
 * outlive an input, so the record fields used here are reset before the load. The names are parsed
 * from the same text separately from the manager and then serve as its queries. A disagreement
 * between manager, record and names traps.
 */
#include "DataFuzzSupport.h"
#include "record/GameRecord.h"
#include "story/QuestManager.h"

#include <utility>

// Loads an arbitrary quest file and walks every NPC's quests through their statuses, against a small record that
// is restored for every input.
namespace {

std::string textOf(const rapidjson::Value& v) {
    // The explicit length keeps a name with an embedded zero byte whole.
    return {v.GetString(), v.GetStringLength()};
}

// The NPC ids, planet words and talk ids the input names, so the manager's lookups see what it was given.
struct Names {
    std::vector<std::string> npcs;
    std::vector<std::string> planets;
    std::vector<std::string> talks;
};

Names namesOf(std::string_view text) {
    Names names;
    rapidjson::Document document;
    // Unparsable text gives empty lists, so the caller's loops over names do nothing, while the
    // chain hints and the final balance check still run.
    if (!engine::json::read(document, text)) {
        return names;
    }
    const rapidjson::Value& root = document;
    for (const auto& m : engine::json::getObject(root, "npc_quest_list").GetObject()) {
        names.npcs.push_back(textOf(m.name));
    }
    for (const auto& m : engine::json::getObject(root, "quest_dialog_info").GetObject()) {
        names.talks.push_back(textOf(m.name));
    }
    for (const auto& m : engine::json::getObject(root, "quest_info").GetObject()) {
        names.planets.push_back(engine::json::getString(m.value, "planet_quest_percentage"));
    }
    return names;
}

// Both ends count as offered; the test relies on the numeric order of the status constants.
bool offered(int status) {
    return status >= quest_status::kAvailable && status <= quest_status::kGoalFulfilled;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    data_fuzz::quietLogs();
    data_fuzz::usePrivateWritableDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = data_fuzz::asText(data, size);
    auto& record = Koboru::GameRecord::getInstance();
    record.quest.clear();
    record.systemItem.clear();
    record.bag.clear();
    // The 2 of item 301 and the 100 money are the upper bounds in the last check, so change them
    // together.
    record.bag[301] = {301, 2, 0};
    record.money = 100;

    auto& quests = QuestManager::getInstance();
    quests.LoadFromString(text);
    const Names names = namesOf(text);

    std::vector<TalkSetting> lines;
    for (const auto& talk : names.talks) {
        if (!quests.getQuestTalkSetting(talk, lines)) {
            __builtin_trap();
        }
    }
    for (const auto& npc : names.npcs) {
        const auto list = quests.CheckQuestAvailable(npc);
        // Compared before the loop below moves any status, as both calls must see the same record.
        if (quests.getQuestAvailableCount(npc) != static_cast<int>(list.size())) {
            __builtin_trap();
        }
        for (const auto& quest : list) {
            if (!quests.hasQuest(quest.mission_id) || !offered(quest.status) ||
                record.GetQuestStatus(quest.mission_id) != quest.status) {
                __builtin_trap();
            }
            quests.getQuestTalkSetting(quest.mission_id, lines);
            quests.UpdateQuestStatus(quest.mission_id, quest_status::kAccepted);
            // Payment is made only when the goal check passes, but the quest is finished either
            // way.
            if (quests.CheckQuestCanBeFinish(quest.mission_id)) {
                quests.PayQuestGoalCondition(quest.mission_id);
            }
            quests.UpdateQuestStatus(quest.mission_id, quest_status::kFinished);
            // The system items were cleared for this input, so a count of at least 1 has to come
            // from finishing a quest during this call.
            if (record.GetSystemItemCount(QuestManager::kFinishedCounterPrefix + quest.mission_id) < 1) {
                __builtin_trap();
            }
        }
    }
    for (const auto& planet : names.planets) {
        const float share = quests.GetPlanetQuestPrecentage(planet);
        // The negated form also catches NaN: its comparisons are false, so the trap fires, whereas
        // testing for below 0 or above 1 would let it through.
        if (!(share >= 0.0f && share <= 1.0f)) {
            __builtin_trap();
        }
    }
    for (const auto& hint : quests.GetQuestChainHint()) {
        if (!quests.hasQuest(hint.mission_id)) {
            __builtin_trap();
        }
    }
    // Paying never credits.
    if (record.money > 100 || record.money < 0 || record.GetItemCount(301) > 2) {
        __builtin_trap();
    }
    return 0;
}
