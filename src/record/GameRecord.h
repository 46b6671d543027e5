#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Koboru {

// One owned item of the bag; `usedInRoom` of them are placed in the home room and not usable.
struct Item {
    int itemId = 0;
    int count = 0;
    int usedInRoom = 0;

    bool operator==(const Item&) const = default;
};

// One furniture piece placed in the home room, at a position in design units.
struct ItemLayout {
    int itemId = 0;
    float px = 0.0f;
    float py = 0.0f;

    bool operator==(const ItemLayout&) const = default;
};

// Today's six daily quests, indexed by daily-quest number.
struct DailyQuestRecord {
    static constexpr int kQuestCount = 6;

    int timestamp = 0;                     // network day on which these quests were dealt
    std::array<int, kQuestCount> status{}; // 1 = reward collected
    std::array<int, kQuestCount> itemCount{};
    std::array<int, kQuestCount> needCount{};

    bool operator==(const DailyQuestRecord&) const = default;
};

// The player's whole persistent progress: bag, room, quests, named counters, coins, energy, clothes and daily
// bookkeeping. It loads every section from the key-value store on first use and writes one section whenever a
// caller asks (a RecordBatch makes several saves one transaction); nothing is saved automatically, except that a
// damaged store replaced during the session is given every section again. Sections are JSON, enciphered with the record
// cipher, except the plain integer "roomWallPapar". Screens use the public fields directly and then save the section
// they changed.
class GameRecord {
public:
    using ItemMap = std::map<int, Item>;
    using CounterMap = std::map<std::string, int>;

    // Section keys of the key-value store.
    static constexpr const char* kBagKey = "bag";
    static constexpr const char* kRoomKey = "room";
    static constexpr const char* kWallpaperKey = "roomWallPapar";
    static constexpr const char* kQuestKey = "quest";
    static constexpr const char* kSystemItemKey = "system_item";
    static constexpr const char* kMiscKey = "misc";
    static constexpr const char* kTimeKey = "time";
    // Suffix of the key that keeps the stored text of a section that could not be read.
    static constexpr const char* kUnreadableSuffix = ".unreadable";

    // Created and loaded on first use.
    static GameRecord& getInstance();
    // Drops the record (and the `User` that works on it) so the next getInstance() loads afresh (tests, tools).
    static void destroyInstance();

    // Loading, one section each; getInstance() runs them all in this order.
    void LoadBag();
    void LoadRoomConfig();
    void LoadQuest();
    void LoadSystemItem();
    void LoadMiscRecord();
    void LoadTimeRecord();

    // Saving, one section each.
    void SaveBag();
    void SaveRoomConfig(); // also writes "roomWallPapar"
    void SaveQuest();
    void SaveSystemItem();
    void SaveMiscRecord(); // copies the "misc" fields into `misc` first
    void SaveTimeRecord(); // copies the "time" fields into `time` first

    // Shared writer and reader of the four map sections.
    void saveMapRecord(const CounterMap& map, const std::string& key);
    void loadMapRecord(CounterMap& map, const std::string& key);

    // Empties the bag, room, quests, counters, misc and time, zeroes coins and clothes and writes every section.
    void InitWithEmptyRecord();

    int GetItemCount(int itemId) const;
    int GetUsableItemCount(int itemId) const;
    int GetItemUsedInRoomCount(int itemId) const;
    int GetMoney() const { return money; }

    int GetQuestStatus(const std::string& questId) const;
    void UpdateQuestStatus(const std::string& questId, int status);

    int GetSystemItemCount(const std::string& name) const;
    void SetSystemItemCount(const std::string& name, int value);
    // Adds to a counter (created at 0) and reports "get_system_item" to analytics.
    void AddSystemItem(const std::string& name, int amount);

    // The timed rules (the network clock's rewards; tables in record/TimedRewards.h). None of them saves but
    // the daily hook, which writes "time".
    // The daily hook, run by the home room once per visit: draws the first timed bonus, deals a new day when
    // the clock's day differs from the quests' day, and saves "time". Without a clock time it does nothing.
    void TimeStempUpdatedHook();
    // Draws the next timed bonus, starting now; the big bonus also comes once `timeBonusCarry` is large enough.
    void SetNewTimeBonus();
    // A new day: the coin-video count restarts, new daily quests, and the check-in cycle moves on one day.
    void UpdateNewDay();
    // Deals today's daily quests afresh.
    void SetNewDailyQuest();
    // Credits daily quest `index` (0..5) with `amount`; quest 0 counts the other quests that reach their goal.
    void UpdateDailyQuest(int index, int amount);
    // Coins the next coin video pays, by the number watched today.
    int GetVideoMoney() const;
    void AddVideoMoneyCount();

    // The record, in this order. Fields mirrored into `misc` and `time` are copied there by their save.
    ItemMap bag;
    CounterMap quest;
    CounterMap systemItem;
    CounterMap misc;
    CounterMap time;
    std::vector<ItemLayout> roomLayout;
    int roomWallpaper = 0;
    int money = 0;
    int battery = 0;
    int batteryLastTime = 0;
    int moneyVideoCount = 0;
    int moneyVideoLastTime = 0;
    int timeBonusRewardAmount = 0;
    int timeBonusReward = 0;
    int timeBonusEnd = 0;
    int timeBonusStart = 0;
    int timeBonusCarry = 0; // memory only
    int dailyBonusTotalCount = 0;
    bool dailyBonusIsGet = false;
    DailyQuestRecord dailyQuest;
    int playerSkinHat = 0;
    int playerSkinNeck = 0;
    int playerSkinFoot = 0;

    GameRecord(const GameRecord&) = delete;
    GameRecord& operator=(const GameRecord&) = delete;
    ~GameRecord();

private:
    GameRecord();
    void SaveEverySection();
    friend struct std::default_delete<GameRecord>;
};

} // namespace Koboru
