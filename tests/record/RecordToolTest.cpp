/*
 * Runs the record tool as a separate process on a store the game's code wrote, and compares its
 * exit code, output and error text with what the game itself reads. The tests compile when
 * KOBORU_RECORD_TOOL is defined, which also supplies the tool's path. The fixture fills a store
 * and closes it; run then passes a command through the shell with files for its input and output.
 * A test that inspects the result reopens the store through the game's classes. Exit code 0 stands
 * for success, 1 for a failure or a condition that does not hold, 2 for wrong use.
 */
#include "RecordTestSupport.h"
#include "engine/base/Json.h"
#include "record/User.h"

#include "engine/testing/ChildProcess.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <unistd.h>

#ifdef KOBORU_RECORD_TOOL

using Koboru::GameRecord;

namespace {

// Result of one tool run. The output stays empty when the caller sent it to a path of its own.
struct ToolRun {
    int exitCode = -1;
    std::string output;
    std::string errors;
};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Wraps text for the shell. Nothing can be escaped inside single quotes, so a quote closes the
// string, adds an escaped one and reopens it: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char ch : text) {
        out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    }
    return out + "'";
}

// Runs the built tool on a store written by the game's own code.
class RecordToolTest : public record_test::RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        auto& user = Koboru::User::getInstance();
        // Three pieces with one placed in the room: the stored count stays 3, while 2 are usable
        // and 1 is in the room, the numbers the check and dump tests expect.
        user.addItem(2001, 3);
        user.getBag().useInRoom(2001);
        user.addItem(105, 1);
        user.addMoney(1500);
        auto& record = GameRecord::getInstance();
        record.SetSystemItemCount("begin1-1", 1);
        record.roomWallpaper = 401;
        record.SaveBag();
        record.SaveRoomConfig();
        record.SaveSystemItem();
        record.SaveMiscRecord();
        // Written past the record code and not ciphered, so this section is present but does not
        // decipher. Nothing here saves "time", which makes that one the absent section.
        store().setStringForKey("quest", "damaged text");
        storePath = engine::UserDefault::getStorePath();
        record_test::resetRecordState(); // closes the store
        // The tool's input and output live outside the store's folder, which some tests make read-only, and
        // can be written by an unprivileged child.
        _io = engine::testing::makeTempDirectory("tool-io");
        engine::testing::openPathForOthers(_io);
        std::filesystem::permissions(_io, std::filesystem::perms::all);
    }

    // Runs the tool in a child under `limits`; its standard output goes to `outputPath` when one is given.
    ToolRun run(const std::string& arguments, const std::string& input = {},
                const engine::testing::ChildLimits& limits = {}, const std::string& outputPath = {}) const {
        const std::string inputPath = _io + "tool-input";
        const std::string out = outputPath.empty() ? _io + "tool-output" : outputPath;
        const std::string err = _io + "tool-errors";
        // A file left by an earlier run may belong to a different user, and the shell in an
        // unprivileged child could not truncate it. A path given by the caller is not removed,
        // since it may be a device such as /dev/full.
        for (const std::string& path : {inputPath, out, err}) {
            if (path != outputPath) {
                std::filesystem::remove(path);
            }
        }
        // The temporary stream closes at the end of the statement, so the input is complete before
        // the child starts. It is written even when empty because the shell's redirection needs
        // the file.
        std::ofstream(inputPath, std::ios::binary) << input;
        const std::string command = quoted(KOBORU_RECORD_TOOL) + " --store " + quoted(storePath) + " " + arguments +
                                    " < " + quoted(inputPath) + " > " + quoted(out) + " 2> " + quoted(err);
        ToolRun result;
        result.exitCode = engine::testing::runInChild(
            [&command] {
                ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
                // Reached when execl fails, as it does not return otherwise. 127 is the shell's
                // own code for a command it cannot find, which no test here expects.
                return 127;
            },
            limits);
        // Reading back /dev/full would not end, as it delivers zero bytes without limit.
        if (outputPath.empty()) {
            result.output = readAll(out);
        }
        result.errors = readAll(err);
        return result;
    }

    // Puts the file in the store's folder, not with the tool's input and output, so it must be
    // called before the folder is made read-only or its contents are recorded for comparison.
    std::string writeFile(const std::string& name, const std::string& text) const {
        const std::string path = writable.path() + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::string storePath;

private:
    std::string _io;
};

} // namespace

TEST_F(RecordToolTest, SectionsTellWhatDeciphers) {
    const ToolRun result = run("sections");
    EXPECT_EQ(result.exitCode, 0);
    const struct {
        const char* key;
        const char* state;
    } expected[] = {{"bag", "readable"},
                    {"room", "readable"},
                    {"quest", "does not decipher"},
                    {"time", "absent"},
                    {"roomWallPapar", "plain"}};
    for (const auto& e : expected) {
        bool found = false;
        std::istringstream lines(result.output);
        for (std::string line; std::getline(lines, line);) {
            // The space after the key keeps "room" from matching the line for "roomWallPapar".
            if (line.rfind(std::string(e.key) + " ", 0) == 0) {
                found = true;
                EXPECT_NE(line.find(e.state), std::string::npos) << line;
            }
        }
        EXPECT_TRUE(found) << e.key << " in\n" << result.output;
    }
}

TEST_F(RecordToolTest, DumpPrintsTheGamesSectionsAsJson) {
    const ToolRun bag = run("dump bag");
    ASSERT_EQ(bag.exitCode, 0);
    rapidjson::Document document;
    document.Parse(bag.output.c_str());
    ASSERT_TRUE(document.IsArray()) << bag.output;
    ASSERT_EQ(document.Size(), 2u);
    EXPECT_EQ(engine::json::getInt(document[0], "item_id"), 105);
    EXPECT_EQ(engine::json::getInt(document[1], "count"), 3);
    EXPECT_EQ(engine::json::getInt(document[1], "used_in_room"), 1);
    EXPECT_NE(bag.output.find("\n  "), std::string::npos) << "indented";

    const ToolRun misc = run("dump misc");
    document.Parse(misc.output.c_str());
    EXPECT_EQ(engine::json::getInt(document, "money"), 1500);
    EXPECT_EQ(engine::json::getInt(document, "game_record_version"), 1);

    EXPECT_EQ(run("dump time").output, "{}\n") << "an absent section prints what the game reads";
    EXPECT_EQ(run("dump roomWallPapar").output, "401\n");
    // A section that does not decipher and a key the tool does not know are failures, unlike the
    // absent section above, which prints an empty object.
    EXPECT_EQ(run("dump quest").exitCode, 1);
    EXPECT_EQ(run("dump no-such-key").exitCode, 1);
}

TEST_F(RecordToolTest, CheckEvaluatesAgainstTheSave) {
    // Each condition names a kind, an id and an amount. A counter that was never stored counts as
    // 0, so S:never:0 holds.
    const ToolRun holds = run("check 'I:2001:2,R:2001:1,S:begin1-1:1,M:0:1500,S:never:0'");
    EXPECT_EQ(holds.exitCode, 0);
    EXPECT_EQ(holds.output, "I:2001:2: usable 2001 = 2, holds\n"
                            "R:2001:1: in room 2001 = 1, holds\n"
                            "S:begin1-1:1: system item begin1-1 = 1, holds\n"
                            "M:0:1500: money = 1500, holds\n"
                            "S:never:0: system item never = 0, holds\n"
                            "holds\n");
    // A failing condition does not end the evaluation: the malformed one after it is still
    // reported, and it counts as failed rather than as wrong use, so the code is 1.
    const ToolRun fails = run("check 'I:2001:3,Q:1:1'");
    EXPECT_EQ(fails.exitCode, 1);
    EXPECT_EQ(fails.output, "I:2001:3: usable 2001 = 2, fails\nQ:1:1: malformed\nfails\n");
    EXPECT_EQ(run("check ''").exitCode, 0);
}

TEST_F(RecordToolTest, ImportWritesWhatTheGameLoads) {
    // The spaces and line breaks do not reach the store: the text compared at the end is compact,
    // in the same order, and without begin1-1, since an import replaces the whole section.
    const std::string file = writeFile("system.json", "{\n  \"quest-12\": 1,\n  \"Item2001\": 9\n}\n");
    EXPECT_EQ(run("import system_item " + quoted(file)).exitCode, 0);
    EXPECT_EQ(run("import bag " + quoted(writeFile("bad.json", "{\"item_id\":1}"))).exitCode, 1)
        << "the bag is an array";
    EXPECT_EQ(run("import bag " + quoted(writable.path() + "missing.json")).exitCode, 1);

    engine::UserDefault::setStorePath(storePath);
    auto& record = GameRecord::getInstance();
    EXPECT_EQ(record.GetSystemItemCount("quest-12"), 1);
    EXPECT_EQ(record.GetSystemItemCount("Item2001"), 9);
    EXPECT_EQ(record.GetItemCount(2001), 3) << "the bag was left alone";
    EXPECT_EQ(storedJson("system_item"), R"({"quest-12":1,"Item2001":9})");
}

TEST_F(RecordToolTest, DeeplyNestedTextFailsCleanly) {
    // About 75,000 levels crashed import and 100,000 crashed dump.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_EQ(run("import bag " + quoted(writeFile("deep.json", deep))).exitCode, 1);
    engine::UserDefault::setStorePath(storePath);
    // Saved through the cipher, so the section deciphers and the nesting is what stops it: the
    // tool must say "does not parse", not "does not decipher".
    Koboru::RecordSection::save("misc", "{\"a\":" + deep + "}");
    const std::string stored = store().getStringForKey("misc");
    record_test::resetRecordState();

    EXPECT_EQ(run("dump misc").exitCode, 1);
    const ToolRun sections = run("sections");
    EXPECT_EQ(sections.exitCode, 0);
    EXPECT_NE(sections.output.find("does not parse"), std::string::npos) << sections.output;
    EXPECT_EQ(run("dump bag").exitCode, 0) << "the failed import left the bag alone";

    engine::UserDefault::setStorePath(storePath);
    EXPECT_EQ(store().getStringForKey("misc"), stored) << "reading changes nothing";
}

// A write the store refuses is a failure with its reason; the store keeps what it had. A file size limit stands
// for a full disk; the folder is made read-only for a child that is not root.
TEST_F(RecordToolTest, ImportThatIsNotStoredFailsWithTheReason) {
    std::string big = "{";
    // 6000 counters make about 118,000 characters of JSON, more than the 64 * 1024 = 65,536 bytes
    // a file may have in the first case. The value of counter-1 is 1, so the last check in the
    // loop would hold if the import had been stored.
    for (int i = 0; i < 6000; ++i) {
        big += (i ? ",\"counter-" : "\"counter-") + std::to_string(i) + "\":" + std::to_string(i);
    }
    const std::string file = writeFile("big.json", big + "}");
    const std::string folder = std::filesystem::path(storePath).parent_path().string();
    const struct {
        const char* label;
        engine::testing::ChildLimits limits;
        const char* reason;
    } cases[] = {{"no space left", {64 * 1024, false}, "was not written"},
                 {"read-only folder", {-1, true}, "cannot write the store"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.limits.unprivileged) {
            engine::testing::openPathForOthers(folder);
            std::filesystem::permissions(folder, std::filesystem::perms(0555));
        }
        const ToolRun result = run("import system_item " + quoted(file), {}, c.limits);
        std::filesystem::permissions(folder, std::filesystem::perms(0755));
        if (result.exitCode == engine::testing::kChildCannotLimit) {
            std::cout << "[  NOTE    ] " << c.label << ": the child could not take on its limits; not tried\n";
            continue;
        }
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.errors.find(c.reason), std::string::npos) << result.errors;
        EXPECT_EQ(run("check S:begin1-1:1").exitCode, 0) << "the section as it was";
        EXPECT_EQ(run("check S:counter-1:1").exitCode, 1);
    }
    const ToolRun directory = run("import bag " + quoted(writable.path()));
    EXPECT_EQ(directory.exitCode, 1);
    EXPECT_NE(directory.errors.find("is a directory"), std::string::npos) << directory.errors;
    // /dev/full can be opened but fails each write for lack of space, so the tool has to notice
    // the error on its own output.
    EXPECT_EQ(run("dump bag", {}, {}, "/dev/full").exitCode, 1) << "output that cannot be written";
}

// Read commands open the store read-only: a file that is not a store, a damaged store or no store at all is
// an error with its reason, and nothing is created, moved or changed.
TEST_F(RecordToolTest, ReadCommandsChangeNothingAndFailOnAStoreTheyCannotRead) {
    const std::string folder = std::filesystem::path(storePath).parent_path().string() + "/";
    const std::string sound = storePath;
    // Each file's name and a digest of its bytes (a difference shows by name, not by a page of bytes).
    const auto listing = [&folder] {
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            files.push_back(e.path().filename().string() + " " +
                            std::to_string(std::hash<std::string>{}(readAll(e.path().string()))));
        }
        std::sort(files.begin(), files.end());
        return files;
    };
    const std::string notes = writeFile("notes.txt", "shopping: fish, wool, a rocket; this is not a database at all");
    const std::string damaged = folder + "damaged.sqlite";
    std::filesystem::copy_file(sound, damaged);
    {
        std::fstream bytes(damaged, std::ios::binary | std::ios::in | std::ios::out);
        bytes.seekp(4096);
        bytes.write("\x0d\xff\xff\xff\xff\xff\xff\xff", 8);
    }
    const std::string emptyBag = writeFile("bag.json", "[]");
    const auto before = listing();

    for (const char* command : {"sections", "dump bag", "check S:begin1-1:1"}) {
        SCOPED_TRACE(command);
        storePath = sound;
        EXPECT_EQ(run(command).exitCode, 0);
        const struct {
            std::string path;
            const char* reason;
        } unreadable[] = {
            {notes, "not a database"}, {damaged, "quick check"}, {folder + "missing.sqlite", "no such file"}};
        for (const auto& u : unreadable) {
            storePath = u.path;
            const ToolRun result = run(command);
            EXPECT_EQ(result.exitCode, 1) << u.path << "\n" << result.output;
            EXPECT_NE(result.errors.find("cannot read the store"), std::string::npos) << result.errors;
            EXPECT_NE(result.errors.find(u.reason), std::string::npos) << result.errors;
        }
        EXPECT_EQ(listing(), before);
    }
    // The bag to import is valid, so the failure comes from the store. Unlike the game, which
    // moves a damaged store out of the way and starts a new one, the tool leaves the file where it
    // is.
    storePath = notes;
    EXPECT_EQ(run("import bag " + quoted(emptyBag)).exitCode, 1) << "nor does import set it aside";
    EXPECT_EQ(listing(), before);
}

TEST_F(RecordToolTest, CipherCommandsMatchTheGamesCipher) {
    const std::string plain = "{\"money\":5}\n"; // the newline is part of the text
    const ToolRun encrypted = run("encrypt", plain);
    EXPECT_EQ(encrypted.exitCode, 0);
    // The tool ciphers its input to the last byte and ends its output with a newline of its own.
    EXPECT_EQ(encrypted.output, Util::EncryptString(plain, Koboru::kRecordKey) + "\n");

    const ToolRun decrypted = run("decrypt", Util::EncryptString("[1,2]", Koboru::kRecordKey) + "\n");
    EXPECT_EQ(decrypted.exitCode, 0);
    EXPECT_EQ(decrypted.output, "[1,2]\n");

    const std::string other = "0123456789abcdef0123456789abcdef";
    EXPECT_EQ(run("encrypt --key " + other, "abc").output, Util::EncryptString("abc", other) + "\n");
    EXPECT_EQ(run("decrypt --key " + other, Util::EncryptString("abc", other)).output, "abc\n");
    EXPECT_EQ(run("decrypt", Util::EncryptString("abc", other)).exitCode, 1) << "wrong key";
    // DecryptString returns an empty text for this and for a failure alike, so the exit code is
    // what separates them.
    EXPECT_EQ(run("decrypt", "AAAAAA==\n").exitCode, 0) << "the empty text";
}

TEST_F(RecordToolTest, WrongUseIsAUsageError) {
    EXPECT_EQ(run("").exitCode, 2);
    EXPECT_EQ(run("dump").exitCode, 2);
    EXPECT_EQ(run("frobnicate").exitCode, 2);
    EXPECT_EQ(run("encrypt --key").exitCode, 2);
}

#endif
