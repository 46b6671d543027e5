#include "RecordFuzzSupport.h"
#include "engine/io/UserDefault.h"
#include "record/GameRecord.h"
#include "record/RecordSection.h"

#include <string>

// Loads the record from a store holding arbitrary text in one section. The first byte picks the section (low
// seven bits, modulo 6) and whether the rest is stored enciphered as the game writes it (top bit clear) or as it
// is. Whatever loads must then save and load again unchanged.

namespace {

constexpr const char* kSections[] = {"bag", "room", "quest", "system_item", "misc", "time"};

void saveAll(Koboru::GameRecord& record) {
    record.SaveBag();
    record.SaveRoomConfig();
    record.SaveQuest();
    record.SaveSystemItem();
    record.SaveMiscRecord();
    record.SaveTimeRecord();
}

// A copy of the loaded state, kept outside the singleton.
struct Snapshot {
    Koboru::GameRecord::ItemMap bag;
    std::vector<Koboru::ItemLayout> roomLayout;
    Koboru::GameRecord::CounterMap quest, systemItem, misc, time;
    Koboru::DailyQuestRecord dailyQuest;
    int money = 0;
    int battery = 0;

    explicit Snapshot(const Koboru::GameRecord& r)
        : bag(r.bag), roomLayout(r.roomLayout), quest(r.quest), systemItem(r.systemItem), misc(r.misc), time(r.time),
          dailyQuest(r.dailyQuest), money(r.money), battery(r.battery) {}
    bool operator==(const Snapshot& o) const {
        return bag == o.bag && roomLayout == o.roomLayout && quest == o.quest && systemItem == o.systemItem &&
               misc == o.misc && time == o.time && dailyQuest == o.dailyQuest && money == o.money &&
               battery == o.battery;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    record_fuzz::prepare();
    // An in-memory database keeps the store's behaviour without a disk write per save.
    engine::UserDefault::setStorePath(":memory:");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string key = kSections[(data[0] & 0x7F) % 6];
    const bool encipher = (data[0] & 0x80) == 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    auto& store = engine::UserDefault::getInstance();
    for (const char* section : kSections) {
        store.deleteValueForKey(section);
        store.deleteValueForKey(std::string(section) + Koboru::GameRecord::kUnreadableSuffix);
    }
    if (encipher) {
        Koboru::RecordSection::save(key, text);
    } else {
        store.setStringForKey(key, text);
    }

    Koboru::GameRecord::destroyInstance();
    saveAll(Koboru::GameRecord::getInstance());
    Koboru::GameRecord::destroyInstance();
    auto& first = Koboru::GameRecord::getInstance();
    const Snapshot loaded(first);
    saveAll(first);
    Koboru::GameRecord::destroyInstance();
    if (!(Snapshot(Koboru::GameRecord::getInstance()) == loaded)) {
        __builtin_trap();
    }
    return 0;
}
