/*
 * Checks that the game record loads, saves and repairs its stored sections, and that its counters
 * for items, daily quests and coin videos keep their limits. Most tests put text into the store or
 * set fields, let the singleton load or save, and then look at the fields or the stored JSON.
 * Loading happens when the singleton is first fetched, so a test must prepare the store before
 * that call. reload() gives a record read anew from the store, which separates what was saved from
 * what was only in memory. A section that cannot be read must load as empty while its text is kept
 * under another key.
 */
#include "record/GameRecord.h"

#include "RecordTestSupport.h"
#include "engine/base/Json.h"

#include <cmath>
#include <limits>
#include <map>

using Koboru::GameRecord;
using Koboru::RecordSection;

namespace {

class GameRecordTest : public record_test::RecordTest {
protected:
    // Stores JSON text under a section key, enciphered as the game writes it.
    static void storeSection(const std::string& key, const std::string& json) { RecordSection::save(key, json); }
};

// The wallpaper is missing here because it has a key of its own, "roomWallPapar", outside the
// enciphered sections.
const char* const kAllSections[] = {"bag", "room", "quest", "system_item", "misc", "time"};

} // namespace

TEST_F(GameRecordTest, FirstStartDefaults) {
    auto& record = GameRecord::getInstance();
    EXPECT_TRUE(record.bag.empty());
    EXPECT_TRUE(record.roomLayout.empty());
    EXPECT_TRUE(record.quest.empty());
    EXPECT_TRUE(record.systemItem.empty());
    EXPECT_EQ(record.roomWallpaper, 0);
    EXPECT_EQ(record.money, 0);
    // Battery and the three clothes have defaults other than zero, so they show whether an absent
    // member is told apart from a stored 0.
    EXPECT_EQ(record.battery, 5);
    EXPECT_EQ(record.batteryLastTime, 0);
    EXPECT_EQ(record.playerSkinHat, 30000);
    EXPECT_EQ(record.playerSkinNeck, 30002);
    EXPECT_EQ(record.playerSkinFoot, 30001);
    EXPECT_EQ(record.moneyVideoCount, 0);
    EXPECT_EQ(record.timeBonusStart, 0);
    EXPECT_EQ(record.dailyQuest.timestamp, 0);
    EXPECT_EQ(record.dailyBonusTotalCount, 0);
    EXPECT_FALSE(record.dailyBonusIsGet);
    EXPECT_EQ(record.GetSystemItemCount("begin1-1"), 0);
    EXPECT_EQ(record.GetQuestStatus("7"), 0);
    // Queries never add members, and loading writes nothing.
    EXPECT_TRUE(record.systemItem.empty());
    EXPECT_TRUE(record.quest.empty());
    EXPECT_TRUE(store().getKeys().empty());
}

TEST_F(GameRecordTest, LoadingAddsAbsentMembersAtZeroExceptBatteryAndClothes) {
    auto& record = GameRecord::getInstance();
    for (const char* name : {"money", "batteryLastTime", "moneyVideoCount", "moneyVideoLastTime"}) {
        EXPECT_EQ(record.misc.count(name), 1u) << name;
    }
    for (const char* name : {"battery", "PlayerSkinHat", "PlayerSkinNeck", "PlayerSkinFoot"}) {
        // Adding these at 0 while loading would make an absent value look like a stored one and
        // hide the defaults 5, 30000, 30002 and 30001.
        EXPECT_EQ(record.misc.count(name), 0u) << name;
    }
    // Every member of "time": 3 + 3 x 6 + 4.
    EXPECT_EQ(record.time.size(), 25u);
    // Index 5 is the last of the six quests, so this name would be missing if the loop over them
    // stopped early.
    EXPECT_EQ(record.time.count("dailyQuest-needcount5"), 1u);
    EXPECT_EQ(record.time.count("timeBonus-rewardamount"), 1u);
}

TEST_F(GameRecordTest, SavingMiscAfterAMissingBatteryWritesFive) {
    GameRecord::getInstance().SaveMiscRecord();
    rapidjson::Document misc;
    misc.Parse(storedJson("misc").c_str());
    ASSERT_TRUE(misc.IsObject());
    EXPECT_EQ(engine::json::getInt(misc, "battery"), 5);
    EXPECT_EQ(engine::json::getInt(misc, "PlayerSkinHat"), 30000);
    EXPECT_EQ(engine::json::getInt(misc, "game_record_version"), 1);
    // The four members added by loading, battery, three clothes and the version make 4 + 1 + 3 + 1
    // = 9.
    EXPECT_EQ(misc.MemberCount(), 9u);
}

TEST_F(GameRecordTest, EverySectionRoundTripsAndKeepsUnknownMembers) {
    // The record has no field for "legacy-member". Saving must carry it along, or data it does not
    // know would be lost at the first save.
    storeSection("misc", R"({"game_record_version":1,"legacy-member":7,"money":3})");
    storeSection("time", R"({"old-time-member":-4})");
    {
        // The block ends the use of this reference before reload() hands out a new record.
        auto& record = GameRecord::getInstance();
        EXPECT_EQ(record.money, 3);
        record.bag[2001] = {2001, 3, 1};
        record.bag[105] = {105, 1, 0};
        // Item 301 appears twice on purpose: the room is a list in which a repeated id is a second
        // piece, while the bag holds one entry per id.
        record.roomLayout = {{301, 120.5f, 40.25f}, {302, -3.0f, 0.1f}, {301, 0.0f, 7.0f}};
        record.roomWallpaper = 401;
        record.UpdateQuestStatus("12", 4);
        record.SetSystemItemCount("begin1-1", 1);
        record.SetSystemItemCount("prairie-1-Item2001", -2);
        record.money = 123456;
        record.battery = 2;
        record.batteryLastTime = 1700000000;
        record.moneyVideoCount = 2;
        record.moneyVideoLastTime = 99;
        record.playerSkinHat = 30010;
        record.playerSkinNeck = 30012;
        record.playerSkinFoot = 30011;
        record.timeBonusStart = 1000;
        record.timeBonusEnd = 4600;
        record.timeBonusReward = 22001;
        record.timeBonusRewardAmount = 5;
        record.timeBonusCarry = 777;
        record.dailyBonusTotalCount = 15;
        record.dailyBonusIsGet = true;
        record.dailyQuest.timestamp = 1699920000;
        for (int i = 0; i < 6; ++i) {
            // The three arrays get different values at an index, for example 1, 30 and 301 at
            // index 3, so mixing them up would be noticed.
            record.dailyQuest.status[i] = i % 2;
            record.dailyQuest.itemCount[i] = i * 10;
            record.dailyQuest.needCount[i] = i * 100 + 1;
        }
        record.SaveBag();
        record.SaveRoomConfig();
        record.SaveQuest();
        record.SaveSystemItem();
        record.SaveMiscRecord();
        record.SaveTimeRecord();
    }
    auto& record = reload();
    ASSERT_EQ(record.bag.size(), 2u);
    EXPECT_EQ(record.bag[2001].count, 3);
    EXPECT_EQ(record.bag[2001].usedInRoom, 1);
    EXPECT_EQ(record.bag[105].itemId, 105);
    ASSERT_EQ(record.roomLayout.size(), 3u);
    EXPECT_EQ(record.roomLayout[0].itemId, 301);
    EXPECT_EQ(record.roomLayout[0].px, 120.5f);
    // 0.1 has no exact binary form, so exact equality shows that the stored text brings back the
    // very same float.
    EXPECT_EQ(record.roomLayout[1].py, 0.1f);
    EXPECT_EQ(record.roomLayout[2].py, 7.0f);
    EXPECT_EQ(record.roomWallpaper, 401);
    // The wallpaper is stored as a plain number, so it can be read here without deciphering.
    EXPECT_EQ(store().getStringForKey("roomWallPapar"), "401");
    EXPECT_EQ(record.GetQuestStatus("12"), 4);
    EXPECT_EQ(record.GetSystemItemCount("prairie-1-Item2001"), -2);
    EXPECT_EQ(record.money, 123456);
    EXPECT_EQ(record.battery, 2);
    EXPECT_EQ(record.batteryLastTime, 1700000000);
    EXPECT_EQ(record.moneyVideoCount, 2);
    EXPECT_EQ(record.moneyVideoLastTime, 99);
    EXPECT_EQ(record.playerSkinHat, 30010);
    EXPECT_EQ(record.playerSkinNeck, 30012);
    EXPECT_EQ(record.playerSkinFoot, 30011);
    EXPECT_EQ(record.timeBonusStart, 1000);
    EXPECT_EQ(record.timeBonusEnd, 4600);
    EXPECT_EQ(record.timeBonusReward, 22001);
    EXPECT_EQ(record.timeBonusRewardAmount, 5);
    EXPECT_EQ(record.timeBonusCarry, 0) << "memory only";
    EXPECT_EQ(record.dailyBonusTotalCount, 15);
    EXPECT_TRUE(record.dailyBonusIsGet);
    EXPECT_EQ(record.dailyQuest.timestamp, 1699920000);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(record.dailyQuest.status[i], i % 2);
        EXPECT_EQ(record.dailyQuest.itemCount[i], i * 10);
        EXPECT_EQ(record.dailyQuest.needCount[i], i * 100 + 1);
    }
    EXPECT_EQ(record.misc["legacy-member"], 7);
    EXPECT_EQ(record.time["old-time-member"], -4);
    // The flag is kept among the integers of the section, with true stored as 1.
    EXPECT_EQ(record.time["dailyBonus-isget"], 1);
}

TEST_F(GameRecordTest, StoredFormIsCompactJsonInTheRecordedMemberOrder) {
    auto& record = GameRecord::getInstance();
    record.bag[7] = {7, 2, 1};
    record.roomLayout = {{301, 12.5f, 3.0f}};
    record.SetSystemItemCount("Item7", 2);
    record.SaveBag();
    record.SaveRoomConfig();
    record.SaveSystemItem();
    // Comparing the whole text fixes member names, their order and the absence of spaces; a parsed
    // comparison would accept a changed order.
    EXPECT_EQ(storedJson("bag"), R"([{"item_id":7,"count":2,"used_in_room":1}])");
    // A whole coordinate keeps its decimal part, "3.0", so it is still written as a floating-point
    // number.
    EXPECT_EQ(storedJson("room"), R"([{"item_id":301,"px":12.5,"py":3.0}])");
    EXPECT_EQ(storedJson("system_item"), R"({"Item7":2})");
}

TEST_F(GameRecordTest, MapMembersOfOtherTypesReadAsIntegersOrZero) {
    // Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2. Numbers above the int range
    // stop at its maximum instead of wrapping. Text is not converted: "5" reads as 0.
    storeSection("system_item", R"({"int":12,"fraction":2.9,"negative":-2.9,"huge":1e12,"text":"5","flag":true,)"
                                R"("none":null,"list":[1],"object":{"a":1},"big":3000000000})");
    auto& record = GameRecord::getInstance();
    const struct {
        const char* name;
        int value;
    } cases[] = {
        {"int", 12},      {"fraction", 2},
        {"negative", -2}, {"huge", std::numeric_limits<int>::max()},
        {"text", 0},      {"flag", 0},
        {"none", 0},      {"list", 0},
        {"object", 0},    {"big", std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(record.GetSystemItemCount(c.name), c.value) << c.name;
    }
}

TEST_F(GameRecordTest, ArrayElementsWithMissingOrWrongMembersReadAsDefaults) {
    storeSection("bag", R"([{"item_id":5,"count":"x"},7,null,{"count":2,"used_in_room":1.5},{"item_id":5,"count":4}])");
    storeSection("room", R"([{"item_id":301,"px":"left"},"x",{"py":2}])");
    auto& record = GameRecord::getInstance();
    // Two entries remain from five elements. The number 7 and null are skipped, the object without
    // an id becomes item 0, and the two objects with id 5 share one entry.
    ASSERT_EQ(record.bag.size(), 2u);
    EXPECT_EQ(record.bag[5].count, 4) << "a repeated id replaces the earlier entry";
    // The stored 1.5 is cut to 1.
    EXPECT_EQ(record.bag[0].usedInRoom, 1);
    // The text "x" is dropped, but an object without an id or px is kept with defaults. Room
    // elements are not merged by id.
    ASSERT_EQ(record.roomLayout.size(), 2u);
    EXPECT_EQ(record.roomLayout[0].px, 0.0f);
    EXPECT_EQ(record.roomLayout[1].py, 2.0f);
}

TEST_F(GameRecordTest, PlainDefaultTextIsUsedWithoutDeciphering) {
    for (const char* key : kAllSections) {
        // This text is stored without enciphering and would count as damaged if loading tried to
        // decipher it first.
        store().setStringForKey(key, RecordSection::plainDefault(key));
    }
    auto& record = GameRecord::getInstance();
    EXPECT_TRUE(record.bag.empty());
    EXPECT_EQ(record.battery, 5);
    for (const char* key : kAllSections) {
        // No copy may be set aside here, because a default text holds nothing that could be lost.
        EXPECT_FALSE(store().hasKey(std::string(key) + ".unreadable")) << key;
    }
}

TEST_F(GameRecordTest, UnreadableSectionLoadsEmptyAndKeepsItsTextOnce) {
    const struct {
        const char* what;
        std::string stored;
    } damage[] = {
        {"not enciphered", "[{\"item_id\":1}]"},
        {"another key", Util::EncryptString(R"({"money":5})", "ffffffffffffffffffffffffffffffff")},
        {"deciphers to text that is not JSON", Util::EncryptString("not json at all", Koboru::kRecordKey)},
    };
    for (const auto& d : damage) {
        for (const char* key : kAllSections) {
            SCOPED_TRACE(std::string(d.what) + " in " + key);
            // Three kinds of damage in six sections give 18 runs. State and directory are renewed
            // each time, since a copy left from the run before would hide a missing one.
            record_test::resetRecordState();
            engine::testing::ScopedWritableDirectory fresh;
            store().setStringForKey(key, d.stored);
            auto& record = GameRecord::getInstance();
            // The copy is made by loading itself, before any save can overwrite the section. It
            // holds the stored text unchanged, still enciphered if it was.
            EXPECT_EQ(store().getStringForKey(std::string(key) + ".unreadable"), d.stored);
            EXPECT_TRUE(record.bag.empty());
            EXPECT_TRUE(record.roomLayout.empty());
            EXPECT_EQ(record.battery, 5);

            // Saving overwrites the section but never the kept copy, nor does a later damaged text.
            record.SaveBag();
            record.SaveRoomConfig();
            record.SaveQuest();
            record.SaveSystemItem();
            record.SaveMiscRecord();
            record.SaveTimeRecord();
            // A second damage finds a copy already there. The first text must win, since it is the
            // one from before the sections were rewritten.
            store().setStringForKey(key, "more damage");
            reload();
            EXPECT_EQ(store().getStringForKey(std::string(key) + ".unreadable"), d.stored);
        }
    }
}

TEST_F(GameRecordTest, SectionOfTheWrongKindIsUnreadable) {
    // Both texts decipher and parse well, but the bag needs an array and the quests an object at
    // the top. Such text is set aside like damaged text.
    storeSection("bag", R"({"item_id":1})");
    storeSection("quest", R"([1,2])");
    auto& record = GameRecord::getInstance();
    EXPECT_TRUE(record.bag.empty());
    EXPECT_TRUE(record.quest.empty());
    EXPECT_TRUE(store().hasKey("bag.unreadable"));
    EXPECT_TRUE(store().hasKey("quest.unreadable"));
}

TEST_F(GameRecordTest, SectionNestedTooDeepLoadsEmptyAndIsKeptAside) {
    // A million nested arrays in "bag" overflowed the stack at every start before the save was set aside.
    std::string deepBag(1000000, '[');
    deepBag.append(1000000, ']');
    storeSection("bag", deepBag);
    std::string deepQuest;
    // The loop includes kMaxDepth itself, so it opens kMaxDepth + 1 objects, one more than the
    // limit. The bag goes far past the limit, the quests just past it.
    for (unsigned i = 0; i <= engine::json::kMaxDepth; ++i) {
        deepQuest += "{\"q\":";
    }
    deepQuest += "1" + std::string(engine::json::kMaxDepth + 1, '}');
    storeSection("quest", deepQuest);
    storeSection("misc", R"({"money":42})");
    // The stored texts are copied before the record is first fetched, so they can be compared with
    // what loading sets aside.
    const std::map<std::string, std::string> damaged = {{"bag", store().getStringForKey("bag")},
                                                        {"quest", store().getStringForKey("quest")}};

    auto& record = GameRecord::getInstance();
    EXPECT_TRUE(record.bag.empty());
    EXPECT_TRUE(record.quest.empty());
    // Two bad sections do not stop the others from loading.
    EXPECT_EQ(record.money, 42);
    for (const auto& [key, stored] : damaged) {
        bool kept = false;
        for (const std::string& other : store().getKeys()) {
            // rfind with position 0 tests for a prefix, so a key that continues after the suffix
            // is accepted too; the stored text must match exactly.
            kept = kept || (other.rfind(key + GameRecord::kUnreadableSuffix, 0) == 0 &&
                            store().getStringForKey(other) == stored);
        }
        EXPECT_TRUE(kept) << key << " is not kept aside";
    }
    rapidjson::Document document;
    EXPECT_EQ(RecordSection::decode(damaged.at("bag"), true, document), RecordSection::Status::Unparsable);
    // Even after a failure the document is an empty array, not a half-built tree, so looping over
    // it finds no elements.
    EXPECT_TRUE(document.IsArray() && document.Empty());
}

TEST_F(GameRecordTest, DamagedRoomKeepsTheWallpaper) {
    store().setStringForKey("room", "damaged");
    // Stored under its own key, so the damaged room text does not touch it.
    store().setIntegerForKey("roomWallPapar", 402);
    EXPECT_EQ(GameRecord::getInstance().roomWallpaper, 402);
}

TEST_F(GameRecordTest, PositionThatIsNotANumberIsSavedAsZero) {
    auto& record = GameRecord::getInstance();
    // JSON has no form for NaN or infinity, so writing them unchanged could not give a valid
    // section. Only the bad coordinate is replaced; the id and the other coordinate stay.
    record.roomLayout = {{301, std::nanf(""), 5.0f}, {302, std::numeric_limits<float>::infinity(), 1.0f}};
    record.SaveRoomConfig();
    auto& loaded = reload();
    ASSERT_EQ(loaded.roomLayout.size(), 2u);
    EXPECT_EQ(loaded.roomLayout[0].px, 0.0f);
    EXPECT_EQ(loaded.roomLayout[0].py, 5.0f);
    EXPECT_EQ(loaded.roomLayout[1].itemId, 302);
}

TEST_F(GameRecordTest, ItemCountsSeparateUsableAndPlacedPieces) {
    auto& record = GameRecord::getInstance();
    record.bag[9] = {9, 2, 2};
    EXPECT_EQ(record.GetItemCount(9), 2);
    EXPECT_EQ(record.GetUsableItemCount(9), 0);
    EXPECT_EQ(record.GetItemUsedInRoomCount(9), 2);
    // Nothing is known of id 10, and three queries must leave it that way; the size check below
    // would see an entry added by a lookup.
    EXPECT_EQ(record.GetItemCount(10), 0);
    EXPECT_EQ(record.GetUsableItemCount(10), 0);
    EXPECT_EQ(record.GetItemUsedInRoomCount(10), 0);
    EXPECT_EQ(record.bag.size(), 1u);
}

TEST_F(GameRecordTest, AddSystemItemCountsAndReports) {
    auto& record = GameRecord::getInstance();
    record.AddSystemItem("level-prairie-1", 1);
    record.AddSystemItem("level-prairie-1", 2);
    EXPECT_EQ(record.GetSystemItemCount("level-prairie-1"), 3);
    using Event = engine::services::RecordingAnalytics::Event;
    // Events carry the amount of the single call, 1 and then 2, while the counter holds the sum of
    // 3.
    const std::vector<Event> expected = {
        {"get_system_item", {{"item_id", "level-prairie-1"}, {"value", "1"}}},
        {"get_system_item", {{"item_id", "level-prairie-1"}, {"value", "2"}}},
    };
    EXPECT_EQ(analytics->events(), expected);
}

TEST_F(GameRecordTest, InitWithEmptyRecordWritesEverySection) {
    auto& record = GameRecord::getInstance();
    record.bag[1] = {1, 1, 0};
    record.money = 50;
    record.SetSystemItemCount("a", 1);
    // Ordinary saving keeps unknown members, but emptying the record must drop them as well.
    record.misc["legacy"] = 3;
    record.InitWithEmptyRecord();
    EXPECT_EQ(record.money, 0);
    // In memory the clothes are 0 now. The default 30000 belongs to loading and comes back with
    // the next load.
    EXPECT_EQ(record.playerSkinHat, 0);
    for (const char* key : kAllSections) {
        EXPECT_TRUE(store().hasKey(key)) << key;
    }
    EXPECT_TRUE(store().hasKey("roomWallPapar"));
    EXPECT_EQ(storedJson("misc"), "{}");
    EXPECT_EQ(storedJson("time"), "{}");
    EXPECT_EQ(storedJson("bag"), "[]");
    auto& loaded = reload();
    EXPECT_TRUE(loaded.bag.empty());
    EXPECT_EQ(loaded.GetSystemItemCount("a"), 0);
    EXPECT_EQ(loaded.misc.count("legacy"), 0u);
    // The stored "{}" has no battery member, so loading takes the default of 5 as on a first
    // start.
    EXPECT_EQ(loaded.battery, 5);
}

TEST_F(GameRecordTest, DailyQuestCredits) {
    auto& record = GameRecord::getInstance();
    auto& quests = record.dailyQuest;
    // Goals by quest index; quest 0 counts how many of the others reached theirs, up to 5.
    quests.needCount = {5, 1, 3, 1, 1, 50000};

    record.UpdateDailyQuest(5, 60000);
    EXPECT_EQ(quests.itemCount[5], 50000) << "stops at the goal";
    EXPECT_EQ(quests.itemCount[0], 1) << "and counts once for quest 0";
    // A quest already at its goal takes no credit, so it cannot reach the goal again and count
    // twice for quest 0.
    record.UpdateDailyQuest(5, 10);
    EXPECT_EQ(quests.itemCount[5], 50000);
    EXPECT_EQ(quests.itemCount[0], 1);

    record.UpdateDailyQuest(2, 1);
    record.UpdateDailyQuest(2, 1);
    // Two of three is below the goal, so quest 0 stays at 1.
    EXPECT_EQ(quests.itemCount[2], 2);
    EXPECT_EQ(quests.itemCount[0], 1);

    quests.status[3] = 1; // reward collected
    record.UpdateDailyQuest(3, 1);
    EXPECT_EQ(quests.itemCount[3], 0);

    // Quest 0 stands at 1, and 10 more are cut at its goal of 5.
    record.UpdateDailyQuest(0, 10);
    EXPECT_EQ(quests.itemCount[0], 5) << "quest 0 reaching its goal credits nothing further";
    quests.status[0] = 1;
    // Set below the goal of 5, so that the collected status alone can be what refuses the credit.
    quests.itemCount[0] = 2;
    record.UpdateDailyQuest(0, 1);
    EXPECT_EQ(quests.itemCount[0], 2);

    const auto before = quests;
    // Valid indices are 0 to 5. The values just outside on both sides must be ignored, not written
    // beyond the arrays.
    record.UpdateDailyQuest(6, 1);
    record.UpdateDailyQuest(-1, 1);
    EXPECT_EQ(quests.itemCount, before.itemCount);
}

TEST_F(GameRecordTest, DailyQuestOfAFreshRecordHasNoGoalAndTakesNoCredit) {
    auto& record = GameRecord::getInstance();
    record.UpdateDailyQuest(5, 100);
    // Without dealt quests the goal is 0. The count stays at 0, and this must not pass for a goal
    // just reached, or quest 0 would be credited.
    EXPECT_EQ(record.dailyQuest.itemCount[5], 0);
    EXPECT_EQ(record.dailyQuest.itemCount[0], 0);
}

TEST_F(GameRecordTest, VideoMoneyFallsWithEachVideoOfTheDay) {
    auto& record = GameRecord::getInstance();
    // The amount depends on the videos already seen: none gives 300000, three give 10000, four or
    // more give nothing. The counter itself goes on past the last paid video.
    const int expected[] = {300000, 200000, 100000, 10000, 0, 0};
    for (const int coins : expected) {
        EXPECT_EQ(record.GetVideoMoney(), coins) << "after " << record.moneyVideoCount;
        record.AddVideoMoneyCount();
    }
    EXPECT_EQ(record.moneyVideoCount, 6);
    // A negative count matches no step of the table and pays nothing.
    record.moneyVideoCount = -1;
    EXPECT_EQ(record.GetVideoMoney(), 0);
}
