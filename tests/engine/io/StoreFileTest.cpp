#include "engine/io/StoreFile.h"

#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::StoreFile;

// The value of key in the store at path, read by a connection of its own; "-" when there is none.
std::string valueIn(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value = "-";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM data WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

// A store set aside while commits are still only in its log (a damaged store's log cannot be folded back into
// it): the log goes with it, so the kept copy holds every commit, and the new store in its place starts empty.
TEST(StoreFileTest, AStoreSetAsideTakesItsLogAlong) {
    const std::string dir = engine::testing::makeTempDirectory("storefile");
    const std::string path = dir + "store.sqlite";
    StoreFile file(path);
    ASSERT_TRUE(file.openForGame()) << file.error();
    sqlite3* db = file.handle();
    ASSERT_EQ(sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; INSERT INTO data VALUES('k', 'in the log')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);

    ASSERT_TRUE(file.replaceDamaged("damaged for the test")) << file.error();
    EXPECT_TRUE(file.error().empty());
    EXPECT_FALSE(file.isReadOnly());
    EXPECT_EQ(valueIn(path, "k"), "-");

    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().string();
        if (name.find(".unreadable-") != std::string::npos && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            kept.push_back(name);
        }
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(fs::exists(kept[0] + "-wal"));
    file.close();
    EXPECT_EQ(valueIn(kept[0], "k"), "in the log");
}

} // namespace
