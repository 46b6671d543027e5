/*
 * Moves the player's progress between fields in memory and the JSON sections of the key-value
 * store. The constructor runs the loaders, which clear a container and refill it through
 * RecordSection::load; the savers serialise the containers and hand the text to
 * RecordSection::save. For misc and time the named fields are the working copy and the maps the
 * stored one: loading copies map to fields and saving copies fields to map, so a direct change to
 * a mirrored map entry is overwritten by that save. The quest and counter methods change memory
 * only, so their caller has to save the section afterwards.
 */
#include "record/GameRecord.h"

#include "engine/base/Json.h"
#include "engine/io/UserDefault.h"
#include "record/Counter.h"
#include "record/RecordBatch.h"
#include "record/RecordSection.h"
#include "record/User.h"
#include "services/LogHander.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <utility>

namespace Koboru {

namespace {

// Members of "misc" and "time".
constexpr const char* kMoney = "money";
constexpr const char* kBattery = "battery";
constexpr const char* kBatteryLastTime = "batteryLastTime";
constexpr const char* kSkinHat = "PlayerSkinHat";
constexpr const char* kSkinFoot = "PlayerSkinFoot";
constexpr const char* kSkinNeck = "PlayerSkinNeck";
constexpr const char* kMoneyVideoCount = "moneyVideoCount";
constexpr const char* kMoneyVideoLastTime = "moneyVideoLastTime";
constexpr const char* kRecordVersion = "game_record_version";
constexpr const char* kDailyBonusTotalCount = "dailyBonus-totalcount";
constexpr const char* kDailyBonusIsGet = "dailyBonus-isget";
constexpr const char* kDailyQuestTimestamp = "dailyQuest-timestamp";
constexpr const char* kDailyQuestStatus = "dailyQuest-status";
constexpr const char* kDailyQuestItemCount = "dailyQuest-itemcount";
constexpr const char* kDailyQuestNeedCount = "dailyQuest-needcount";
constexpr const char* kTimeBonusStart = "timeBonus-start";
constexpr const char* kTimeBonusEnd = "timeBonus-end";
constexpr const char* kTimeBonusReward = "timeBonus-reward";
constexpr const char* kTimeBonusRewardAmount = "timeBonus-rewardamount";

// Values a first start gets for members that are looked up without being added.
constexpr int kFullBattery = 5;
constexpr int kStartingHat = 30000;
constexpr int kStartingFoot = 30001;
constexpr int kStartingNeck = 30002;

constexpr int kRecordVersionValue = 1;

// A function-local static is built at the first call, so the slot exists however early another
// file asks for the record.
std::unique_ptr<GameRecord>& instanceSlot() {
    static std::unique_ptr<GameRecord> instance;
    return instance;
}

// Unlike operator[], this leaves the map as it is: asking for an unknown name adds nothing to the
// next save and works on a const map.
int lookup(const GameRecord::CounterMap& map, const std::string& name, int absent) {
    const auto it = map.find(name);
    return it == map.end() ? absent : it->second;
}

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Passing the size keeps a name with a zero byte inside whole; loadMapRecord rebuilds names by
// length in the same way.
void writeKey(Writer& writer, const std::string& name) {
    writer.Key(name.data(), static_cast<rapidjson::SizeType>(name.size()), true);
}

// A position that is not a finite number has no JSON form; writing it would make the whole section unreadable.
void writePosition(Writer& writer, float value) {
    writer.Double(std::isfinite(value) ? value : 0.0);
}

// Positions beyond the float range are clamped to it (converting them unclamped is undefined).
float readPosition(const rapidjson::Value& element, const char* name) {
    const double value = engine::json::getDouble(element, name);
    return static_cast<float>(std::clamp(value, double{-FLT_MAX}, double{FLT_MAX}));
}

// The number follows the name without a separator: "dailyQuest-status" with index 2 gives
// "dailyQuest-status2".
std::string indexed(const char* name, int index) {
    return name + std::to_string(index);
}

} // namespace

GameRecord& GameRecord::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        // The slot stays empty until the constructor returns, so nothing a loader calls may ask
        // for the instance: it would start constructing another one.
        slot.reset(new GameRecord());
    }
    return *slot;
}

// The order matters: User works on the record, so it goes before the record is deleted. Held
// damaged texts are dropped last, so a later load does not inherit them.
void GameRecord::destroyInstance() {
    User::destroyInstance();
    instanceSlot().reset();
    RecordSection::forgetPending();
}

// The handler is registered after all six loads, so it cannot write out sections that are not
// filled yet.
GameRecord::GameRecord() {
    LoadBag();
    LoadRoomConfig();
    LoadQuest();
    LoadSystemItem();
    LoadMiscRecord();
    LoadTimeRecord();
    // A damaged store set aside during the session leaves a new, empty one: the progress held here goes into it.
    engine::UserDefault::setReplacedHandler([this] { SaveEverySection(); });
}

GameRecord::~GameRecord() {
    // The handler captured this; left in place, a later store replacement would call into a
    // deleted record.
    engine::UserDefault::setReplacedHandler({});
}

void GameRecord::SaveEverySection() {
    // Declared first so that it is destroyed after the last save, which is when the single
    // transaction is committed.
    RecordBatch batch;
    SaveBag();
    SaveRoomConfig();
    SaveQuest();
    SaveSystemItem();
    SaveMiscRecord();
    SaveTimeRecord();
}

void GameRecord::LoadBag() {
    bag.clear();
    rapidjson::Document document;
    RecordSection::load(kBagKey, document);
    // RecordSection::load leaves an array here even for an absent or damaged section, so
    // GetArray() needs no check and the bag simply stays empty.
    for (const auto& element : std::as_const(document).GetArray()) {
        if (!element.IsObject()) {
            continue;
        }
        Item item;
        item.itemId = engine::json::getInt(element, "item_id");
        item.count = engine::json::getInt(element, "count");
        item.usedInRoom = engine::json::getInt(element, "used_in_room");
        // A repeated item_id keeps its last entry: counts 2 and then 5 for one id give 5, not 7.
        bag[item.itemId] = item;
    }
}

void GameRecord::LoadRoomConfig() {
    roomLayout.clear();
    // The wallpaper is a plain key of its own and survives a damaged "room".
    roomWallpaper = engine::UserDefault::getInstance().getIntegerForKey(kWallpaperKey, 0);
    rapidjson::Document document;
    RecordSection::load(kRoomKey, document);
    for (const auto& element : std::as_const(document).GetArray()) {
        if (!element.IsObject()) {
            continue;
        }
        ItemLayout layout;
        layout.itemId = engine::json::getInt(element, "item_id");
        layout.px = readPosition(element, "px");
        layout.py = readPosition(element, "py");
        // The layout is a list, not a map: several pieces may share an item id, and the stored
        // order is kept.
        roomLayout.push_back(layout);
    }
}

void GameRecord::LoadQuest() {
    loadMapRecord(quest, kQuestKey);
}

void GameRecord::LoadSystemItem() {
    loadMapRecord(systemItem, kSystemItemKey);
}

void GameRecord::LoadMiscRecord() {
    loadMapRecord(misc, kMiscKey);
    // operator[] adds an absent member at 0 so that the next save writes it; the battery and the clothes have
    // other first-start values and are only looked up.
    money = misc[kMoney];
    battery = lookup(misc, kBattery, kFullBattery);
    batteryLastTime = misc[kBatteryLastTime];
    playerSkinHat = lookup(misc, kSkinHat, kStartingHat);
    playerSkinFoot = lookup(misc, kSkinFoot, kStartingFoot);
    playerSkinNeck = lookup(misc, kSkinNeck, kStartingNeck);
    moneyVideoCount = misc[kMoneyVideoCount];
    moneyVideoLastTime = misc[kMoneyVideoLastTime];
}

void GameRecord::LoadTimeRecord() {
    loadMapRecord(time, kTimeKey);
    dailyBonusTotalCount = time[kDailyBonusTotalCount];
    // Any nonzero number reads as true and is written back as 1, so a stored 7 becomes 1 at the
    // next save.
    dailyBonusIsGet = time[kDailyBonusIsGet] != 0;
    dailyQuest.timestamp = time[kDailyQuestTimestamp];
    for (int i = 0; i < DailyQuestRecord::kQuestCount; ++i) {
        dailyQuest.status[i] = time[indexed(kDailyQuestStatus, i)];
        dailyQuest.itemCount[i] = time[indexed(kDailyQuestItemCount, i)];
        dailyQuest.needCount[i] = time[indexed(kDailyQuestNeedCount, i)];
    }
    // On a first start this reads 0, which is the value that makes TimeStempUpdatedHook draw the
    // first bonus.
    timeBonusStart = time[kTimeBonusStart];
    timeBonusEnd = time[kTimeBonusEnd];
    timeBonusReward = time[kTimeBonusReward];
    timeBonusRewardAmount = time[kTimeBonusRewardAmount];
}

// Replaces the whole map, so changes not yet saved are lost. The key must be one of the map
// sections: for an array section, load would leave an array and GetObject() would not apply.
void GameRecord::loadMapRecord(CounterMap& map, const std::string& key) {
    map.clear();
    rapidjson::Document document;
    RecordSection::load(key, document);
    for (const auto& member : std::as_const(document).GetObject()) {
        // Numbers that are not integers truncate toward zero; other types read 0.
        map[std::string(member.name.GetString(), member.name.GetStringLength())] = engine::json::asInt(member.value, 0);
    }
}

// Writes every entry, including names this class does not know, so unknown members survive a load
// and save. The map is ordered by name, so equal counters give equal text.
void GameRecord::saveMapRecord(const CounterMap& map, const std::string& key) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    for (const auto& [name, value] : map) {
        writeKey(writer, name);
        writer.Int(value);
    }
    writer.EndObject();
    RecordSection::save(key, std::string(buffer.GetString(), buffer.GetSize()));
}

void GameRecord::SaveBag() {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartArray();
    for (const auto& [id, item] : bag) {
        writer.StartObject();
        writer.Key("item_id");
        // The id comes from the item, not from the map key. Whoever adds an entry has to keep the
        // two equal, or the item returns under another key after the next load.
        writer.Int(item.itemId);
        writer.Key("count");
        writer.Int(item.count);
        writer.Key("used_in_room");
        writer.Int(item.usedInRoom);
        writer.EndObject();
    }
    writer.EndArray();
    RecordSection::save(kBagKey, std::string(buffer.GetString(), buffer.GetSize()));
}

void GameRecord::SaveRoomConfig() {
    // The layout and the wallpaper live under two keys; the batch stores both or neither. Inside a
    // caller's batch it only nests, and the outer one writes.
    RecordBatch batch;
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartArray();
    for (const auto& layout : roomLayout) {
        writer.StartObject();
        writer.Key("item_id");
        writer.Int(layout.itemId);
        writer.Key("px");
        writePosition(writer, layout.px);
        writer.Key("py");
        writePosition(writer, layout.py);
        writer.EndObject();
    }
    writer.EndArray();
    RecordSection::save(kRoomKey, std::string(buffer.GetString(), buffer.GetSize()));
    engine::UserDefault::getInstance().setIntegerForKey(kWallpaperKey, roomWallpaper);
}

void GameRecord::SaveQuest() {
    saveMapRecord(quest, kQuestKey);
}

void GameRecord::SaveSystemItem() {
    saveMapRecord(systemItem, kSystemItemKey);
}

// The fields win over the map: with money at 120 and misc["money"] still at 100, 120 is written.
// Members without a field are left as loaded.
void GameRecord::SaveMiscRecord() {
    misc[kBattery] = battery;
    misc[kBatteryLastTime] = batteryLastTime;
    misc[kMoney] = money;
    misc[kSkinHat] = playerSkinHat;
    misc[kSkinFoot] = playerSkinFoot;
    misc[kSkinNeck] = playerSkinNeck;
    misc[kMoneyVideoCount] = moneyVideoCount;
    misc[kMoneyVideoLastTime] = moneyVideoLastTime;
    misc[kRecordVersion] = kRecordVersionValue;
    saveMapRecord(misc, kMiscKey);
}

void GameRecord::SaveTimeRecord() {
    time[kDailyBonusTotalCount] = dailyBonusTotalCount;
    time[kDailyBonusIsGet] = dailyBonusIsGet ? 1 : 0;
    time[kDailyQuestTimestamp] = dailyQuest.timestamp;
    // Writes three members for each quest, with suffixes 0 to 5. The names have to match those in
    // LoadTimeRecord, which would otherwise read the progress as 0.
    for (int i = 0; i < DailyQuestRecord::kQuestCount; ++i) {
        time[indexed(kDailyQuestStatus, i)] = dailyQuest.status[i];
        time[indexed(kDailyQuestItemCount, i)] = dailyQuest.itemCount[i];
        time[indexed(kDailyQuestNeedCount, i)] = dailyQuest.needCount[i];
    }
    time[kTimeBonusStart] = timeBonusStart;
    time[kTimeBonusEnd] = timeBonusEnd;
    time[kTimeBonusReward] = timeBonusReward;
    time[kTimeBonusRewardAmount] = timeBonusRewardAmount;
    saveMapRecord(time, kTimeKey);
}

void GameRecord::InitWithEmptyRecord() {
    bag.clear();
    roomLayout.clear();
    quest.clear();
    systemItem.clear();
    misc.clear();
    time.clear();
    money = 0;
    playerSkinHat = 0;
    playerSkinNeck = 0;
    playerSkinFoot = 0;
    // Covers all the saves below, so the store ends up with the whole empty record or keeps the
    // old one.
    RecordBatch batch;
    SaveBag();
    SaveRoomConfig();
    SaveQuest();
    SaveSystemItem();
    // The maps are written directly because SaveMiscRecord and SaveTimeRecord would first copy the
    // fields back into them. Stored without members, misc gives the first-start values at the next
    // load, such as 5 for the battery and 30000 for the hat.
    saveMapRecord(misc, kMiscKey);
    saveMapRecord(time, kTimeKey);
}

int GameRecord::GetItemCount(int itemId) const {
    const auto it = bag.find(itemId);
    return it == bag.end() ? 0 : it->second.count;
}

// Owned minus placed, widened to 64 bits before subtracting because loaded counts can be any int.
// The result can be negative: count 1 with 3 placed gives -2.
int GameRecord::GetUsableItemCount(int itemId) const {
    const auto it = bag.find(itemId);
    return it == bag.end() ? 0 : clampToInt(int64_t{it->second.count} - it->second.usedInRoom);
}

int GameRecord::GetItemUsedInRoomCount(int itemId) const {
    const auto it = bag.find(itemId);
    return it == bag.end() ? 0 : it->second.usedInRoom;
}

// An unknown quest reads the same as one stored with status 0.
int GameRecord::GetQuestStatus(const std::string& questId) const {
    return lookup(quest, questId, 0);
}

void GameRecord::UpdateQuestStatus(const std::string& questId, int status) {
    quest[questId] = status;
}

int GameRecord::GetSystemItemCount(const std::string& name) const {
    return lookup(systemItem, name, 0);
}

// Replaces the value without reporting to LogHander, unlike AddSystemItem.
void GameRecord::SetSystemItemCount(const std::string& name, int value) {
    systemItem[name] = value;
}

// A negative amount subtracts, with no floor at 0. The sum saturates: 2147483000 plus 1000 gives
// 2147483647. The log receives the requested amount, even when clamping made the real change
// smaller.
void GameRecord::AddSystemItem(const std::string& name, int amount) {
    int& counter = systemItem[name];
    counter = clampToInt(int64_t{counter} + amount);
    LogHander::getInstance().AddSystemItem(name, amount);
}

} // namespace Koboru
