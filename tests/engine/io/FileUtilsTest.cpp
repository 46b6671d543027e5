/*
 * Checks how FileUtils finds, reads and writes files inside a temporary directory. Tests create
 * files, set search paths or a language folder on the shared instance, and then look names up
 * again. Those settings outlive a single call, so the fixture resets the engine before and after
 * each test. The last test has no fixture and puts the search paths and the current directory back
 * itself.
 */
#include "engine/io/FileUtils.h"

#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::FileUtils;

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::testing::resetEngine();
        _dir = engine::testing::makeTempDirectory("files");
    }
    void TearDown() override { engine::testing::resetEngine(); }

    // Relies on the writer to create missing parent folders, since callers pass names such as
    // "low/shared.txt" without making "low" first. The directory name already ends in a slash, so
    // plain joining is enough.
    std::string put(const std::string& relative, const std::string& text) {
        const std::string path = _dir + relative;
        EXPECT_TRUE(files().writeStringToFile(text, path));
        return path;
    }
    static FileUtils& files() { return FileUtils::getInstance(); }
    // The iteration order of a directory is unspecified and the names are not sorted, so compare
    // the result only where a single entry is expected.
    static std::vector<std::string> entries(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) {
            names.push_back(e.path().filename().string());
        }
        return names;
    }

    std::string _dir;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    put("low/shared.txt", "low");
    put("high/shared.txt", "high");
    put("low/only-low.txt", "only");
    // A directory with a file's name, placed in the path that is searched first.
    fs::create_directories(_dir + "high/dir.txt");

    files().setSearchPaths({_dir + "low"});
    files().addSearchPath(_dir + "high", /*front=*/true);
    // The path added to the front comes before the one set earlier, and both gain a trailing slash
    // although they were given without one.
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{_dir + "high/", _dir + "low/"}));

    EXPECT_EQ(files().fullPathForFilename("shared.txt"), _dir + "high/shared.txt");
    EXPECT_EQ(files().getStringFromFile("shared.txt"), "high");
    EXPECT_EQ(files().fullPathForFilename("only-low.txt"), _dir + "low/only-low.txt");
    // A directory is not a file, so the search goes on past it.
    EXPECT_EQ(files().fullPathForFilename("dir.txt"), "");

    files().addSearchPath(_dir + "later");
    EXPECT_EQ(files().getSearchPaths().back(), _dir + "later/");

    const std::string absolute = _dir + "low/shared.txt";
    // An absolute name skips the search paths: it comes back unchanged if the file exists, and as
    // an empty string if it does not.
    EXPECT_EQ(files().fullPathForFilename(absolute), absolute);
    EXPECT_EQ(files().fullPathForFilename(_dir + "low/none.txt"), "");
    EXPECT_EQ(files().fullPathForFilename(""), "");
    EXPECT_FALSE(files().isFileExist("none.txt"));
    EXPECT_TRUE(files().isFileExist("only-low.txt"));
}

TEST_F(FileUtilsTest, LanguageFolderStandsInForTheRootsFileOfTheSameName) {
    put("pack/story/talk.json", "root talk");
    put("pack/en/story/talk.json", "english talk");
    put("pack/misc/physical.json", "root only");
    put("pack/en/misc/english-only.json", "english only");
    struct Case {
        const char* folder;
        const char* name;
        const char* path; // under the pack; empty when found nowhere
    };
    // The language folder is tried first and the root second, so "physical.json" is still found
    // with "en" set. Without a language the "en" folder is not searched, which is why
    // "english-only.json" is missing then. In the last row the name already contains "en/"; there
    // is no "en/en/story/talk.json", so the root lookup finds it.
    const Case cases[] = {
        {"", "story/talk.json", "story/talk.json"},
        {"en", "story/talk.json", "en/story/talk.json"},
        {"", "misc/physical.json", "misc/physical.json"},
        {"en/", "misc/physical.json", "misc/physical.json"},
        {"", "misc/english-only.json", ""},
        {"en", "misc/english-only.json", "en/misc/english-only.json"},
        {"en", "en/story/talk.json", "en/story/talk.json"},
    };
    files().setSearchPaths({_dir + "pack"});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + c.name);
        files().setLanguageFolder(c.folder);
        // Tests the first character of the path: an empty string means the lookup must give an
        // empty result, without the pack prefix.
        const std::string expected = *c.path ? _dir + "pack/" + c.path : "";
        EXPECT_EQ(files().fullPathForFilename(c.name), expected);
    }
    files().setLanguageFolder("en");
    EXPECT_EQ(files().getLanguageFolder(), "en/");
    EXPECT_EQ(files().getStringFromFile("story/talk.json"), "english talk");
    // A language file of a later search path does not hide the root file of an earlier one.
    put("mod/story/talk.json", "mod talk");
    // The order is now mod/en, mod, pack/en, pack. The first has no such file, so the second wins
    // over the English one in pack.
    files().addSearchPath(_dir + "mod", /*front=*/true);
    EXPECT_EQ(files().getStringFromFile("story/talk.json"), "mod talk");
}

TEST_F(FileUtilsTest, RelativeNamesUseTheCurrentDirectoryOnlyWithoutSearchPaths) {
    put("cwd/here.txt", "here");
    // The current directory belongs to the whole process, so it is saved here and restored at the
    // end; later tests would otherwise run inside this one's folder.
    const fs::path previous = fs::current_path();
    fs::current_path(_dir + "cwd");
    files().setSearchPaths({});
    // With no search paths the name is returned as it was given, still relative.
    EXPECT_EQ(files().fullPathForFilename("here.txt"), "here.txt");
    files().setSearchPaths({_dir + "elsewhere"});
    // The file does exist in the current directory, but once a search path is set that directory
    // is no longer consulted.
    EXPECT_EQ(files().fullPathForFilename("here.txt"), "");
    fs::current_path(previous);
}

TEST_F(FileUtilsTest, ReadsTextAndBytesExactly) {
    // The explicit length of 6 is needed because the text contains a zero byte, at which a plain
    // literal would end. The line break and the 0xFF byte would show any text conversion.
    const std::string bytes("a\0b\r\n\xff", 6);
    put("data.bin", bytes);
    files().setSearchPaths({_dir});
    EXPECT_EQ(files().getStringFromFile("data.bin"), bytes);
    EXPECT_EQ(files().getDataFromFile("data.bin"), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    put("empty.txt", "");
    // An empty file and a missing one both read as empty, so only the existence check tells them
    // apart.
    EXPECT_TRUE(files().isFileExist("empty.txt"));
    EXPECT_EQ(files().getStringFromFile("empty.txt"), "");
    EXPECT_TRUE(files().getDataFromFile("missing.bin").empty());
}

TEST_F(FileUtilsTest, WritesReplaceWholeFilesAndLeaveNoTemporaries) {
    const std::string path = _dir + "deep/er/out.txt";
    ASSERT_TRUE(files().writeStringToFile("first version, longer", path));
    // Shorter than the first version on purpose: writing over the old bytes without cutting the
    // file would leave the tail of the longer text behind "2nd".
    ASSERT_TRUE(files().writeDataToFile({'2', 'n', 'd'}, path));
    files().setSearchPaths({_dir});
    EXPECT_EQ(files().getStringFromFile("deep/er/out.txt"), "2nd");
    EXPECT_EQ(entries(_dir + "deep/er"), std::vector<std::string>{"out.txt"});

    // A target that cannot be replaced reports failure and leaves nothing behind.
    fs::create_directories(_dir + "blocked/target");
    // The target is a directory, so a file cannot take its place.
    EXPECT_FALSE(files().writeStringToFile("x", _dir + "blocked/target"));
    EXPECT_EQ(entries(_dir + "blocked"), std::vector<std::string>{"target"});
}

// Writers on several threads replace one file while a reader watches it: the reader must only ever see one
// writer's whole content, and every write must succeed.
TEST_F(FileUtilsTest, ConcurrentWritersNeverExposeAPartialFile) {
    const std::string path = _dir + "shared.dat";
    constexpr int kWriters = 4;
    constexpr int kWrites = 40;
    constexpr size_t kSize = 64 * 1024;
    // The file must exist before the reader starts, because a missing file reads as empty and
    // would be counted as torn.
    ASSERT_TRUE(files().writeStringToFile(std::string(kSize, 'a'), path));

    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done) {
            const std::vector<uint8_t> data = files().getDataFromFile(path);
            // The size is compared first, so front() is not reached for empty data. After that,
            // every byte must equal the first one: each writer fills the file with a single
            // letter, 'b' to 'e', and a mixture of two writers would give a lower count.
            if (data.size() != kSize ||
                std::count(data.begin(), data.end(), data.front()) != static_cast<long>(kSize)) {
                ++torn;
            }
        }
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            const std::string content(kSize, static_cast<char>('b' + w));
            for (int i = 0; i < kWrites; ++i) {
                if (!files().writeStringToFile(content, path)) {
                    ++failures;
                }
            }
        });
    }
    for (auto& t : writers) {
        t.join();
    }
    // Set only after all the writers have finished, so the reader keeps checking through all 160
    // writes.
    done = true;
    reader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(entries(_dir), std::vector<std::string>{"shared.dat"});
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndKeepsItsSlash) {
    files().setWritablePath(_dir + "w/x");
    EXPECT_EQ(files().getWritablePath(), _dir + "w/x/");
    EXPECT_TRUE(fs::is_directory(_dir + "w/x"));

    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before the variable is changed, because the pointer from getenv may not survive
    // setenv. Afterwards the old pointer is only tested for null, to tell a variable that was
    // unset from one that was empty.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", (_dir + "xdg").c_str(), 1);
    EXPECT_EQ(FileUtils::defaultWritablePath(), _dir + "xdg/koboru/");
    if (old) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

} // namespace

namespace engine {
namespace {

// A full path found through a relative search path must resolve again (readers look names up twice).
TEST(FileUtilsSearchPathTest, FullPathsFromRelativeSearchPathsResolveAgain) {
    const std::string dir = testing::makeTempDirectory("relative-search");
    const std::string previous = std::filesystem::current_path().string();
    std::filesystem::create_directories(dir + "pack/misc");
    std::ofstream(dir + "pack/misc/a.txt") << "hello";
    std::filesystem::current_path(dir);
    FileUtils& files = FileUtils::getInstance();
    // The instance is shared with other tests and no fixture resets it here, so the old search
    // paths are kept and set again at the end.
    const auto saved = files.getSearchPaths();
    files.setSearchPaths({"pack"});
    const std::string full = files.fullPathForFilename("misc/a.txt");
    EXPECT_FALSE(full.empty());
    EXPECT_EQ(files.fullPathForFilename(full), full);
    EXPECT_EQ(files.getStringFromFile(full), "hello");
    // Leaves the directory before the last lookup on purpose: a result that was still relative,
    // such as "pack/misc/a.txt", would not be found from here.
    std::filesystem::current_path(previous);
    EXPECT_EQ(files.getStringFromFile(full), "hello") << "the search path stays where it was when it was set";
    files.setSearchPaths(saved);
}

} // namespace
} // namespace engine
