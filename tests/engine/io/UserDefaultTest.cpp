#include "engine/io/UserDefault.h"

#include "engine/io/FileUtils.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// A store that fails to open for another reason than damage (here its write-ahead log path is blocked) is a
// sound store: it stays where it is, untouched, and opens again once the obstacle is gone.
TEST_F(UserDefaultTest, AnUnopenableSoundStoreIsLeftInPlace) {
    UserDefault::getInstance().setStringForKey("progress", "level 9");
    UserDefault::destroyInstance();
    fs::create_directories(_path + "-wal");

    UserDefault& blocked = reopen();
    EXPECT_FALSE(blocked.isOpen());
    EXPECT_EQ(blocked.getStringForKey("progress", "none"), "none");
    blocked.setStringForKey("progress", "lost");
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_TRUE(fs::exists(_path));

    UserDefault::destroyInstance();
    fs::remove(_path + "-wal");
    UserDefault& store = reopen();
    ASSERT_TRUE(store.isOpen());
    EXPECT_EQ(store.getStringForKey("progress"), "level 9");
}

} // namespace
