/*
 * Checks which analytics calls LogHander makes by installing a recording double and comparing its
 * captured events and screens with whole expected lists. The double goes in before each test, and
 * both singletons are dropped afterwards, so neither a handler nor captured calls carry over.
 * Numbers reach the events as text, which is why the expected values are strings.
 */
#include "services/LogHander.h"

#include "engine/services/Analytics.h"
#include "engine/services/RecordingAnalytics.h"

#include <gtest/gtest.h>

using engine::services::RecordingAnalytics;
using Koboru::LogHander;

namespace {

class LogHanderTest : public ::testing::Test {
protected:
    void SetUp() override { analytics = RecordingAnalytics::install(); }
    void TearDown() override {
        LogHander::destroyInstance();
        engine::services::Analytics::resetInstance();
    }
    std::shared_ptr<RecordingAnalytics> analytics;
};

} // namespace

TEST_F(LogHanderTest, EventsCarryTheirTextParameters) {
    auto& log = LogHander::getInstance();
    log.AddItem("2001", 3);
    log.AddSystemItem("quest-12", -1);
    log.AddShare();
    const std::vector<RecordingAnalytics::Event> expected = {
        {"get_item", {{"item_id", "2001"}, {"value", "3"}}},
        {"get_system_item", {{"item_id", "quest-12"}, {"value", "-1"}}},
        {"share_fb", {{"click", "1"}}},
    };
    EXPECT_EQ(analytics->events(), expected);
    EXPECT_TRUE(analytics->screens().empty());
}

TEST_F(LogHanderTest, ScreenNameIsAlsoTheScreenClass) {
    for (const char* screen : {"room", "planet", "game_scene"}) {
        LogHander::getInstance().SetScreenName(screen);
    }
    const std::vector<RecordingAnalytics::Screen> expected = {
        {"room", "room"}, {"planet", "planet"}, {"game_scene", "game_scene"}};
    EXPECT_EQ(analytics->screens(), expected);
    EXPECT_TRUE(analytics->events().empty());
}

TEST_F(LogHanderTest, FollowsTheAnalyticsInstalledLater) {
    auto& log = LogHander::getInstance();
    // The handler already exists while the first double is installed, so an event that reaches
    // only the second shows that the target is not kept from creation.
    auto second = RecordingAnalytics::install();
    log.AddShare();
    EXPECT_TRUE(analytics->events().empty());
    EXPECT_EQ(second->events().size(), 1u);
}
