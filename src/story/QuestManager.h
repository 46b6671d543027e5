#pragma once

#include "story/Quest.h"
#include "story/TalkSetting.h"

#include <rapidjson/document.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quest_status {
constexpr int kNotStarted = 0;
constexpr int kAvailable = 1;
constexpr int kAccepted = 2;
constexpr int kGoalFulfilled = 3;
constexpr int kFinished = 4;
} // namespace quest_status

// Holds the quests of "story/quest.json" for the whole process: the quest definitions, which NPC (or place)
// offers which quests, which planet each quest counts towards, the chains' last steps and the quest talks. It
// moves quests through their statuses and writes every change through to the game record, which is where the
// statuses live; the in-memory status is only a cache. Saving is left to the caller (the talk scene saves at
// the end of a talk). Created and loaded on first use.
class QuestManager {
public:
    static constexpr const char* kQuestFile = "story/quest.json";
    // Prefix of the record counter raised each time a quest is finished; conditions and planet progress read it.
    static constexpr const char* kFinishedCounterPrefix = "quest-";
    // Suffixes of a quest's two follow-up talks: after its goal was paid, and after the other choice.
    static constexpr const char* kPaidTalkSuffix = "-A";
    static constexpr const char* kOtherTalkSuffix = "-B";
    // The two quests whose talk, when it ends, sets them back to not started so they can be done again.
    static constexpr std::array<const char*, 2> kRepeatableQuests{"japanmission12-1", "japanmission12.1-1"};

    static QuestManager& getInstance();
    static void destroyInstance(); // tests

    // (Re)reads the quest file. A file that does not parse changes nothing.
    void LoadQuest();
    // The same from a text in hand; false (nothing changed) when it does not parse.
    bool LoadFromString(std::string_view text);

    // Appends the lines of a quest talk (a mission id, or a mission id + "-A" or "-B") to `lines` and returns
    // true; false and untouched when the file has no such talk.
    bool getQuestTalkSetting(const std::string& talkId, std::vector<TalkSetting>& lines) const;

    // The NPC's quests that are available, accepted or fulfilled, in the NPC's list order, after making the ones
    // whose start condition now holds available.
    std::vector<Quest> CheckQuestAvailable(const std::string& npcId);
    // How many quests CheckQuestAvailable would give, after the same refresh.
    int getQuestAvailableCount(const std::string& npcId);

    // Whether the quest's goal condition holds now.
    bool CheckQuestCanBeFinish(const std::string& missionId) const;
    // Pays the quest's goal and marks the goal fulfilled.
    void PayQuestGoalCondition(const std::string& missionId);
    static void PayQuestCondition(const std::string& condition);
    // Sets the status in memory and in the record; finishing (4) also raises the "quest-" counter by 1.
    void UpdateQuestStatus(const std::string& missionId, int status);

    // Share of the planet's quests finished at least once, from 0 to 1; 0 for a planet without quests.
    float GetPlanetQuestPrecentage(const std::string& planet) const;
    // For every chain that is started but not complete, its last finished step (whose next_quest_text hints at
    // the step after it), ordered by chain id.
    std::vector<Quest> GetQuestChainHint() const;

    // Read-only views of the tables; they never add entries.
    bool hasQuest(const std::string& missionId) const;
    // The quest as held in memory; for an id the file does not define, an empty quest with status 0 (or the
    // status last written for it).
    Quest getQuest(const std::string& missionId) const;
    std::vector<std::string> getNpcQuestList(const std::string& npcId) const;
    std::vector<std::string> getPlanetQuestList(const std::string& planet) const;
    // The chain's last step; 0 for a chain the file does not list.
    int getQuestChainLength(const std::string& chainId) const;

    QuestManager(const QuestManager&) = delete;
    QuestManager& operator=(const QuestManager&) = delete;

private:
    // A quest and whether the file defines it; ids the file does not define get an entry only when a status is
    // written for them, and are never offered.
    struct Entry {
        Quest quest;
        bool defined = false;
    };

    QuestManager() = default;
    ~QuestManager() = default;
    friend struct std::default_delete<QuestManager>;

    void ReadTables();
    // Refreshes the NPC's quests and gives the ids of those that are available, accepted or fulfilled.
    std::vector<std::string> RefreshNpcQuests(const std::string& npcId);
    const Entry* FindDefined(const std::string& missionId) const;

    std::unordered_map<std::string, Entry> _quests;
    std::unordered_map<std::string, std::vector<std::string>> _npcQuests;
    std::unordered_map<std::string, std::vector<std::string>> _planetQuests;
    std::unordered_map<std::string, int> _chainLengths;
    // Kept whole for the quest talks.
    rapidjson::Document _document;
};
