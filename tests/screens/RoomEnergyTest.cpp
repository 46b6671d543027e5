/*
 * Checks how battery cells, their countdown and the reward videos behave in an opened room while
 * the test controls the time. A test syncs the clock if it needs network time, writes the record
 * relative to `now`, opens the room, and then compares the record with what the screen shows. That
 * order matters, because opening runs the first timer tick and this tick already regenerates
 * cells. Several tests end by dropping the record in memory and reading it back, which shows that
 * the change was stored.
 */
#include "screens/Room.h"
#include "screens/StarMap.h"

#include "RoomTestSupport.h"

#include "engine/services/ManualRewardedVideo.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "record/TimeStamp.h"
#include "ui/Dialog.h"

#include <ostream>
#include <string>

namespace {

using engine::Vec2;
using Koboru::Room;
using Koboru::TimeStamp;

constexpr const char* kToday = "Date: Tue, 03 Jan 2023 22:03:28 GMT";
constexpr const char* kTomorrow = "Date: Wed, 04 Jan 2023 09:00:00 GMT";
constexpr double kNanosecondsPerSecond = 1e9;

// The room on the record's network clock, which the test syncs from a Date header and moves on by hand, and
// the manual video double.
class RoomEnergyTest : public room_test::RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        video = engine::services::ManualRewardedVideo::install();
        // The lambda reads the member through `this`, so adding to `monotonicNs` moves network
        // time at once, without another sync.
        TimeStamp::getInstance().setMonotonicClock([this] { return monotonicNs; });
    }
    void TearDown() override {
        // The clock holds a lambda bound to this fixture, so it is destroyed while the fixture
        // still exists. Left in place, it would read a member of a dead object.
        TimeStamp::destroyInstance();
        RoomTest::TearDown();
    }

    // Syncs the clock to a Date header; the network time it then reads.
    int sync(const char* dateLine = kToday) {
        EXPECT_TRUE(TimeStamp::getInstance().readHeaderLines({dateLine}));
        now = TimeStamp::getInstance().Get();
        return now;
    }
    // Network time and frames move on together.
    void pass(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            // The clock moves before the frames of the same second, so the tick inside them reads
            // the new time. Going second by second lets the countdown pass through its
            // intermediate values.
            monotonicNs += static_cast<int64_t>(kNanosecondsPerSecond);
            engine::testing::advanceSeconds(1.0f);
        }
    }
    // The room through its scene, on the shared clock, and the timer's first tick.
    void open() {
        openRoom();
        // Slightly over a second, so that a tick due once a second falls inside it. Only frames
        // advance here and `monotonicNs` stays, so network time still equals `now` and the
        // expected waits come out exact.
        engine::testing::advanceSeconds(1.05f);
    }

    int shownCells() const {
        int shown = 0;
        for (engine::Sprite* cell : room->getBatteryCells()) {
            shown += cell->isVisible() ? 1 : 0;
        }
        return shown;
    }
    std::string timer() const { return room->getBatteryLabel()->getString(); }
    // Takes the last dialog found, so a later one wins over an earlier one that is still attached.
    Dialog* dialog() const {
        const auto dialogs = childrenOf<Dialog>(room);
        return dialogs.empty() ? nullptr : dialogs.back();
    }
    // What a restart reads.
    static Koboru::GameRecord& reloaded() {
        // The next `record()` builds a new instance from storage, so values set only in memory are
        // lost. References to the old record dangle after this call.
        Koboru::GameRecord::destroyInstance();
        return record();
    }

    int64_t monotonicNs = 7'000'000'000;
    int now = 0;
    std::shared_ptr<engine::services::ManualRewardedVideo> video;
};

TEST_F(RoomEnergyTest, TheBarsSitAtTheTopOfTheUiLayer) {
    record().money = 123456;
    open();
    engine::Node* energyBar = room->getEnergyPlusButton()->getParent();
    EXPECT_EQ(energyBar->getParent(), room->getUINode());
    EXPECT_EQ(energyBar->getPosition(), (Vec2{7.5f, 320}));
    EXPECT_EQ(room->getEnergyPlusButton()->getPosition(), (Vec2{96, 2.5f}));
    EXPECT_EQ(room->getEnergyPlusButton()->getLocalZOrder(), 1);
    for (int i = 0; i < 5; ++i) {
        // The cells stand 15.5 apart, from x 19.5 for the first to 81.5 for the fifth.
        EXPECT_EQ(room->getBatteryCells()[i]->getPosition(), (Vec2{19.5f + 15.5f * i, 7.5f}));
        EXPECT_EQ(room->getBatteryCells()[i]->getParent()->getParent(), energyBar);
    }
    EXPECT_EQ(room->getBatteryLabel()->getParent(), room->getUINode());
    EXPECT_EQ(room->getBatteryLabel()->getPosition(), (Vec2{58, 346.5f}));
    EXPECT_EQ(room->getBatteryLabel()->getColor(), (engine::Color3B{124, 115, 127}));

    engine::Node* moneyBar = room->getMoneyPlusButton()->getParent();
    EXPECT_EQ(moneyBar->getParent(), room->getUINode());
    EXPECT_EQ(moneyBar->getPosition(), (Vec2{133.5f, 320}));
    EXPECT_EQ(room->getMoneyLabel()->getParent(), moneyBar);
    EXPECT_EQ(room->getMoneyLabel()->getPosition(), (Vec2{94.5f, 22}));
    EXPECT_EQ(room->getMoneyLabel()->getAnchorPoint(), (Vec2{1, 1}));
    EXPECT_EQ(room->getMoneyLabel()->getString(), "123456");
}

// The record before the visit, and the bar and timer after the first tick. Times are seconds before the
// network time (before 0 without one).
struct RegenerationCase {
    const char* name;
    bool synced;
    bool newPlayer; // `batteryLastTime` 0
    int battery;
    // A negative value puts the stored time after `start`. Without a clock `start` is 0, so -1000
    // stores 1000, a positive time as a save would hold, and 5000 stores -5000.
    int ago;
    int expectedBattery;
    int expectedAgo; // for a new player: the time rounded down to a multiple of 600
    const char* timer;
};

void PrintTo(const RegenerationCase& c, std::ostream* os) {
    *os << c.name;
}

class RoomRegenerationTest : public RoomEnergyTest, public ::testing::WithParamInterface<RegenerationCase> {};

TEST_P(RoomRegenerationTest, CellsRegenerateEvery600SecondsOfNetworkTime) {
    const RegenerationCase& c = GetParam();
    const int start = c.synced ? sync() : 0;
    record().battery = c.battery;
    record().batteryLastTime = c.newPlayer ? 0 : start - c.ago;
    open();

    EXPECT_EQ(record().battery, c.expectedBattery);
    EXPECT_EQ(shownCells(), c.expectedBattery);
    EXPECT_EQ(timer(), c.timer);
    // Integer division drops the remainder: 22:03:28 lies 208 s past a multiple of 600, so a new
    // player's time becomes 22:00:00.
    const int expectedTime = c.newPlayer ? start / 600 * 600 : start - c.expectedAgo;
    EXPECT_EQ(record().batteryLastTime, expectedTime);
    // Only a changed count is expected in storage. In the other rows the values may exist in
    // memory alone, and a reload would drop them.
    if (c.battery != c.expectedBattery) {
        Koboru::GameRecord& stored = reloaded();
        EXPECT_EQ(stored.battery, c.expectedBattery);
        EXPECT_EQ(stored.batteryLastTime, expectedTime);
    }
}

// In TwoCells, 1300 s hold two whole steps of 600, so 2 cells become 4 and 100 s carry over, which
// leaves 500 s, shown as 08:20. UpToTheCap gains the same two cells but is then full, and a full
// battery has a blank timer. Without network time no cell is added, whatever the stored time is.
INSTANTIATE_TEST_SUITE_P(
    Examples, RoomRegenerationTest,
    ::testing::Values(RegenerationCase{"TwoCells", true, false, 2, 1300, 4, 100, "08:20"},
                      RegenerationCase{"UpToTheCap", true, false, 3, 1300, 5, 100, ""},
                      RegenerationCase{"FirstSynchronisedVisit", true, true, 0, 0, 5, 0, ""},
                      RegenerationCase{"ExactlyOneCell", true, false, 0, 600, 1, 0, "10:00"},
                      RegenerationCase{"NotYet", true, false, 1, 599, 1, 599, "00:01"},
                      RegenerationCase{"NoTime", false, false, 2, -1000, 2, -1000, "??:??"},
                      RegenerationCase{"NoTimeFull", false, false, 5, -1000, 5, -1000, ""},
                      RegenerationCase{"NoTimeNewPlayer", false, true, 0, 0, 0, 0, "??:??"},
                      RegenerationCase{"NoTimeDamagedSave", false, false, 1, 5000, 1, 5000, "??:??"}),
    [](const ::testing::TestParamInfo<RegenerationCase>& info) { return std::string(info.param.name); });

TEST_F(RoomEnergyTest, TheTimerCountsDownAndItsEndAddsACell) {
    sync();
    record().battery = 1;
    record().batteryLastTime = now - 596;
    open();
    EXPECT_EQ(timer(), "00:04");
    pass(3);
    EXPECT_EQ(timer(), "00:01");
    EXPECT_EQ(shownCells(), 1);
    pass(1); // the wait is over: the timer reads zero once and the cell is there
    // This differs from ExactlyOneCell, where a wait that is already over when the room opens
    // shows 10:00 and not 00:00.
    EXPECT_EQ(timer(), "00:00");
    EXPECT_EQ(shownCells(), 2);
    // One step is added to the stored time: now - 596 + 600 is now + 4. That is also the present
    // moment, so a second later the new wait shows 09:59.
    EXPECT_EQ(record().batteryLastTime, now + 4);
    pass(1);
    EXPECT_EQ(timer(), "09:59");
    EXPECT_EQ(reloaded().battery, 2);
}

TEST_F(RoomEnergyTest, TheClockGoingAwayMidVisitShowsQuestionMarksAndRegeneratesNothing) {
    sync();
    record().battery = 2;
    record().batteryLastTime = now - 590;
    open();
    EXPECT_EQ(timer(), "00:10");
    TimeStamp::getInstance().Clear();
    // These 30 s would be enough to end the 10 s wait, so an unchanged battery shows that passing
    // frames alone regenerate nothing.
    pass(30);
    EXPECT_EQ(timer(), "??:??");
    EXPECT_EQ(shownCells(), 2);
    EXPECT_EQ(record().battery, 2);
    // Has to be compared before the next sync, which overwrites `now`.
    EXPECT_EQ(record().batteryLastTime, now - 590);
    // Its return counts the whole wait: 982 s, one cell.
    sync("Date: Tue, 03 Jan 2023 22:10:00 GMT");
    // The wait had run 590 s at the first sync, and 22:03:28 to 22:10:00 adds 392 s. The extra
    // second gives the room a tick in which to notice.
    pass(1);
    EXPECT_EQ(shownCells(), 3);
}

TEST_F(RoomEnergyTest, ATripFromTheStarMapSpendsACellAndRestartsTheWait) {
    sync();
    record().battery = 3;
    record().batteryLastTime = now - 500; // 500 s after the last regeneration step
    open();
    EXPECT_EQ(timer(), "01:40");
    tapOn(room->getRocketButton());
    const auto maps = childrenOf<Koboru::StarMap>(room);
    ASSERT_EQ(maps.size(), 1u);
    maps.front()->StartHook();

    EXPECT_EQ(record().battery, 2);
    // The 500 s already waited are given up: the stored time becomes the present, so a full 600 s
    // lie ahead.
    EXPECT_EQ(record().batteryLastTime, now);
    EXPECT_EQ(shownCells(), 2);
    EXPECT_EQ(record().dailyQuest.itemCount[2], 1);
    // Frames pass but network time does not, so the refreshed label shows 10:00 and not 09:59.
    engine::testing::advanceSeconds(1.0f);
    EXPECT_EQ(timer(), "10:00");
    EXPECT_EQ(talkOn(room), nullptr);
    Koboru::GameRecord& stored = reloaded();
    EXPECT_EQ(stored.battery, 2);
    EXPECT_EQ(stored.batteryLastTime, now);
    EXPECT_EQ(stored.dailyQuest.itemCount[2], 1);
}

TEST_F(RoomEnergyTest, ATripWithoutTimeIsFreeAndSaysSo) {
    record().battery = 3;
    // An arbitrary mark: if the trip restarted the wait, this value would change.
    record().batteryLastTime = 1000;
    open();
    tapOn(room->getRocketButton());
    childrenOf<Koboru::StarMap>(room).front()->StartHook();
    EXPECT_EQ(record().battery, 3);
    EXPECT_EQ(record().batteryLastTime, 1000);
    EXPECT_EQ(record().dailyQuest.itemCount[2], 0);
    Koboru::TalkScene* talk = talkOn(room);
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->getCurrentTalkId(), "default-4");
    EXPECT_EQ(talk->getLocalZOrder(), 4);
}

TEST_F(RoomEnergyTest, TheEnergyVideoAddsACellAndLeavesTheWaitAlone) {
    sync();
    record().battery = 4;
    record().batteryLastTime = now - 100;
    // Makes the dialog's Yes button come up enabled; RoomVideoNotReadyTest covers the other state.
    video->setAvailable("energy", true);
    open();
    tapOn(room->getEnergyPlusButton());
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getLocalZOrder(), 4);
    EXPECT_EQ(dialog()->getInfoLabel()->getString(), "Charge a cell?");
    EXPECT_TRUE(dialog()->getYesButton()->isEnabled());
    tapOn(dialog()->getYesButton());
    ASSERT_EQ(video->getShowRequests().size(), 1u);
    EXPECT_EQ(video->getShowRequests().back(), "energy");

    video->playToEnd("energy");
    EXPECT_EQ(record().battery, 5);
    EXPECT_EQ(shownCells(), 5);
    // Unlike a trip, the reward keeps the 100 s already waited.
    EXPECT_EQ(record().batteryLastTime, now - 100);
    EXPECT_EQ(reloaded().battery, 5);
}

TEST_F(RoomEnergyTest, TheEnergyPlusAtAFullBatteryTalksInstead) {
    record().battery = 5;
    open();
    tapOn(room->getEnergyPlusButton());
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_NE(talkOn(room), nullptr);
    EXPECT_EQ(talkOn(room)->getCurrentTalkId(), "main-2");
}

TEST_F(RoomEnergyTest, AVideoClosedEarlyPaysNothing) {
    // Without a sync nothing regenerates, so a third cell could only come from the video.
    record().battery = 2;
    video->setAvailable("energy", true);
    open();
    tapOn(room->getEnergyPlusButton());
    tapOn(dialog()->getYesButton());
    video->closeEarly("energy");
    EXPECT_EQ(record().battery, 2);
}

class RoomVideoNotReadyTest : public RoomEnergyTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RoomVideoNotReadyTest, TheYesButtonWaitsDisabledAndSaysItIsLoading) {
    const bool coins = GetParam();
    // Below five cells, since a full battery would answer the energy button with a talk instead of
    // a dialog.
    record().battery = 2;
    open();
    // Drops whatever was requested while the room opened, so a cache request found below came
    // after this point.
    video->clearRequests();
    tapOn(coins ? room->getMoneyPlusButton() : room->getEnergyPlusButton());
    ASSERT_NE(dialog(), nullptr);
    EXPECT_FALSE(dialog()->getYesButton()->isEnabled());
    EXPECT_EQ(dialog()->getYesButton()->getTitleText(), "Loading!");
    tapOn(dialog()->getYesButton());
    EXPECT_TRUE(video->getShowRequests().empty());
    EXPECT_FALSE(video->getCacheRequests().empty()) << "the handler keeps loading";
    EXPECT_FALSE(dialog()->isClosed());
}

INSTANTIATE_TEST_SUITE_P(Buttons, RoomVideoNotReadyTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Coins" : "Energy");
                         });

TEST_F(RoomEnergyTest, CoinVideosPayLessEachTimeOfADayAndNothingFromTheFifth) {
    sync();
    record().money = 1000;
    video->setAvailable("money", true);
    open(); // the time hook starts the day
    const int paid[] = {300000, 200000, 100000, 10000};
    // The running total grows from 1000 to 301000, 501000, 601000 and finally 611000.
    int money = 1000;
    for (int amount : paid) {
        tapOn(room->getMoneyPlusButton());
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(dialog()->getInfoLabel()->getString(), "Get " + std::to_string(amount) + " coins, 100%?");
        tapOn(dialog()->getYesButton());
        video->playToEnd("money");
        money += amount;
        EXPECT_EQ(record().money, money);
        EXPECT_EQ(room->getMoneyLabel()->getString(), std::to_string(money));
        engine::testing::advanceFrames(1);
    }
    EXPECT_EQ(record().moneyVideoCount, 4);
    // The four videos paid 610000 coins, yet the quest's count stops at 50000.
    EXPECT_EQ(record().dailyQuest.itemCount[5], 50000) << "the coin quest, capped at its goal";
    tapOn(room->getMoneyPlusButton());
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getInfoLabel()->getString(), "No more today!");
    tapOn(dialog()->getYesButton());
    // Yes on the fifth dialog asks for no video, so the count stays at the four already played.
    EXPECT_EQ(video->getShowRequests().size(), 4u);

    // The next day's first visit starts the scale again.
    sync(kTomorrow);
    open();
    tapOn(room->getMoneyPlusButton());
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getInfoLabel()->getString(), "Get 300000 coins, 100%?");
    Koboru::GameRecord& stored = reloaded();
    // The new day resets the scale but not the money: no video was played since, so the stored sum
    // is still 611000.
    EXPECT_EQ(stored.money, money);
}

} // namespace
