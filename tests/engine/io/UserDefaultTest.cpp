#include "engine/io/UserDefault.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/ChildProcess.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::UserDefault;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testing::resetEngine();
        _dir = engine::testing::makeTempDirectory("store");
        _path = _dir + "store.sqlite";
        UserDefault::setStorePath(_path);
    }
    void TearDown() override { engine::testing::resetEngine(); }

    static UserDefault& reopen() {
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }

    // Files moved aside, by name.
    std::vector<std::string> asideFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(_dir)) {
            const std::string name = e.path().filename().string();
            if (name.find(".unreadable-") != std::string::npos && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos) {
                names.push_back(name);
            }
        }
        return names;
    }

    std::string _dir;
    std::string _path;
};

TEST_F(UserDefaultTest, ValuesSurviveReopening) {
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""},
        {"unicode", "\xe8\xb2\x93 cat"},
        {"nul", std::string("a\0b", 3)},
        {"quote", "'; DROP TABLE data; --"},
        {"long", std::string(100000, 'x')},
        {"", "empty key"},
    };
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"neg", -1}, {"min", INT_MIN}, {"max", INT_MAX}};
    {
        UserDefault& store = UserDefault::getInstance();
        ASSERT_TRUE(store.isOpen());
        for (const auto& [k, v] : strings) {
            store.setStringForKey(k, v);
        }
        for (const auto& [k, v] : ints) {
            store.setIntegerForKey(k, v);
        }
        store.setBoolForKey("yes", true);
        store.setBoolForKey("no", false);
        store.setStringForKey("overwritten", "old");
        store.setStringForKey("overwritten", "new");
        store.setStringForKey("deleted", "gone");
        store.deleteValueForKey("deleted");
    }
    UserDefault& store = reopen();
    for (const auto& [k, v] : strings) {
        EXPECT_EQ(store.getStringForKey(k, "default"), v) << k;
    }
    for (const auto& [k, v] : ints) {
        EXPECT_EQ(store.getIntegerForKey(k, 12345), v) << k;
    }
    EXPECT_TRUE(store.getBoolForKey("yes", false));
    EXPECT_FALSE(store.getBoolForKey("no", true));
    EXPECT_EQ(store.getStringForKey("overwritten"), "new");
    EXPECT_FALSE(store.hasKey("deleted"));
    EXPECT_EQ(store.getStringForKey("deleted", "default"), "default");
    EXPECT_EQ(store.getIntegerForKey("missing", 7), 7);
    EXPECT_TRUE(store.getBoolForKey("missing", true));
    // Text that is not an integer reads as the default.
    EXPECT_EQ(store.getIntegerForKey("quote", 9), 9);
    EXPECT_EQ(store.getKeys(), (std::vector<std::string>{"", "empty", "long", "max", "min", "neg", "no", "nul",
                                                         "overwritten", "quote", "unicode", "yes", "zero"}));
}

TEST_F(UserDefaultTest, DefaultStoreLivesInTheWritableDirectory) {
    UserDefault::setStorePath({});
    const engine::testing::ScopedWritableDirectory writable;
    EXPECT_EQ(UserDefault::getStorePath(), writable.path() + UserDefault::kFileName);
    UserDefault::getInstance().setIntegerForKey("k", 1);
    EXPECT_TRUE(fs::exists(writable.path() + UserDefault::kFileName));
}

// A child process writes a stream of values and reports each one through a pipe once its set has returned; it is
// killed mid-stream. Every reported value must be in the store when it is reopened.
TEST_F(UserDefaultTest, KilledWriterLeavesEveryCommittedValue) {
    const auto valueFor = [](int i) {
        return "value-" + std::to_string(i) + std::string(static_cast<size_t>(i % 13) * 50, '.');
    };
    int next = 0;
    for (const int reportsBeforeKill : {1, 40, 400, 1500}) {
        UserDefault::destroyInstance();
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            UserDefault& store = UserDefault::getInstance();
            for (int i = next; i < next + 1000000; ++i) {
                store.setStringForKey("k" + std::to_string(i), valueFor(i));
                store.setIntegerForKey("last", i);
                if (::write(fds[1], &i, sizeof i) != sizeof i) {
                    ::_exit(1);
                }
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        std::vector<int> reported;
        int value = 0;
        while (reported.size() < static_cast<size_t>(reportsBeforeKill) &&
               ::read(fds[0], &value, sizeof value) == sizeof value) {
            reported.push_back(value);
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed";
        // Reports already in the pipe were sent after their commit too.
        while (::read(fds[0], &value, sizeof value) == sizeof value) {
            reported.push_back(value);
        }
        ::close(fds[0]);
        ASSERT_GE(reported.size(), static_cast<size_t>(reportsBeforeKill));

        UserDefault& store = reopen();
        ASSERT_TRUE(store.isOpen());
        for (const int i : reported) {
            ASSERT_EQ(store.getStringForKey("k" + std::to_string(i)), valueFor(i)) << "round of " << reportsBeforeKill;
        }
        // The write in flight at the kill may or may not have landed, but never a later one.
        const int last = store.getIntegerForKey("last", -1);
        EXPECT_GE(last, reported.back());
        EXPECT_LE(last, reported.back() + 1);
        next = reported.back() + 1;
    }
    EXPECT_TRUE(asideFiles().empty());
}

TEST_F(UserDefaultTest, AFileThatIsNotADatabaseIsKeptAsideAndReplaced) {
    // A real store cut down to its header, to stand for a damaged one.
    UserDefault::getInstance().setStringForKey("k", "v");
    UserDefault::destroyInstance();
    const std::string damaged = readAll(_path).substr(0, 100);

    const std::vector<std::pair<const char*, std::string>> cases = {
        {"text", "this is a note, not a database; it is long enough to fill a database header........"},
        {"damaged", damaged},
        // Twice in a row, within the same second: the first one kept must not be replaced.
        {"text again", "another note"},
    };
    std::vector<std::string> kept;
    for (const auto& [label, bytes] : cases) {
        writeAll(_path, bytes);
        fs::remove(_path + "-wal");
        fs::remove(_path + "-shm");
        UserDefault& store = reopen();
        ASSERT_TRUE(store.isOpen()) << label;
        EXPECT_TRUE(store.getKeys().empty()) << label;
        store.setIntegerForKey("fresh", 1);
        EXPECT_EQ(reopen().getIntegerForKey("fresh"), 1) << label;
        kept.push_back(bytes);

        std::vector<std::string> contents;
        for (const std::string& name : asideFiles()) {
            contents.push_back(readAll(_dir + name));
        }
        std::sort(contents.begin(), contents.end());
        std::vector<std::string> expected = kept;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(contents, expected) << label;
    }
}

// Eight bytes over the head of the database's second page: the table's first page, which the key index does
// not need, so only a check of the pages (or a read of the value) finds it.
void damageTablePage(const std::string& path) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(4096);
    const char bytes[8] = {0x0d, '\xff', '\xff', '\xff', '\xff', '\xff', '\xff', '\xff'};
    file.write(bytes, sizeof bytes);
}

// Log lines at warning level and above for the object's lifetime.
struct CapturedLog {
    std::vector<std::string> lines;
    CapturedLog() {
        engine::setLogSink([this](engine::LogLevel level, const std::string& line) {
            if (level >= engine::LogLevel::Warning) {
                lines.push_back(line);
            }
        });
    }
    ~CapturedLog() { engine::setLogSink({}); }
    bool has(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
};

TEST_F(UserDefaultTest, ADamagedTablePageIsFoundAtOpenAndTheStoreKeptAside) {
    for (int i = 0; i < 30; ++i) {
        UserDefault::getInstance().setStringForKey("k" + std::to_string(i), std::string(40, 'v'));
    }
    UserDefault::destroyInstance();
    damageTablePage(_path);
    const std::string damaged = readAll(_path);

    const CapturedLog log;
    UserDefault& store = reopen();
    ASSERT_TRUE(store.isOpen());
    EXPECT_FALSE(store.isReadOnly());
    EXPECT_TRUE(store.getKeys().empty());
    EXPECT_TRUE(store.setStringForKey("fresh", "1"));
    EXPECT_EQ(reopen().getStringForKey("fresh"), "1");
    EXPECT_TRUE(log.has("is damaged")) << ::testing::PrintToString(log.lines);
    const std::vector<std::string> aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readAll(_dir + aside[0]), damaged);
}

// The damage appears while the store is open: the write that meets it sets the store aside, lands in the new one,
// and whoever holds the values is told to write them again.
TEST_F(UserDefaultTest, DamageMetByAWriteSetsTheStoreAsideAndTheWriteLands) {
    UserDefault& store = UserDefault::getInstance();
    for (int i = 0; i < 30; ++i) {
        store.setStringForKey("k" + std::to_string(i), std::string(40, 'v'));
    }
    int replaced = 0;
    UserDefault::setReplacedHandler([&replaced] {
        ++replaced;
        UserDefault::getInstance().setStringForKey("written again", "yes");
    });
    // Another connection changes the store and moves every page into the main file, so the open store reads
    // the pages afresh; then the table page is damaged under it.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(_path.c_str(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "UPDATE data SET value = 'w' WHERE key = 'k1'; PRAGMA wal_checkpoint(TRUNCATE)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    damageTablePage(_path);

    const CapturedLog log;
    EXPECT_TRUE(store.setStringForKey("k2", "new"));
    EXPECT_EQ(replaced, 1);
    EXPECT_TRUE(log.has("is damaged")) << ::testing::PrintToString(log.lines);
    EXPECT_EQ(store.getStringForKey("k2"), "new");
    EXPECT_EQ(store.getStringForKey("written again"), "yes");
    EXPECT_FALSE(store.hasKey("k3"));
    EXPECT_EQ(asideFiles().size(), 1u);
    EXPECT_EQ(reopen().getStringForKey("k2"), "new");
}

// Damage that appears under a read-only store after its check at open is reported and the file left as it is.
// The store is larger than SQLite's page cache, so the damaged page is read from the file again.
TEST_F(UserDefaultTest, DamageMetByAReadOnlyStoreMovesNothing) {
    UserDefault::getInstance().beginTransaction();
    for (int i = 0; i < 4000; ++i) {
        UserDefault::getInstance().setStringForKey("k" + std::to_string(i), std::string(1000, 'v'));
    }
    UserDefault::getInstance().commitTransaction();
    UserDefault::destroyInstance();
    UserDefault::setAccess(UserDefault::Access::ReadOnly);
    UserDefault& store = reopen();
    ASSERT_TRUE(store.isOpen());
    ASSERT_TRUE(store.isReadOnly());
    {
        // Every page after the first, so whichever page the read needs is damaged.
        std::fstream file(_path, std::ios::binary | std::ios::in | std::ios::out);
        const auto size = static_cast<std::streamoff>(fs::file_size(_path));
        file.seekp(4096);
        file << std::string(static_cast<size_t>(size - 4096), '\xff');
    }
    const std::string damaged = readAll(_path);

    const CapturedLog log;
    EXPECT_EQ(store.getStringForKey("k3", "default"), "default");
    EXPECT_TRUE(log.has("malformed")) << ::testing::PrintToString(log.lines);
    UserDefault::destroyInstance();
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_EQ(readAll(_path), damaged);
}

// The value committed to the file, as another connection sees it; "-" when there is none.
std::string committed(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value = "-";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM data WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

TEST_F(UserDefaultTest, ATransactionStoresAllOfItsWritesOrNone) {
    UserDefault& store = UserDefault::getInstance();
    store.setStringForKey("a", "0");
    store.setStringForKey("b", "0");

    ASSERT_TRUE(store.beginTransaction());
    EXPECT_TRUE(store.setStringForKey("a", "1"));
    ASSERT_TRUE(store.beginTransaction());
    EXPECT_TRUE(store.setStringForKey("b", "1"));
    EXPECT_TRUE(store.commitTransaction()) << "inner";
    EXPECT_EQ(store.getStringForKey("b"), "1") << "the transaction reads its own writes";
    EXPECT_EQ(committed(_path, "a") + committed(_path, "b"), "00") << "nothing is committed before the outermost";
    EXPECT_TRUE(store.commitTransaction());
    EXPECT_EQ(committed(_path, "a") + committed(_path, "b"), "11");

    // A write that fails (here as on a full disk) undoes the ones before it and refuses the ones after.
    UserDefault::setWriteHookForTesting([](const std::string& key) { return key == "b" ? SQLITE_FULL : SQLITE_OK; });
    ASSERT_TRUE(store.beginTransaction());
    EXPECT_TRUE(store.setStringForKey("a", "2"));
    EXPECT_FALSE(store.setStringForKey("b", "2"));
    EXPECT_FALSE(store.setStringForKey("c", "2"));
    EXPECT_FALSE(store.commitTransaction());
    EXPECT_NE(store.getError().find("cannot write b"), std::string::npos) << store.getError();
    UserDefault::setWriteHookForTesting({});
    EXPECT_EQ(store.getStringForKey("a"), "1");
    EXPECT_FALSE(store.hasKey("c"));
    EXPECT_FALSE(store.commitTransaction()) << "no transaction is open";

    // The next one starts afresh.
    ASSERT_TRUE(store.beginTransaction());
    EXPECT_TRUE(store.setStringForKey("c", "3"));
    EXPECT_TRUE(store.commitTransaction());
    EXPECT_EQ(reopen().getStringForKey("c"), "3");
    EXPECT_EQ(UserDefault::getInstance().getStringForKey("a"), "1");
}

// A sound store that cannot be written: its values are read, every write is refused, and the file stays as it
// was. Each way runs in a child so that its limits end with it; the folder is made read-only for a child that
// is not root (root ignores permission bits), and a file size limit stands for a full disk.
TEST_F(UserDefaultTest, ASoundStoreThatCannotBeWrittenIsReadAndLeftUntouched) {
    UserDefault::getInstance().setStringForKey("progress", "level 9");
    UserDefault::destroyInstance();
    const std::string before = readAll(_path);
    const struct {
        const char* label;
        engine::testing::ChildLimits limits;
        bool readOnlyFolder;
        bool blockedLog;
    } cases[] = {
        {"write-ahead log path blocked", {}, false, true},
        {"read-only folder", {-1, true}, true, false},
        {"no space left", {1024, false}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.blockedLog) {
            fs::create_directories(_path + "-wal");
        }
        if (c.readOnlyFolder) {
            engine::testing::openPathForOthers(_dir);
            fs::permissions(_dir, fs::perms(0555));
        }
        const int status = engine::testing::runInChild(
            [] {
                const CapturedLog log;
                UserDefault& store = reopen();
                EXPECT_TRUE(store.isOpen());
                EXPECT_TRUE(store.isReadOnly());
                EXPECT_EQ(store.getStringForKey("progress", "none"), "level 9");
                EXPECT_FALSE(store.setStringForKey("progress", "lost"));
                EXPECT_FALSE(store.beginTransaction());
                EXPECT_FALSE(store.commitTransaction());
                EXPECT_TRUE(log.has("saving is off")) << ::testing::PrintToString(log.lines);
                UserDefault::destroyInstance();
                return ::testing::Test::HasFailure() ? 1 : 0;
            },
            c.limits);
        fs::permissions(_dir, fs::perms(0755));
        fs::remove_all(_path + "-wal");
        if (status == engine::testing::kChildCannotLimit) {
            std::cout << "[  NOTE    ] " << c.label << ": the child could not take on its limits; not tried\n";
            continue;
        }
        EXPECT_EQ(status, 0);
        EXPECT_EQ(readAll(_path), before);
        EXPECT_TRUE(asideFiles().empty());
    }
    UserDefault& store = reopen();
    ASSERT_TRUE(store.isOpen());
    EXPECT_FALSE(store.isReadOnly());
    EXPECT_EQ(store.getStringForKey("progress"), "level 9");
    EXPECT_TRUE(store.setStringForKey("progress", "level 10"));
}

TEST_F(UserDefaultTest, ReadOnlyAccessCreatesMovesAndChangesNothing) {
    UserDefault::getInstance().setStringForKey("progress", "level 9");
    UserDefault::destroyInstance();
    const std::string sound = readAll(_path);
    writeAll(_dir + "notes.txt", "notes, not a database; long enough to look like a header to anyone..........");
    const std::string damagedPath = _dir + "damaged.sqlite";
    writeAll(damagedPath, sound);
    damageTablePage(damagedPath);
    const std::string damaged = readAll(damagedPath);
    const auto listing = [this] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(_dir)) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> files = listing();

    UserDefault::setAccess(UserDefault::Access::ReadOnly);
    UserDefault& store = reopen();
    ASSERT_TRUE(store.isOpen());
    EXPECT_TRUE(store.isReadOnly());
    EXPECT_EQ(store.getStringForKey("progress"), "level 9");
    EXPECT_FALSE(store.setStringForKey("progress", "changed"));
    const struct {
        std::string path;
        const char* reason;
    } unreadable[] = {{_dir + "notes.txt", "not a database"},
                      {damagedPath, "quick check"},
                      {_dir + "missing.sqlite", "no such file"}};
    for (const auto& u : unreadable) {
        UserDefault::setStorePath(u.path);
        UserDefault& failed = reopen();
        EXPECT_FALSE(failed.isOpen()) << u.path;
        EXPECT_NE(failed.getError().find(u.reason), std::string::npos) << failed.getError();
        EXPECT_FALSE(failed.setStringForKey("k", "v"));
    }
    UserDefault::destroyInstance();
    EXPECT_EQ(listing(), files);
    EXPECT_EQ(readAll(_path), sound);
    EXPECT_EQ(readAll(damagedPath), damaged);
}

} // namespace
