/*
 * Runs the clock server tool as a real child process and synchronises the game clock with it over
 * local HTTP. A test starts the server, waits for the port number to appear in a file, lets the
 * clock update while frames advance, and then checks the clock and the exit code. The port must be
 * read before any sync, since the server's address is not known earlier. Waits are bounded, so a
 * stuck server fails a test instead of blocking the run.
 */
#include "RecordTestSupport.h"
#include "engine/testing/Frames.h"
#include "record/TimeStamp.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#ifdef KOBORU_CLOCKD_TOOL

extern char** environ;

using Koboru::TimeStamp;

namespace {

// Guards against a hang only.
constexpr auto kHangGuard = std::chrono::seconds(20);

// koboru-clockd run as a child process; killed if the test ends before it has exited.
class ClockServer {
public:
    explicit ClockServer(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), KOBORU_CLOCKD_TOOL);
        // These pointers refer to the strings in arguments, which must not be changed or resized
        // until the spawn call has returned.
        std::vector<char*> argv;
        for (auto& a : arguments) {
            argv.push_back(a.data());
        }
        // posix_spawn finds the end of the argument list by this null pointer.
        argv.push_back(nullptr);
        if (::posix_spawn(&_pid, KOBORU_CLOCKD_TOOL, nullptr, nullptr, argv.data(), environ) != 0) {
            // With -1 no later call waits for or kills a process; exitCode() then runs to its
            // deadline and returns nothing.
            _pid = -1;
        }
    }
    ~ClockServer() {
        // A zero wait still polls once. A child that has been reaped must not be signalled, as its
        // id may belong to another process by then.
        if (_pid > 0 && !exitCode(std::chrono::seconds(0))) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
    }

    // The exit code, once the program ended within `wait`.
    std::optional<int> exitCode(std::chrono::milliseconds wait) {
        // waitpid hands out a child's status a single time, so later calls answer from the stored
        // value.
        if (_exit) {
            return _exit;
        }
        const auto deadline = std::chrono::steady_clock::now() + wait;
        do {
            int status = 0;
            if (_pid > 0 && ::waitpid(_pid, &status, WNOHANG) == _pid) {
                // A child ended by a signal has no exit code and is reported as -1, which differs
                // from the expected 0 and 2.
                _exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return _exit;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (std::chrono::steady_clock::now() < deadline);
        return std::nullopt;
    }

private:
    pid_t _pid = -1;
    std::optional<int> _exit;
};

int readPort(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(path);
        int port = 0;
        // A file that is absent or still empty fails the extraction, so the loop tries again; 0 is
        // returned after the deadline.
        if (in >> port && port > 0) {
            return port;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
}

class ClockServerToolTest : public record_test::RecordTest {
protected:
    // Returns the callback's result, or nothing if it never came. An empty optional equals neither
    // true nor false, so a hang fails both kinds of check.
    std::optional<bool> syncWith(int port) {
        TimeStamp& clock = TimeStamp::getInstance();
        clock.setServerUrl("http://127.0.0.1:" + std::to_string(port) + "/");
        std::optional<bool> outcome;
        clock.Update([&outcome](bool synced) { outcome = synced; });
        const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
        while (!outcome && std::chrono::steady_clock::now() < deadline) {
            engine::testing::advanceFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return outcome;
    }
};

TEST_F(ClockServerToolTest, ServesTheFixedDateAndExitsAfterItsRequests) {
    const std::string portFile = writable.path() + "clockd.port";
    constexpr const char* kDate = "Fri, 25 Dec 2026 10:00:00 GMT";
    ClockServer server({"--port-file", portFile, "--date", kDate, "--max-requests", "2", "--max-seconds", "30"});
    const int port = readPort(portFile);
    ASSERT_GT(port, 0);

    for (int request = 0; request < 2; ++request) {
        ASSERT_EQ(syncWith(port), true);
        // The expected time goes through the clock's own date parser, so no time zone needs to be
        // written into the test.
        const auto expected = TimeStamp::readDateLine(std::string("Date: ") + kDate);
        ASSERT_TRUE(expected);
        EXPECT_EQ(TimeStamp::getInstance().Get(), expected->time);
        EXPECT_EQ(TimeStamp::getInstance().GetDay(), expected->day);
    }
    EXPECT_EQ(server.exitCode(kHangGuard), 0);
    TimeStamp::getInstance().Clear();
    EXPECT_EQ(syncWith(port), false) << "nothing listens once its requests are used up";
}

TEST_F(ClockServerToolTest, ServesTheCurrentTimeAndExitsWhenItsTimeIsUp) {
    const std::string portFile = writable.path() + "clockd-now.port";
    ClockServer server({"--port-file", portFile, "--max-seconds", "3"});
    const int port = readPort(portFile);
    ASSERT_GT(port, 0);
    ASSERT_EQ(syncWith(port), true);
    const int got = TimeStamp::getInstance().Get();
    // Local time may differ from UTC by up to 14 hours; 60 seconds more cover the delay, 50460 in
    // all.
    EXPECT_LE(std::abs(got - static_cast<int>(std::time(nullptr))), 14 * 3600 + 60) << "now, read as local time";
    EXPECT_EQ(server.exitCode(kHangGuard), 0);
}

TEST_F(ClockServerToolTest, RefusesUsageWithoutAPortFile) {
    ClockServer server({"--date", "Fri, 25 Dec 2026 10:00:00 GMT"});
    EXPECT_EQ(server.exitCode(kHangGuard), 2);
}

} // namespace

#endif
