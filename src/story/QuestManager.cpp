/*
 * Loads the quest tables from one JSON file and combines them with the progress kept in GameRecord
 * to decide what an NPC offers, how far a planet is done and which chain hints show. ReadTables
 * fills the lookup maps, while quest talks are read on demand from the retained document. The
 * status inside a stored quest is a cached copy: RefreshNpcQuests pulls it from the record, and
 * UpdateQuestStatus writes cache and record together. Asking for an NPC's offers can therefore
 * change the record, by making a quest available.
 */
#include "story/QuestManager.h"

#include "data/Util.h"
#include "engine/base/Json.h"
#include "engine/io/FileUtils.h"
#include "record/GameRecord.h"
#include "story/StoryHelper.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

constexpr const char* kQuestInfo = "quest_info";
constexpr const char* kNpcQuestList = "npc_quest_list";
constexpr const char* kQuestDialogInfo = "quest_dialog_info";
constexpr const char* kQuestChainList = "quest_chain_list";
constexpr const char* kPlanetMember = "planet_quest_percentage";

std::unique_ptr<QuestManager>& instanceSlot() {
    static std::unique_ptr<QuestManager> instance;
    return instance;
}

// Passing the length keeps a name whole even if it contains a null character.
std::string nameOf(const rapidjson::Value& name) {
    return {name.GetString(), name.GetStringLength()};
}

// Quests not yet started and quests already finished are left out of an NPC's offers.
bool isOffered(int status) {
    return status == quest_status::kAvailable || status == quest_status::kAccepted ||
           status == quest_status::kGoalFulfilled;
}

// The status is not part of the file, so it stays at -1 until the record is consulted.
Quest readQuest(const rapidjson::Value& value) {
    using engine::json::getInt;
    using engine::json::getString;
    Quest q;
    q.mission_id = getString(value, "mission_id");
    q.quest_chain_id = getString(value, "quest_chain_id");
    q.next_quest_text = getString(value, "next_quest_text");
    q.title = getString(value, "title");
    q.quest_chain_step = getInt(value, "quest_chain_step");
    q.start_condition = getString(value, "start_condition");
    q.goal_condition = getString(value, "goal_condition");
    q.npc_picture = getString(value, "npc_picture");
    return q;
}

template <typename Map> auto valueOr(const Map& map, const std::string& key, typename Map::mapped_type fallback) {
    const auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

} // namespace

QuestManager& QuestManager::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new QuestManager());
        // The slot is filled before loading, so a failed load still leaves a usable manager with
        // empty tables.
        slot->LoadQuest();
    }
    return *slot;
}

void QuestManager::destroyInstance() {
    instanceSlot().reset();
}

void QuestManager::LoadQuest() {
    LoadFromString(engine::FileUtils::getInstance().getStringFromFile(kQuestFile));
}

bool QuestManager::LoadFromString(std::string_view text) {
    // Parsed aside so that a broken file keeps the quest talks together with the tables they belong to.
    rapidjson::Document document;
    if (!engine::json::parse(document, text, kQuestFile)) {
        return false;
    }
    _document.Swap(document);
    ReadTables();
    return true;
}

void QuestManager::ReadTables() {
    _quests.clear();
    _npcQuests.clear();
    _planetQuests.clear();
    _chainLengths.clear();
    using engine::json::member;
    const rapidjson::Value& root = _document;
    // These three sections are required together: if one is absent, the tables stay empty. The
    // chain list is optional, and without it chain lengths read as 0.
    if (member(root, kQuestDialogInfo) == nullptr || member(root, kQuestInfo) == nullptr ||
        member(root, kNpcQuestList) == nullptr) {
        return;
    }

    // A later definition of the same mission id replaces the earlier one, its planet included.
    std::unordered_map<std::string, std::string> planetOf;
    for (const auto& entry : engine::json::getObject(root, kQuestInfo).GetObject()) {
        Quest quest = readQuest(entry.value);
        // Without an id a quest can be neither offered nor finished; counting it would keep its planet short.
        if (quest.mission_id.empty()) {
            continue;
        }
        // Copied because the quest is moved into the table below, while the id is still needed for
        // the planet list.
        const std::string id = quest.mission_id;
        // If "q1" is first listed under planet A and later under B, it leaves A's list and counts
        // for B only. If the later definition names no planet, it counts for none.
        if (const auto previous = planetOf.find(id); previous != planetOf.end()) {
            auto& list = _planetQuests[previous->second];
            list.erase(std::remove(list.begin(), list.end(), id), list.end());
            planetOf.erase(previous);
        }
        _quests[id] = Entry{std::move(quest), true};
        const std::string planet = engine::json::getString(entry.value, kPlanetMember);
        if (!planet.empty()) {
            _planetQuests[planet].push_back(id);
            planetOf[id] = planet;
        }
    }

    for (const auto& entry : engine::json::getObject(root, kNpcQuestList).GetObject()) {
        auto& list = _npcQuests[nameOf(entry.name)];
        if (!entry.value.IsArray()) {
            continue;
        }
        for (const auto& id : entry.value.GetArray()) {
            // An id listed twice would be offered (and counted) twice.
            if (id.IsString() && std::find(list.begin(), list.end(), nameOf(id)) == list.end()) {
                list.push_back(nameOf(id));
            }
        }
    }

    for (const auto& entry : engine::json::getObject(root, kQuestChainList).GetObject()) {
        _chainLengths[nameOf(entry.name)] = engine::json::asInt(entry.value);
    }
}

bool QuestManager::getQuestTalkSetting(const std::string& talkId, std::vector<TalkSetting>& lines) const {
    const rapidjson::Value& talks = engine::json::getObject(_document, kQuestDialogInfo);
    // RapidJSON's FindMember requires an object, so this test must come first.
    if (!talks.IsObject()) {
        return false;
    }
    const auto it = talks.FindMember(talkId);
    if (it == talks.MemberEnd()) {
        return false;
    }
    // Lines are appended to what the caller already holds; when the talk is not found, the vector
    // is left untouched.
    StoryHelper::AppendTalkLines(it->value, lines);
    return true;
}

const QuestManager::Entry* QuestManager::FindDefined(const std::string& missionId) const {
    const auto it = _quests.find(missionId);
    return it == _quests.end() || !it->second.defined ? nullptr : &it->second;
}

std::vector<std::string> QuestManager::RefreshNpcQuests(const std::string& npcId) {
    std::vector<std::string> offered;
    const auto list = _npcQuests.find(npcId);
    if (list == _npcQuests.end()) {
        return offered;
    }
    const auto& record = Koboru::GameRecord::getInstance();
    for (const std::string& id : list->second) {
        // An id the file does not define has no title and no talk to offer.
        const auto it = _quests.find(id);
        if (it == _quests.end() || !it->second.defined) {
            continue;
        }
        Quest& quest = it->second.quest;
        quest.status = record.GetQuestStatus(id);
        if (quest.status == quest_status::kNotStarted && Util::CheckCondition(quest.start_condition)) {
            // This writes to the same table entry that `quest` refers to, so the check below
            // already sees the new status and the quest is offered in this very pass.
            UpdateQuestStatus(id, quest_status::kAvailable);
        }
        if (isOffered(quest.status)) {
            offered.push_back(id);
        }
    }
    return offered;
}

std::vector<Quest> QuestManager::CheckQuestAvailable(const std::string& npcId) {
    std::vector<Quest> quests;
    for (const std::string& id : RefreshNpcQuests(npcId)) {
        // Each id was just found in the table, so at() cannot throw. The caller gets copies, which
        // later status changes do not reach.
        quests.push_back(_quests.at(id).quest);
    }
    return quests;
}

// Counting runs the full refresh, so it too can mark quests as available in the record.
int QuestManager::getQuestAvailableCount(const std::string& npcId) {
    return static_cast<int>(RefreshNpcQuests(npcId).size());
}

bool QuestManager::CheckQuestCanBeFinish(const std::string& missionId) const {
    return Util::CheckCondition(getQuest(missionId).goal_condition);
}

// The goal is not tested through CheckQuestCanBeFinish here. The quest ends up as goal fulfilled,
// not finished; the finished counter only rises with a separate UpdateQuestStatus call.
void QuestManager::PayQuestGoalCondition(const std::string& missionId) {
    PayQuestCondition(getQuest(missionId).goal_condition);
    UpdateQuestStatus(missionId, quest_status::kGoalFulfilled);
}

void QuestManager::PayQuestCondition(const std::string& condition) {
    Util::PayCondition(condition);
}

void QuestManager::UpdateQuestStatus(const std::string& missionId, int status) {
    // An id missing from the table gets an entry here that holds only a status. Lookups by
    // FindDefined skip such entries.
    _quests[missionId].quest.status = status;
    auto& record = Koboru::GameRecord::getInstance();
    record.UpdateQuestStatus(missionId, status);
    // The counter rises on each call with the finished status, even if the quest was finished
    // before.
    if (status == quest_status::kFinished) {
        record.AddSystemItem(kFinishedCounterPrefix + missionId, 1);
    }
}

// The result is a fraction from 0 to 1: one finished quest out of four gives 0.25. Counters are
// compared with at least 1, so a quest finished twice still counts once.
float QuestManager::GetPlanetQuestPrecentage(const std::string& planet) const {
    const auto it = _planetQuests.find(planet);
    if (it == _planetQuests.end() || it->second.empty()) {
        return 0.0f;
    }
    const auto& record = Koboru::GameRecord::getInstance();
    const auto finished = std::count_if(it->second.begin(), it->second.end(), [&](const std::string& id) {
        return record.GetSystemItemCount(kFinishedCounterPrefix + id) >= 1;
    });
    return static_cast<float>(finished) / static_cast<float>(it->second.size());
}

std::vector<Quest> QuestManager::GetQuestChainHint() const {
    const auto& record = Koboru::GameRecord::getInstance();
    // Ordered by chain id so the board lists its hints the same way every time.
    std::map<std::string, int> lastFinishedStep;
    for (const auto& [id, entry] : _quests) {
        const Quest& quest = entry.quest;
        // A quest outside every chain gives no hint.
        if (!entry.defined || quest.quest_chain_id.empty() || record.GetQuestStatus(id) != quest_status::kFinished) {
            continue;
        }
        const auto [step, inserted] = lastFinishedStep.try_emplace(quest.quest_chain_id, quest.quest_chain_step);
        // Quests may come in any step order, so the highest finished step is kept: step 3 followed
        // by step 1 stays 3.
        if (!inserted) {
            step->second = std::max(step->second, quest.quest_chain_step);
        }
    }
    std::vector<Quest> hints;
    for (const auto& [chain, step] : lastFinishedStep) {
        // The chain is complete when its highest finished step equals its length. With length 3
        // and step 2 finished, the quest named chain id "-2" supplies the hint; once step 3 is
        // finished, there is none.
        if (step == valueOr(_chainLengths, chain, 0)) {
            continue;
        }
        // The hint is the finished step's own quest; a chain whose steps are not named chain id "-" step has none.
        if (const Entry* entry = FindDefined(chain + "-" + std::to_string(step))) {
            hints.push_back(entry->quest);
        }
    }
    return hints;
}

bool QuestManager::hasQuest(const std::string& missionId) const {
    return FindDefined(missionId) != nullptr;
}

// Unlike hasQuest, this also returns entries that hold only a status. An unknown id gives an empty
// quest marked not started instead of -1, so its goal condition is an empty string.
Quest QuestManager::getQuest(const std::string& missionId) const {
    const auto it = _quests.find(missionId);
    if (it != _quests.end()) {
        return it->second.quest;
    }
    Quest empty;
    empty.status = quest_status::kNotStarted;
    return empty;
}

std::vector<std::string> QuestManager::getNpcQuestList(const std::string& npcId) const {
    return valueOr(_npcQuests, npcId, {});
}

std::vector<std::string> QuestManager::getPlanetQuestList(const std::string& planet) const {
    return valueOr(_planetQuests, planet, {});
}

int QuestManager::getQuestChainLength(const std::string& chainId) const {
    return valueOr(_chainLengths, chainId, 0);
}
