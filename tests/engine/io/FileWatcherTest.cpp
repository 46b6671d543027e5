/*
 * Checks which changes FileWatcher reports when it is polled. The tests write files into a
 * temporary directory, register their paths, change the disk and poll. A poll compares the disk
 * with the state remembered for each path and then remembers the new state, so the order of
 * watching, writing and polling decides what is reported.
 */
#include "engine/io/FileWatcher.h"

#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::FileWatcher;
using Kind = FileWatcher::Change::Kind;

class FileWatcherTest : public ::testing::Test {
protected:
    void SetUp() override { _dir = engine::testing::makeTempDirectory("watch"); }

    std::string put(const std::string& name, const std::string& text) {
        const std::string path = _dir + name;
        // The stream is a temporary and closes at the end of this statement, so the whole text is
        // on disk before a poll can look at it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }
    // What a poll reports, as "kind path" lines, so a failure shows every change.
    std::vector<std::string> poll() {
        std::vector<std::string> lines;
        for (const FileWatcher::Change& change : _watcher.poll()) {
            const char* kind = change.kind == Kind::Modified  ? "modified "
                               : change.kind == Kind::Deleted ? "deleted "
                                                              : "created ";
            lines.push_back(kind + fs::path(change.path).filename().string());
        }
        return lines;
    }
    using Lines = std::vector<std::string>;

    std::string _dir;
    FileWatcher _watcher;
};

TEST_F(FileWatcherTest, ReportsEachChangeOnceAndNothingForUnchangedFiles) {
    const std::string a = put("a.json", "{}");
    const std::string b = put("b.json", "{}");
    _watcher.watch(a);
    _watcher.watch(b);
    EXPECT_EQ(poll(), Lines{});

    // The file grows from 2 to 8 bytes, so the change can be seen even if both writes carry the
    // same time.
    put("a.json", "{\"x\": 1}");
    EXPECT_EQ(poll(), Lines{"modified a.json"});
    EXPECT_EQ(poll(), Lines{});

    // The same size written again: only the time tells, as after an editor's save of a one-letter change.
    const auto time = fs::last_write_time(b);
    put("b.json", "[]");
    // Moves the time two seconds past the old one, so the test does not depend on how finely the
    // file system records times.
    fs::last_write_time(b, time + std::chrono::seconds(2));
    EXPECT_EQ(poll(), Lines{"modified b.json"});

    fs::remove(a);
    EXPECT_EQ(poll(), Lines{"deleted a.json"});
    EXPECT_EQ(poll(), Lines{});
    // The path stays watched after its deletion, so the file's return counts as a creation.
    put("a.json", "{}");
    EXPECT_EQ(poll(), Lines{"created a.json"});
    EXPECT_EQ(poll(), Lines{});
}

TEST_F(FileWatcherTest, WatchesMissingFilesAndFolderNamesAsAbsent) {
    _watcher.watch(_dir + "later.plist");
    fs::create_directories(_dir + "folder.plist");
    _watcher.watch(_dir + "folder.plist");
    // The folder exists under a watched name but is not reported as created, as only files count.
    EXPECT_EQ(poll(), Lines{});
    put("later.plist", "<plist/>");
    EXPECT_EQ(poll(), Lines{"created later.plist"});
}

TEST_F(FileWatcherTest, WatchOnlyKeepsTheStatesOfKeptFilesAndDropsTheRest) {
    const std::string kept = put("kept.tmx", "<map/>");
    const std::string dropped = put("dropped.tsx", "<tileset/>");
    _watcher.watch(kept);
    _watcher.watch(dropped);

    // A change made before the list is renewed is still reported for a kept file; an added file starts afresh.
    put("kept.tmx", "<map></map>");
    put("dropped.tsx", "<tileset></tileset>");
    const std::string added = put("added.png", "png");
    _watcher.watch(kept); // watching again keeps the old state
    // The change to the kept file came before both calls, so either of them would lose it by
    // taking a fresh state. The dropped file changed as well, but must no longer appear.
    _watcher.watchOnly({kept, added});
    EXPECT_FALSE(_watcher.isWatching(dropped));
    EXPECT_EQ(_watcher.size(), 2u);
    EXPECT_EQ(poll(), Lines{"modified kept.tmx"});
    _watcher.unwatch(kept);
    put("kept.tmx", "");
    EXPECT_EQ(poll(), Lines{});
}

} // namespace
