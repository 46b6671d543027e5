#pragma once

#include "data/ItemHelper.h"
#include "data/LanguageHelper.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/testing/TestEnvironment.h"
#include "engine/ui/Button.h"
#include "record/GameRecord.h"
#include "record/TimeStamp.h"
#include "record/User.h"
#include "screens/DailyQuest.h"
#include "screens/DailyQuestConstants.h"
#include "services/LogHander.h"
#include "tests/ui/UiTestSupport.h"

#include <algorithm>
#include <memory>
#include <string>

namespace daily_quest_test {

constexpr const char* kTexts = R"({
    "yes": "Yes!", "no": "No!", "daily_quest": "Daily", "daily_bonus": "Check-in", "time_bonus": "Timed",
    "time_bonus_receive_button": "Collect", "time_bonus_receive_fail": "Not yet!",
    "time_bonus_receive_speed": "Speed up?",
    "daily_quest_info_0": "Q0", "daily_quest_info_1": "Q1", "daily_quest_info_2": "Q2", "daily_quest_info_3": "Q3",
    "daily_quest_info_4": "Q4", "daily_quest_info_5": "Q5"
})";

// The reward items, each with a picture of its own size.
constexpr const char* kCatalogue = R"({
    "2001": {"name": "Lucky", "type": "luckybag", "picture": "lucky.png"},
    "21000": {"name": "Can", "type": "food", "picture": "can.png"},
    "22000": {"name": "Gold bag", "type": "luckybag", "picture": "gold.png"},
    "22001": {"name": "Hourglass", "type": "quest", "picture": "hourglass.png"},
    "22002": {"name": "Coins", "type": "item", "picture": "coins.png"}
})";

constexpr const char* kDay1 = "Date: Tue, 03 Jan 2023 10:00:00 GMT";
constexpr const char* kDay2 = "Date: Wed, 04 Jan 2023 10:00:00 GMT";

// A seed of the shared generator whose next draw gives r = draw mod 10.
inline int64_t seedForDraw(int r) {
    for (int64_t seed = 0;; ++seed) {
        if (engine::Random(seed).next() % 10 == r) {
            return seed;
        }
    }
}

// The daily quests screen on the null renderer, with a store of its own, the reward catalogue, every frame the
// screen names and a network clock set from a header line whose monotonic clock the test moves.
class DailyQuestTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Koboru::TimeStamp::destroyInstance();
        Koboru::LogHander::destroyInstance();
        _store = std::make_unique<engine::testing::ScopedWritableDirectory>();
        clock().setMonotonicClock([this] { return monotonicNs; });
        ASSERT_TRUE(LanguageHelper::LoadFromString(kTexts));
        ASSERT_TRUE(ItemHelper::LoadFromString(kCatalogue));
        using namespace daily_quest;
        ui_test::addFrame(kBackgroundFrame, 520, 320);
        for (const Tab& tab : kTabs) {
            ui_test::addFrame(tab.inactiveFrame, 100, 45);
            ui_test::addFrame(tab.activeFrame, 100, 45);
        }
        ui_test::addFrame(kRowFrame, 345, 75);
        ui_test::addFrame(kCollectFrame, 55, 55);
        ui_test::addFrame(kCheckMarkFrame, 30, 30);
        ui_test::addFrame(kCellFrame, 60, 92);
        ui_test::addFrame(kReceiveFrame, 80, 40);
        ui_test::addFrame("lucky.png", 120, 120);
        ui_test::addFrame("can.png", 50, 100);
        ui_test::addFrame("gold.png", 200, 100);
        ui_test::addFrame("hourglass.png", 40, 80);
        ui_test::addFrame("coins.png", 120, 60);
    }
    void TearDown() override {
        Koboru::TimeStamp::destroyInstance();
        Koboru::LogHander::destroyInstance();
        UiTest::TearDown();
        _store.reset();
    }

    static Koboru::GameRecord& record() { return Koboru::GameRecord::getInstance(); }
    static Koboru::TimeStamp& clock() { return Koboru::TimeStamp::getInstance(); }
    // Drops the record and loads it again from the store: what a restart would find.
    static Koboru::GameRecord& reload() {
        Koboru::GameRecord::destroyInstance();
        return Koboru::GameRecord::getInstance();
    }

    // Sets the clock from a Date line and runs the daily hook, as the home room does.
    static void newVisit(const char* dateLine) {
        ASSERT_TRUE(clock().readHeaderLines({dateLine}));
        record().TimeStempUpdatedHook();
    }

    Koboru::DailyQuest* open() {
        Koboru::DailyQuest* screen = Koboru::DailyQuest::create();
        held = screen;
        scene->addChild(screen, 4);
        engine::testing::advanceFrames(1);
        return screen;
    }

    // Moves the network clock on, and the frames by at most a second more than the countdown's tick needs.
    void advanceSeconds(int seconds) {
        monotonicNs += int64_t{seconds} * 1'000'000'000;
        engine::testing::advanceFrames(std::min(seconds, 2) * 60);
    }

    // Taps the middle of a button where it is on the screen.
    static void tapButton(engine::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        const engine::Size size = button->getContentSize();
        tap(button->convertToWorldSpace({size.width / 2, size.height / 2}));
    }
    using UiTest::tap;
    static void tap(const engine::Vec2& at) { UiTest::tap(at.x, at.y); }

    int64_t monotonicNs = 1'000'000'000;
    engine::RefPtr<Koboru::DailyQuest> held;
    std::unique_ptr<engine::testing::ScopedWritableDirectory> _store;
};

} // namespace daily_quest_test
