/*
 * Exercises an on-screen log: which lines it accepts, how it numbers, colours and places them,
 * when they expire, and how it behaves with several writing threads. Writing a line stores a
 * message right away, while its label is made or updated when the next frame runs, so the tests
 * log, advance a frame and then compare messages with labels. Time comes from clockMs through the
 * clock set in SetUp, so a test ages lines by adding to it. Worker threads work on messages and
 * the clock; labels are read on the test's own thread.
 */
#include "ui/ScreenLog.h"

#include "engine/text/Label.h"
#include "tests/ui/UiTestSupport.h"

#include <atomic>
#include <set>
#include <thread>

namespace {

using engine::Label;

// The log on a controllable clock, with every level let through.
class ScreenLogTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        log = ScreenLog::getInstance();
        log->setClock([this] { return clockMs.load(); });
    }

    // Picks the labels out of the log's children by type, so other kinds of child don't upset the
    // counts.
    std::vector<Label*> labels() const {
        std::vector<Label*> result;
        for (engine::Node* child : log->getChildren()) {
            if (auto* label = dynamic_cast<Label*>(child)) {
                result.push_back(label);
            }
        }
        return result;
    }
    Label* labelWithText(const std::string& text) const {
        for (Label* label : labels()) {
            if (label->getString() == text) {
                return label;
            }
        }
        return nullptr;
    }

    ScreenLog* log = nullptr;
    // Atomic because worker threads advance it while the log reads it, possibly from another
    // thread.
    std::atomic<int64_t> clockMs{1'000'000};
};

// 360 / 32 is 11.25, and less 1 that gives 10.25.
constexpr float kStep = 360.0f / 32.0f - 1.0f; // font size and line step for a 360-high window
// The bottom line sits at 72.
constexpr float kNewestY = 0.2f * 360.0f;

TEST_F(ScreenLogTest, FirstUseSetsItsDefaultsOnAFreshNotificationNode) {
    // 31 sets the five lowest bits, so levels 1, 2, 4, 8 and 16 pass by default.
    EXPECT_EQ(log->getLevelMask(), 31);
    // 65535 seconds, a little over 18 hours.
    EXPECT_FLOAT_EQ(log->getTimeoutMs(), 65535000.0f);
    EXPECT_EQ(log->getFontFile(), "fonts/default.ttf");
    engine::Node* notification = engine::Director::getInstance().getNotificationNode();
    ASSERT_NE(notification, nullptr);
    EXPECT_EQ(log->getParent(), notification);
    EXPECT_EQ(log->getLocalZOrder(), 1000);
    EXPECT_TRUE(log->isRunning());
    EXPECT_EQ(ScreenLog::getInstance(), log);

    log->setTimeoutSeconds(5);
    EXPECT_FLOAT_EQ(log->getTimeoutMs(), 5000.0f);
}

TEST_F(ScreenLogTest, WritesOnlyLevelsSharingABitWithTheMask) {
    // A line is written when mask & level is not zero: 48 is 32 + 16 and shares 16 with 31, while
    // 64 shares nothing and level 0 can't match any mask.
    const struct {
        int32_t mask;
        int32_t level;
        bool written;
    } cases[] = {{31, 64, false}, {31, 4, true}, {31, 0, false}, {31, 48, true}, {4, 8, false}, {-1, 1 << 30, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " level " << c.level);
        log->clearEntries();
        log->setLevelMask(c.mask);
        screenLogMessage* message = log->log(c.level, "line %d", 7);
        EXPECT_EQ(message != nullptr, c.written);
        EXPECT_EQ(log->getMessageCount(), c.written ? 1u : 0u);
        if (message) {
            EXPECT_EQ(message->text, "1)line 7");
            EXPECT_EQ(message->level, c.level);
            EXPECT_EQ(message->log, log);
            EXPECT_EQ(message->timestamp, clockMs.load());
        }
    }
    // The mask is -1 by now, so level 4 would pass; the missing format alone makes this return
    // null.
    EXPECT_EQ(log->log(4, nullptr), nullptr);
}

TEST_F(ScreenLogTest, LabelsAreColouredByLevelAndNewOnesPushOlderOnesUp) {
    // Level 32 lies outside the default mask of 31.
    log->setLevelMask(-1);
    // Colour goes by the whole value, not by its bits: 12 is 4 + 8 but gets the colour of level 1.
    const struct {
        int32_t level;
        engine::Color3B colour;
    } cases[] = {{4, {255, 127, 32}},   {8, {32, 255, 32}}, {16, {255, 255, 255}},
                 {32, {255, 255, 255}}, {1, {255, 32, 32}}, {12, {255, 32, 32}}};
    for (const auto& c : cases) {
        log->log(c.level, "level %d", c.level);
    }
    EXPECT_TRUE(labels().empty()); // labels come with the next frame
    engine::testing::advanceFrames(1);
    ASSERT_EQ(labels().size(), std::size(cases));

    // With six lines the newest is at 72 and the oldest five steps up, at 72 + 5 * 10.25 = 123.25.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].level);
        Label* label = labelWithText(std::to_string(i + 1) + ")level " + std::to_string(cases[i].level));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getColor(), cases[i].colour);
        EXPECT_EQ(label->getAnchorPoint(), engine::Vec2::ZERO);
        EXPECT_FLOAT_EQ(label->getFontSize(), kStep);
        EXPECT_FLOAT_EQ(label->getPositionX(), 2.0f);
        // The newest at the bottom line, each older one a line step higher.
        EXPECT_FLOAT_EQ(label->getPositionY(), kNewestY + kStep * float(std::size(cases) - 1 - i));
    }
}

TEST_F(ScreenLogTest, KeepsTheNewest65LinesAndNumbersByLinesOnScreen) {
    for (int i = 0; i < 65; ++i) {
        log->log(4, "a%d", i);
    }
    engine::testing::advanceFrames(1);
    EXPECT_EQ(log->getMessageCount(), 65u);

    // The surplus line is stored at once and takes number 66; the next frame drops the oldest and
    // brings the count back to 65.
    log->log(4, "overflow");
    EXPECT_EQ(log->getMessageTexts().back(), "66)overflow");
    engine::testing::advanceFrames(1);
    const std::vector<std::string> texts = log->getMessageTexts();
    ASSERT_EQ(texts.size(), 65u);
    EXPECT_EQ(texts.front(), "2)a1");
    EXPECT_EQ(labels().size(), 65u);
    EXPECT_EQ(labelWithText("1)a0"), nullptr);

    // Numbers follow the lines on screen, not a running total.
    log->log(4, "next");
    EXPECT_EQ(log->getMessageTexts().back(), "66)next");
    log->clearEntries();
    // No frame is needed here: a clear on this thread removes the labels itself.
    EXPECT_TRUE(labels().empty());
    EXPECT_EQ(log->log(4, "again")->text, "1)again");
}

TEST_F(ScreenLogTest, LinesExpireAfterTheTimeOutSinceTheirLastChange) {
    log->setTimeoutSeconds(5);
    screenLogMessage* kept = log->log(8, "kept");
    log->log(8, "dropped");
    engine::testing::advanceFrames(1);
    const engine::Vec2 keptAt = labelWithText("1)kept")->getPosition();

    clockMs += 3000;
    // Changing the text restarts the age of "kept" at 3000 ms, while "dropped" keeps its start at
    // 0.
    log->setMessageText(kept, "changed %s", "text");
    engine::testing::advanceFrames(1);
    Label* changed = labelWithText("changed text");
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->getPosition(), keptAt);
    EXPECT_EQ(labelWithText("1)kept"), nullptr);
    EXPECT_EQ(labels().size(), 2u);

    clockMs += 2000; // "dropped" is exactly 5 s old: still shown
    engine::testing::advanceFrames(1);
    EXPECT_EQ(log->getMessageCount(), 2u);
    // At 5001 ms "dropped" is past the limit and "kept" is 2001 ms old; the 3000 added further
    // down bring "kept" to 5001 as well.
    clockMs += 1;
    engine::testing::advanceFrames(1);
    EXPECT_EQ(log->getMessageTexts(), std::vector<std::string>{"changed text"});
    EXPECT_EQ(labels().size(), 1u);
    clockMs += 3000;
    engine::testing::advanceFrames(1);
    EXPECT_EQ(log->getMessageCount(), 0u);
    EXPECT_TRUE(labels().empty());

    // A handle of a line that is gone changes nothing.
    log->log(8, "other");
    log->setMessageText(nullptr, "x");
    EXPECT_EQ(log->getMessageTexts(), std::vector<std::string>{"1)other"});
}

TEST_F(ScreenLogTest, TheDefaultTimeOutKeepsLinesForHours) {
    log->log(4, "old");
    clockMs += 3'600'000;
    engine::testing::advanceFrames(1);
    EXPECT_EQ(log->getMessageCount(), 1u);
}

TEST_F(ScreenLogTest, WritersOnSeveralThreadsGetEveryNumberOnce) {
    constexpr int kThreads = 4;
    constexpr int kLines = 50;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([this, t] {
            for (int i = 0; i < kLines; ++i) {
                log->log(4, "t%d-%d", t, i);
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    // A set drops repeats, so 200 entries running from 1 to 200 mean that each number was given
    // once. No frame has run yet, so nothing has been trimmed.
    std::set<int> numbers;
    for (const std::string& text : log->getMessageTexts()) {
        numbers.insert(std::stoi(text.substr(0, text.find(')'))));
    }
    ASSERT_EQ(numbers.size(), size_t(kThreads * kLines));
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), kThreads * kLines);

    engine::testing::advanceFrames(1);
    const std::vector<std::string> texts = log->getMessageTexts();
    ASSERT_EQ(texts.size(), 65u);
    // The newest 65 of 200 remain, so the oldest is 200 - 64 = 136.
    EXPECT_EQ(texts.front().substr(0, 4), std::to_string(kThreads * kLines - 64) + ")");
    EXPECT_EQ(labels().size(), 65u);
}

TEST_F(ScreenLogTest, FramesRunWhileOtherThreadsWriteChangeAndClear) {
    log->setTimeoutSeconds(1);
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < 3; ++t) {
        workers.emplace_back([this, t, &stop] {
            int i = 0;
            while (!stop) {
                screenLogMessage* message = log->log(16, "w%d %d", t, i++);
                // Another thread's clear or a frame's trimming may have removed the line between
                // the two calls.
                log->setMessageText(message, "w%d changed %d", t, i);
                if (t == 2 && i % 40 == 0) {
                    log->clearEntries();
                }
                clockMs += 3;
            }
        });
    }
    for (int frame = 0; frame < 120; ++frame) {
        engine::testing::advanceFrames(1);
    }
    // Must come before the joins, as the workers loop until they see it.
    stop = true;
    for (std::thread& worker : workers) {
        worker.join();
    }
    // A clear from another thread leaves its labels for the next frame to remove.
    engine::testing::advanceFrames(1);
    EXPECT_LE(log->getMessageCount(), 65u);
    EXPECT_EQ(labels().size(), log->getMessageCount());
}

TEST_F(ScreenLogTest, KeepsUpdatingAfterMovingToAnotherParent) {
    // Replacing the notification node cleans up the old one's subtree.
    engine::Director::getInstance().setNotificationNode(engine::Node::create());
    log->attachToScene(scene);
    EXPECT_EQ(log->getParent(), scene);
    log->log(4, "moved");
    engine::testing::advanceFrames(1);
    EXPECT_NE(labelWithText("1)moved"), nullptr);

    log->attachToScene(nullptr);
    EXPECT_EQ(log->getParent(), nullptr);
    log->attachToScene(engine::Director::getInstance().getNotificationNode());
    log->log(4, "back");
    engine::testing::advanceFrames(1);
    // Number 2 shows that the line written before the detach was kept.
    EXPECT_NE(labelWithText("2)back"), nullptr);
}

} // namespace
