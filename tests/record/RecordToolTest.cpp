#include "RecordTestSupport.h"
#include "engine/base/Json.h"
#include "record/User.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#ifdef KOBORU_RECORD_TOOL

using Koboru::GameRecord;

namespace {

struct ToolRun {
    int exitCode = -1;
    std::string output;
};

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
        store().setStringForKey("quest", "damaged text");
        storePath = engine::UserDefault::getStorePath();
        record_test::resetRecordState(); // closes the store
    }

    ToolRun run(const std::string& arguments, const std::string& input = {}) const {
        const std::string inputPath = writable.path() + "tool-input";
        std::ofstream(inputPath, std::ios::binary) << input;
        const std::string command = quoted(KOBORU_RECORD_TOOL) + " --store " + quoted(storePath) + " " + arguments +
                                    " < " + quoted(inputPath) + " 2>/dev/null";
        ToolRun result;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) {
            return result;
        }
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            result.output.append(buffer, n);
        }
        const int status = ::pclose(pipe);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }

    std::string writeFile(const std::string& name, const std::string& text) const {
        const std::string path = writable.path() + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::string storePath;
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
    EXPECT_EQ(run("dump quest").exitCode, 1);
    EXPECT_EQ(run("dump no-such-key").exitCode, 1);
}

TEST_F(RecordToolTest, CheckEvaluatesAgainstTheSave) {
    const ToolRun holds = run("check 'I:2001:2,R:2001:1,S:begin1-1:1,M:0:1500,S:never:0'");
    EXPECT_EQ(holds.exitCode, 0);
    EXPECT_EQ(holds.output, "I:2001:2: usable 2001 = 2, holds\n"
                            "R:2001:1: in room 2001 = 1, holds\n"
                            "S:begin1-1:1: system item begin1-1 = 1, holds\n"
                            "M:0:1500: money = 1500, holds\n"
                            "S:never:0: system item never = 0, holds\n"
                            "holds\n");
    const ToolRun fails = run("check 'I:2001:3,Q:1:1'");
    EXPECT_EQ(fails.exitCode, 1);
    EXPECT_EQ(fails.output, "I:2001:3: usable 2001 = 2, fails\nQ:1:1: malformed\nfails\n");
    EXPECT_EQ(run("check ''").exitCode, 0);
}

TEST_F(RecordToolTest, ImportWritesWhatTheGameLoads) {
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

TEST_F(RecordToolTest, CipherCommandsMatchTheGamesCipher) {
    const std::string plain = "{\"money\":5}\n"; // the newline is part of the text
    const ToolRun encrypted = run("encrypt", plain);
    EXPECT_EQ(encrypted.exitCode, 0);
    EXPECT_EQ(encrypted.output, Util::EncryptString(plain, Koboru::kRecordKey) + "\n");

    const ToolRun decrypted = run("decrypt", Util::EncryptString("[1,2]", Koboru::kRecordKey) + "\n");
    EXPECT_EQ(decrypted.exitCode, 0);
    EXPECT_EQ(decrypted.output, "[1,2]\n");

    const std::string other = "0123456789abcdef0123456789abcdef";
    EXPECT_EQ(run("encrypt --key " + other, "abc").output, Util::EncryptString("abc", other) + "\n");
    EXPECT_EQ(run("decrypt --key " + other, Util::EncryptString("abc", other)).output, "abc\n");
    EXPECT_EQ(run("decrypt", Util::EncryptString("abc", other)).exitCode, 1) << "wrong key";
    EXPECT_EQ(run("decrypt", "AAAAAA==\n").exitCode, 0) << "the empty text";
}

TEST_F(RecordToolTest, WrongUseIsAUsageError) {
    EXPECT_EQ(run("").exitCode, 2);
    EXPECT_EQ(run("dump").exitCode, 2);
    EXPECT_EQ(run("frobnicate").exitCode, 2);
    EXPECT_EQ(run("encrypt --key").exitCode, 2);
}

#endif
