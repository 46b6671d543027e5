#include "TalkSceneTestSupport.h"

#include "engine/io/UserDefault.h"
#include "record/User.h"

#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace talk_test {
namespace {

constexpr const char* kStory = R"({"owl-1": [{"font_size": 20, "text": "Here, some wool"}, {"text": "Bye"}]})";
constexpr const char* kNoQuests =
    R"({"quest_info": {}, "npc_quest_list": {}, "quest_dialog_info": {}, "quest_chain_list": {}})";

// A finished talk saves quest, system items, misc and bag. Here the talk has handed over wool and coins, as its
// scripts do, so a save torn between the sections would count the wool as obtained without it being in the bag.
class TalkSceneSaveTest : public TalkSceneTest {
protected:
    void SetUp() override {
        TalkSceneTest::SetUp();
        loadStory(kStory);
        loadQuests(kNoQuests);
    }

    // Gives the wool and coins in memory and plays the talk to its end.
    void finishGivingTalk() {
        Koboru::User::getInstance().addItem(301, 1);
        record().SetSystemItemCount("Item301", 1);
        record().money = 1500;
        open("owl", "1");
        advanceLines(2);
    }

    // What of the talk the store holds: "none", "all", or the torn parts.
    static std::string savedParts() {
        Koboru::GameRecord& saved = reloadRecord();
        const bool counted = saved.GetSystemItemCount("owl-1") == 1 && saved.GetSystemItemCount("Item301") == 1;
        const bool paid = saved.money == 1500;
        const bool inBag = saved.GetItemCount(301) == 1;
        if (counted && paid && inBag) {
            return "all";
        }
        if (!counted && !paid && !inBag) {
            return "none";
        }
        return std::string(counted ? "counted " : "") + (paid ? "paid " : "") + (inBag ? "in bag" : "");
    }
};

TEST_F(TalkSceneSaveTest, AFullDiskDuringTheFinishStoresNoneOfIt) {
    for (const char* failing : {"quest", "system_item", "misc", "bag"}) {
        SCOPED_TRACE(failing);
        engine::UserDefault::setWriteHookForTesting(
            [failing](const std::string& key) { return key == failing ? SQLITE_FULL : SQLITE_OK; });
        finishGivingTalk();
        ASSERT_TRUE(finished());
        engine::UserDefault::setWriteHookForTesting({});
        EXPECT_EQ(savedParts(), "none");
    }
    finishGivingTalk();
    EXPECT_EQ(savedParts(), "all") << "with room on the disk";
}

// A child plays the talk and is killed while the finish is between two sections (or, for comparison, after it);
// the store then holds all of the finish or none.
TEST_F(TalkSceneSaveTest, AKillDuringTheFinishLeavesAllOrNone) {
    const struct {
        int writesBeforeKill; // -1: killed once the talk has ended
        const char* expected;
    } cases[] = {{1, "none"}, {2, "none"}, {3, "none"}, {-1, "all"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writesBeforeKill);
        Koboru::GameRecord::destroyInstance();
        engine::UserDefault::destroyInstance();
        const std::string store = engine::UserDefault::getStorePath();
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(store + suffix);
        }
        record();
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            const auto stop = [fd = fds[1]] {
                const char ready = 1;
                if (::write(fd, &ready, 1) == 1) {
                    ::pause();
                }
                ::_exit(1);
            };
            int writes = 0;
            engine::UserDefault::setWriteHookForTesting([&writes, &c, &stop](const std::string&) {
                if (++writes > c.writesBeforeKill && c.writesBeforeKill >= 0) {
                    stop();
                }
                return SQLITE_OK;
            });
            finishGivingTalk();
            stop();
        }
        ::close(fds[1]);
        char ready = 0;
        EXPECT_EQ(::read(fds[0], &ready, 1), 1);
        ::close(fds[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";
        EXPECT_EQ(savedParts(), c.expected);
    }
}

} // namespace
} // namespace talk_test
