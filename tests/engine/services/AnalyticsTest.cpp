/*
 * Checks that analytics calls reach the right destination. Events and screen names go in through
 * the service interface, and the results are read back from a JSON lines file in a scoped writable
 * directory or from a recorder's lists. The active instance is shared by the whole process, so the
 * fixture resets it before and after each test.
 */
#include "engine/services/Analytics.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/RecordingAnalytics.h"

#include "engine/io/FileUtils.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace engine::services;

namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { Analytics::resetInstance(); }
    void TearDown() override { Analytics::resetInstance(); }

    // A file that cannot be opened gives an empty list, so an empty result also stands for
    // "nothing was written".
    std::vector<std::string> fileLines() const {
        std::ifstream file(writable.path() + LocalAnalytics::kFileName);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    engine::testing::ScopedWritableDirectory writable;
};

} // namespace

TEST_F(AnalyticsTest, LocalImplementationIsActiveByDefaultAndAppendsJsonLines) {
    Analytics& active = Analytics::getInstance();
    ASSERT_NE(dynamic_cast<LocalAnalytics*>(&active), nullptr);
    active.logEvent("get_item", {{"item_id", "2001"}, {"value", "1"}});
    active.setScreenName("room", "room");
    // The id holds quotes, a line break and a multi-byte character. An unescaped line break would
    // split this record and make the count below 4.
    active.logEvent("get_system_item", {{"item_id", "say \"hi\"\n\xe6\x98\x9f"}, {"value", "-3"}});

    const auto lines = fileLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"event":"get_item","parameters":{"item_id":"2001","value":"1"}})");
    EXPECT_EQ(lines[1], R"({"screen_name":"room","screen_class":"room"})");
    // Parsed rather than compared as text, so the way characters are escaped stays free.
    rapidjson::Document third;
    third.Parse(lines[2].c_str());
    ASSERT_TRUE(third.IsObject());
    EXPECT_STREQ(third["parameters"]["item_id"].GetString(), "say \"hi\"\n\xe6\x98\x9f");
}

TEST_F(AnalyticsTest, LocalFileFollowsTheWritableDirectory) {
    LocalAnalytics local;
    local.logEvent("share_fb", {{"click", "1"}});
    {
        engine::testing::ScopedWritableDirectory other;
        local.logEvent("share_fb", {{"click", "1"}});
        std::ifstream file(other.path() + LocalAnalytics::kFileName);
        EXPECT_TRUE(file.good());
    }
    // The second event landed in the other directory. Had the path been fixed at construction, two
    // lines would be here.
    EXPECT_EQ(fileLines().size(), 1u);
}

TEST_F(AnalyticsTest, UnwritableFileDropsEventsWithoutFailing) {
    LocalAnalytics local("missing-directory/analytics.jsonl");
    local.logEvent("share_fb", {{"click", "1"}});
    // A repeat after the first failed write must be just as harmless.
    local.logEvent("share_fb", {{"click", "1"}});
    EXPECT_TRUE(fileLines().empty());
}

TEST_F(AnalyticsTest, InstalledImplementationReceivesEverythingUntilReset) {
    auto recorder = RecordingAnalytics::install();
    Analytics::getInstance().logEvent("share_fb", {{"click", "1"}});
    Analytics::getInstance().setScreenName("planet", "planet");
    ASSERT_EQ(recorder->events().size(), 1u);
    EXPECT_EQ(recorder->events()[0].name, "share_fb");
    EXPECT_EQ(recorder->screens()[0].screenClass, "planet");
    EXPECT_TRUE(fileLines().empty());

    Analytics::resetInstance();
    // With the recorder uninstalled, the event goes to the file, while the recorder's count stays
    // at 1.
    Analytics::getInstance().logEvent("get_item", {});
    EXPECT_EQ(recorder->events().size(), 1u);
    EXPECT_EQ(fileLines().size(), 1u);
}
