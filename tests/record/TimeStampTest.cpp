#include "record/TimeStamp.h"

#include "LoopbackHttpServer.h"
#include "RecordTestSupport.h"
#include "engine/net/HttpClient.h"
#include "engine/testing/Frames.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

using Koboru::TimeStamp;
using koboru_test::LoopbackHttpServer;

namespace {

constexpr const char* kDateLine = "Date: Tue, 03 Jan 2023 22:03:28 GMT";
// 2023-01-03 22:03:28 UTC in epoch seconds.
constexpr int kEpochOfDateLine = 1672783408;
constexpr int kSecondsAfterMidnight = 22 * 3600 + 3 * 60 + 28;
// Local time is at most this far from UTC.
constexpr int kMaxZoneOffsetSeconds = 14 * 3600;
// Guards against a hang only; every answer normally arrives far sooner.
constexpr auto kHangGuard = std::chrono::seconds(20);

TimeStamp::ServerDate dateOf(const char* line) {
    const auto date = TimeStamp::readDateLine(line);
    EXPECT_TRUE(date) << line;
    return date.value_or(TimeStamp::ServerDate{});
}

// The clock on a fresh engine, with a monotonic clock the test moves by hand.
class TimeStampTest : public ::testing::Test {
protected:
    void SetUp() override {
        record_test::resetRecordState();
        clock().setMonotonicClock([this] { return monotonicNs; });
    }
    void TearDown() override { record_test::resetRecordState(); }

    static TimeStamp& clock() { return TimeStamp::getInstance(); }

    // Runs Update() against `url` and frames until it has been answered; the answer's outcome.
    std::optional<bool> updateFrom(const std::string& url) {
        clock().setServerUrl(url);
        std::optional<bool> outcome;
        clock().Update([&outcome](bool synced) { outcome = synced; });
        const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
        while (!outcome && std::chrono::steady_clock::now() < deadline) {
            engine::testing::advanceFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return outcome;
    }

    // Serves one answer with the status and header lines given and updates the clock from it.
    std::optional<bool> updateFromAnswer(int status, const std::vector<std::string>& headers) {
        LoopbackHttpServer server(
            [&](const std::string&) { return LoopbackHttpServer::answer(status, "Status", headers, "time"); },
            {1, std::chrono::seconds(20)});
        return updateFrom(server.url("/"));
    }

    int64_t monotonicNs = 5'000'000'000;
};

TEST(TimeStampDate, ReadsTheDatePatternAsLocalTimeAndItsDay) {
    const auto date = dateOf(kDateLine);
    EXPECT_EQ(date.time - date.day, kSecondsAfterMidnight);
    EXPECT_LE(std::abs(date.time - kEpochOfDateLine), kMaxZoneOffsetSeconds) << "a local-time reading of that date";
    // One calendar day later is one day later in both values, across a month and a year end too.
    const auto nextDay = dateOf("Date: Wed, 04 Jan 2023 22:03:28 GMT");
    EXPECT_EQ(nextDay.time - date.time, 86400);
    EXPECT_EQ(nextDay.day - date.day, 86400);
    EXPECT_EQ(dateOf("Date: Sun, 01 Jan 2023 00:00:00 GMT").time - dateOf("Date: Sat, 31 Dec 2022 00:00:00 GMT").time,
              86400);
    EXPECT_EQ(dateOf("Date: Fri, 01 Mar 2024 00:00:00 GMT").day - dateOf("Date: Thu, 29 Feb 2024 00:00:00 GMT").day,
              86400);
}

TEST(TimeStampDate, AcceptedSpellingsGiveTheSameTime) {
    const auto expected = dateOf(kDateLine);
    for (const char* line : {
             "date: Tue, 03 Jan 2023 22:03:28 GMT",
             "DATE: Tue, 03 Jan 2023 22:03:28 GMT",
             "Date: Tue, 3 jan 2023 22:03:28",
             "Date: Tue, 03 JANUARY 2023 22:03:28 GMT",
             "Date:Tue,03Jan 2023 22:03:28",
             "Date: Tue,   03  Jan  2023  22:03:28 and more text",
         }) {
        EXPECT_EQ(TimeStamp::readDateLine(line), expected) << line;
    }
}

TEST(TimeStampDate, LinesWithoutAUsableDateGiveNothing) {
    const std::string longLine = "Date: Tue, " + std::string(10 * 1024, 'x');
    const std::string longDay = "Date: Tue, " + std::string(10 * 1024, '9') + " Jan 2023 22:03:28 GMT";
    for (const std::string& line : {
             std::string(),
             std::string("Date: 03 Jan 2023 22:03:28 GMT"),               // no comma
             std::string("Last-Modified: Tue, 03 Jan 2023 22:03:28 GMT"), // another header
             std::string("X-Last-Update: Tue, 03 Jan 2023 22:03:28 GMT"), // ends in "date:" but is not Date
             std::string("Date: Tue, 03 Jam 2023 22:03:28 GMT"),
             std::string("Date: Tue, 32 Jan 2023 22:03:28 GMT"),
             std::string("Date: Tue, 00 Jan 2023 22:03:28 GMT"),
             std::string("Date: Tue, 29 Feb 2023 22:03:28 GMT"),
             std::string("Date: Tue, 31 Apr 2023 22:03:28 GMT"),
             std::string("Date: Tue, 03 Jan 2023 24:03:28 GMT"),
             std::string("Date: Tue, 03 Jan 2023 22:60:28 GMT"),
             std::string("Date: Tue, 03 Jan 2023 22:03:61 GMT"),
             std::string("Date: Tue, 03 Jan 2023 22:03 GMT"),
             std::string("Date: Tue, 03 Jan 2023 22-03-28 GMT"),
             std::string("Date: Tue, -3 Jan 2023 22:03:28 GMT"),
             std::string("Date: Tue, 03 Jan 1969 22:03:28 GMT"),
             std::string("Date: Tue, 03 Jan 2040 22:03:28 GMT"), // past the 32-bit seconds
             std::string("Date: Tue, 03 Jan 99999 22:03:28 GMT"),
             longLine,
             longDay,
         }) {
        EXPECT_FALSE(TimeStamp::readDateLine(line)) << line.substr(0, 60);
    }
}

TEST_F(TimeStampTest, AnswerSetsTheClockWhichRunsOnTheMonotonicClock) {
    EXPECT_EQ(clock().Get(), 0);
    EXPECT_EQ(clock().GetDay(), 0);
    ASSERT_EQ(updateFromAnswer(200, {kDateLine}), true);
    const auto expected = dateOf(kDateLine);
    EXPECT_EQ(clock().Get(), expected.time);
    EXPECT_EQ(clock().GetDay(), expected.day);
    EXPECT_EQ(clock().Get() - clock().GetDay(), kSecondsAfterMidnight);

    monotonicNs += 1'999'999'999;
    EXPECT_EQ(clock().Get(), expected.time + 1) << "whole seconds only";
    monotonicNs += 3600LL * 1'000'000'000;
    EXPECT_EQ(clock().Get(), expected.time + 3601);
    EXPECT_EQ(clock().GetDay(), expected.day) << "the day is that of the synchronisation";

    clock().Clear();
    EXPECT_EQ(clock().Get(), 0);
    EXPECT_EQ(clock().GetDay(), 0);
    ASSERT_EQ(updateFromAnswer(200, {"date: Wed, 04 Jan 2023 08:00:00 GMT"}), true);
    EXPECT_EQ(clock().Get(), dateOf("Date: Wed, 04 Jan 2023 08:00:00 GMT").time);
}

TEST_F(TimeStampTest, LastUsableDateLineOfTheAnswerWins) {
    const std::string longHeader = "X-Padding: " + std::string(10 * 1024, 'p');
    ASSERT_EQ(updateFromAnswer(200, {longHeader, "Date: Mon, 02 Jan 2023 10:00:00 GMT", "Date: Tue, nonsense",
                                     kDateLine, "X-After: 1"}),
              true);
    EXPECT_EQ(clock().Get(), dateOf(kDateLine).time);
}

TEST_F(TimeStampTest, FailedOrDatelessAnswersLeaveTheClockAsItWas) {
    struct Case {
        const char* name;
        int status;
        std::vector<std::string> headers;
    };
    const std::vector<Case> cases = {
        {"no Date header", 200, {"Server: test"}},
        {"unparsable date", 200, {"Date: Tue, 03 Jan two thousand"}},
        {"out of range", 200, {"Date: Tue, 03 Foo 2023 22:03:28 GMT"}},
        {"10 KB date line", 200, {"Date: Tue, " + std::string(10 * 1024, '7')}},
        {"server error", 500, {kDateLine}},
        {"not found", 404, {kDateLine}},
    };
    for (const bool synced : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (synced ? ", after a time" : ", without time"));
            monotonicNs = 5'000'000'000;
            clock().Clear();
            if (synced) {
                ASSERT_TRUE(clock().readHeaderLines({"Date: Sun, 01 Jan 2023 12:00:00 GMT"}));
            }
            const int before = clock().Get();
            const int dayBefore = clock().GetDay();
            EXPECT_EQ(updateFromAnswer(c.status, c.headers), false);
            EXPECT_EQ(clock().Get(), before);
            EXPECT_EQ(clock().GetDay(), dayBefore);
        }
    }
}

TEST_F(TimeStampTest, RefusedConnectionAndNoAddressLeaveNoTime) {
    const std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/";
    EXPECT_EQ(updateFrom(refused), false);
    EXPECT_EQ(clock().Get(), 0);
    EXPECT_EQ(updateFrom(""), false);
    EXPECT_EQ(clock().Get(), 0);
}

TEST_F(TimeStampTest, ServerAddressDefaultsToTheBuildSettingAndCanBeReplaced) {
    EXPECT_EQ(clock().getServerUrl().rfind("https://", 0), 0u) << clock().getServerUrl();
    clock().setServerUrl("http://127.0.0.1:8080/");
    EXPECT_EQ(clock().getServerUrl(), "http://127.0.0.1:8080/");
}

TEST_F(TimeStampTest, AnswerForADroppedClockIsIgnored) {
    LoopbackHttpServer server([](const std::string&) { return LoopbackHttpServer::answer(200, "OK", {kDateLine}, ""); },
                              {2, std::chrono::seconds(20)});
    clock().setServerUrl(server.url("/clock"));
    bool called = false;
    clock().Update([&called](bool) { called = true; });
    TimeStamp::destroyInstance();
    const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
    while (server.requestCount() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A second request, sent once the clock's was answered, comes back after it.
    bool probed = false;
    engine::HttpRequest probe;
    probe.url = server.url("/probe");
    probe.noProxy = "*";
    probe.callback = [&probed](const engine::HttpResponse&) { probed = true; };
    engine::HttpClient::getInstance().send(std::move(probe));
    while (!probed && std::chrono::steady_clock::now() < deadline) {
        engine::testing::advanceFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(probed);
    EXPECT_FALSE(called);
    EXPECT_EQ(TimeStamp::getInstance().Get(), 0);
}

} // namespace
