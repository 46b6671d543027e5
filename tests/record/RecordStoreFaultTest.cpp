/*
 * Loads the game's record from stores that are damaged, full or unwritable and checks what is
 * kept, what is saved and what is logged. The fixture collects log lines of warning level and
 * above, which the tests compare alongside keys in the store and bytes in its file. The record
 * loads when its instance is first requested, so a test must prepare the fault before that call
 * and close the store before touching its file directly.
 */
#include "RecordTestSupport.h"
#include "engine/base/Log.h"
#include "engine/testing/ChildProcess.h"
#include "record/User.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sqlite3.h>
#include <vector>

using Koboru::GameRecord;
using Koboru::RecordSection;

namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The record against damaged, unwritable and full stores, each made for real on the store's file.
class RecordStoreFaultTest : public record_test::RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        engine::setLogSink([this](engine::LogLevel level, const std::string& line) {
            if (level >= engine::LogLevel::Warning) {
                log.push_back(line);
            }
        });
    }
    void TearDown() override {
        // The sink holds this fixture's address, so it has to go before the fixture does; a later
        // log line would otherwise write into a destroyed object.
        engine::setLogSink({});
        RecordTest::TearDown();
    }

    // Progress the game saved: coins, an item and a counter.
    static void savePlayedRecord() {
        auto& record = GameRecord::getInstance();
        Koboru::User::getInstance().addItem(301, 2);
        record.money = 1500;
        record.SetSystemItemCount("begin1-1", 1);
        record.SaveBag();
        record.SaveMiscRecord();
        record.SaveSystemItem();
        record_test::resetRecordState(); // closes the store
    }
    bool logged(const std::string& part) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    std::string lastLine() const { return log.empty() ? std::string() : log.back(); }
    // SQLite's -wal and -shm companions are left out, so one store set aside counts as one name.
    // The names come without their folder.
    std::vector<std::string> asideFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(writable.path())) {
            const std::string name = e.path().filename().string();
            if (name.find(".unreadable-") != std::string::npos && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos) {
                names.push_back(name);
            }
        }
        return names;
    }

    std::vector<std::string> log;
};

TEST_F(RecordStoreFaultTest, EveryDifferentDamagedTextIsKeptUnderItsOwnKey) {
    // Writes raw text that is not a stored section, reloads and saves the bag over it. Clearing
    // the log in between makes the returned line come from this load and save alone, or empty if
    // nothing was logged.
    const auto damageBagAndLoad = [this](const std::string& text) {
        store().setStringForKey("bag", text);
        log.clear();
        reload();
        EXPECT_TRUE(GameRecord::getInstance().bag.empty());
        GameRecord::getInstance().SaveBag(); // overwrites the damaged section
        return lastLine();
    };
    // The closing bracket in the searched text matters: without it "bag.unreadable" would also
    // match "bag.unreadable-2".
    EXPECT_NE(damageBagAndLoad("first damage").find("kept as bag.unreadable)"), std::string::npos) << lastLine();
    EXPECT_NE(damageBagAndLoad("second damage").find("kept as bag.unreadable-2)"), std::string::npos) << lastLine();
    EXPECT_NE(damageBagAndLoad("second damage").find("already kept as bag.unreadable-2"), std::string::npos)
        << lastLine();
    const std::string empty = damageBagAndLoad("");
    EXPECT_EQ(empty.find("kept as"), std::string::npos) << empty;
    EXPECT_NE(empty.find("empty: nothing to keep"), std::string::npos) << empty;
    EXPECT_EQ(store().getStringForKey("bag.unreadable"), "first damage");
    EXPECT_EQ(store().getStringForKey("bag.unreadable-2"), "second damage");
    EXPECT_FALSE(store().hasKey("bag.unreadable-3")) << "neither the repeat nor the empty text is stored";

    // Bounded: once every numbered key is used, a further text is said to be lost, not kept.
    for (int n = 3; n <= RecordSection::kMaxKeptTexts; ++n) {
        damageBagAndLoad("damage " + std::to_string(n));
        EXPECT_EQ(store().getStringForKey(RecordSection::backupKey("bag", n)), "damage " + std::to_string(n));
    }
    const std::string lost = damageBagAndLoad("one too many");
    EXPECT_NE(lost.find("not kept"), std::string::npos) << lost;
    EXPECT_FALSE(store().hasKey(RecordSection::backupKey("bag", RecordSection::kMaxKeptTexts + 1)));
}

// A damaged text the store refuses to keep (its disk is full) stays in its section: the section is not saved
// over it until it is kept.
TEST_F(RecordStoreFaultTest, ADamagedTextTheStoreCannotKeepIsNotSavedOver) {
    store().setStringForKey("quest", "damaged quest");
    // Refuses just the backup keys. A write to "quest" itself would still succeed, so finding the
    // old text there shows that the record held its save back. The hook has to be in place before
    // the record loads, as loading is when the copy is first tried.
    engine::UserDefault::setWriteHookForTesting(
        [](const std::string& key) { return key.find(".unreadable") != std::string::npos ? SQLITE_FULL : SQLITE_OK; });
    auto& record = GameRecord::getInstance();
    EXPECT_TRUE(logged("could not be kept as quest.unreadable")) << ::testing::PrintToString(log);
    EXPECT_FALSE(logged("kept as quest.unreadable)"));
    record.UpdateQuestStatus("owl-1", 2);
    record.SaveQuest();
    EXPECT_EQ(store().getStringForKey("quest"), "damaged quest");

    engine::UserDefault::setWriteHookForTesting({});
    // This save gets the copy stored and writes the section too; the status set while saving was
    // held back was still in memory and is not lost.
    record.SaveQuest();
    EXPECT_EQ(store().getStringForKey("quest.unreadable"), "damaged quest");
    EXPECT_EQ(reload().GetQuestStatus("owl-1"), 2);
}

// The repro of a damaged table page: eight bytes over the second page of a save the game made.
TEST_F(RecordStoreFaultTest, ADamagedPageOfTheSaveIsSetAsideAndTheGameGoesOnWithANewOne) {
    savePlayedRecord();
    const std::string path = engine::UserDefault::getStorePath();
    {
        // Opening for both reading and writing keeps the existing content; writing alone would
        // truncate the file. The file's length stays the same.
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(4096);
        file.write("\x0d\xff\xff\xff\xff\xff\xff\xff", 8);
    }
    // Has to be read before the record loads, because loading moves the damaged file to another
    // name.
    const std::string damaged = readAll(path);
    auto& record = GameRecord::getInstance();
    EXPECT_TRUE(logged("is damaged")) << ::testing::PrintToString(log);
    EXPECT_EQ(record.money, 0);
    const std::vector<std::string> aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readAll(writable.path() + aside[0]), damaged);

    record.money = 20;
    record.SaveMiscRecord();
    EXPECT_EQ(reload().money, 20);
}

// A save in a folder that cannot be written (read-only for a child that is not root) or on a full disk (a file
// size limit): the progress loads, saving is off, and the file stays as it was.
TEST_F(RecordStoreFaultTest, ASaveThatCannotBeWrittenStillLoadsAndIsLeftUntouched) {
    savePlayedRecord();
    const std::string path = engine::UserDefault::getStorePath();
    const std::string before = readAll(path);
    const struct {
        const char* label;
        engine::testing::ChildLimits limits;
    } cases[] = {{"read-only folder", {-1, true}}, {"no space left", {1024, false}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.limits.unprivileged) {
            // Mode 0555 still lets the child read and enter the folder, but SQLite cannot create
            // its journal files there.
            engine::testing::openPathForOthers(writable.path());
            fs::permissions(writable.path(), fs::perms(0555));
        }
        const int status = engine::testing::runInChild(
            [this] {
                auto& record = GameRecord::getInstance();
                EXPECT_EQ(record.money, 1500);
                EXPECT_EQ(record.GetItemCount(301), 2);
                EXPECT_EQ(record.GetSystemItemCount("begin1-1"), 1);
                EXPECT_TRUE(logged("saving is off")) << ::testing::PrintToString(log);
                // Tries to overwrite the saved 1500 with 0, then closes the store, so that the
                // comparison in the parent would show a write that got through.
                record.money = 0;
                record.SaveMiscRecord();
                record_test::resetRecordState();
                // Expectations that fail in the child are recorded in its own memory, so the exit
                // status carries them to the parent.
                return ::testing::Test::HasFailure() ? 1 : 0;
            },
            c.limits);
        // Restored before the skip below, or the next case and the cleanup of the directory would
        // meet a folder without write permission.
        fs::permissions(writable.path(), fs::perms(0755));
        if (status == engine::testing::kChildCannotLimit) {
            std::cout << "[  NOTE    ] " << c.label << ": the child could not take on its limits; not tried\n";
            continue;
        }
        EXPECT_EQ(status, 0);
        EXPECT_EQ(readAll(path), before);
        EXPECT_TRUE(asideFiles().empty());
    }
    EXPECT_EQ(GameRecord::getInstance().money, 1500);
}

} // namespace
