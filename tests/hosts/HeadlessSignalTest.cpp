#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Starts the program on a run far longer than the test, stops it with a signal once it is drawing frames, and
// checks that it ends as a run does at its end. The waits are bounds against a hang, not measures of speed.
namespace {

constexpr auto kStartBound = std::chrono::seconds(120);
constexpr auto kStopBound = std::chrono::seconds(60);
constexpr auto kPoll = std::chrono::milliseconds(20);

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The child gets default dispositions (a background shell would have it ignore SIGINT), its output in files.
pid_t start(const std::vector<std::string>& args, const std::string& out, const std::string& err, bool offscreen) {
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (offscreen) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

// True once the child has ended within the bound, with its wait status.
bool ended(pid_t pid, std::chrono::seconds bound, int& status) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return true;
        }
        std::this_thread::sleep_for(kPoll);
    }
    return false;
}

void killAndReap(pid_t pid) {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

class HeadlessSignalTest : public ::testing::Test {
protected:
    void TearDown() override { engine::testing::resetEngine(); }
};

TEST_F(HeadlessSignalTest, SigintAndSigtermStopALongRunCleanly) {
    const struct {
        const char* name;
        bool headless;
        int signal;
        int exitCode;
    } cases[] = {
        {"headless, SIGTERM", true, SIGTERM, 143},
        {"headless, SIGINT", true, SIGINT, 130},
        {"window host on the offscreen driver, SIGTERM", false, SIGTERM, 143},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = engine::testing::makeTempDirectory("signal");
        const std::string shot = dir + "first.png";
        const std::string out = dir + "out.txt";
        const std::string err = dir + "err.txt";
        // The game asks its clock server at start: a closed port of this machine, never a server elsewhere.
        std::vector<std::string> args{KOBORU_PROGRAM, "--data", dir + "data/", "--clock-url", "http://127.0.0.1:9/"};
        if (c.headless) {
            // A shot, then an hour of frames: stopped in the wait, the shot must stay.
            std::ofstream(dir + "long.script") << "wait 2\nshot " << shot << "\nwait 216000\n";
            args.insert(args.end(), {"--headless", "--script", dir + "long.script"});
        } else {
            args.insert(args.end(), {"--frames", "100000000"});
        }
        const pid_t pid = start(args, out, err, !c.headless);
        ASSERT_GT(pid, 0);

        // Drawing frames: the shot is written (headless), or the window host has said which driver it got.
        const auto ready = [&] {
            return c.headless ? std::ifstream(shot).good() : slurp(out).find("video driver") != std::string::npos;
        };
        int status = 0;
        bool exited = false;
        const auto deadline = std::chrono::steady_clock::now() + kStartBound;
        while (!ready() && std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                break;
            }
            std::this_thread::sleep_for(kPoll);
        }
        if (exited) {
            // CI installs Mesa's offscreen EGL, so there a missing context is a failure, not a skip.
            if (std::getenv("CI")) {
                FAIL() << "ended before drawing: " << slurp(err);
            }
            GTEST_SKIP() << "no offscreen GL context could be made here: " << slurp(err);
        }
        if (!ready()) {
            killAndReap(pid);
            FAIL() << "never started drawing: " << slurp(err);
        }

        ASSERT_EQ(kill(pid, c.signal), 0);
        if (!ended(pid, kStopBound, status)) {
            killAndReap(pid);
            FAIL() << "did not stop on the signal";
        }
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
        const std::string output = slurp(out);
        const std::string errors = slurp(err);
        EXPECT_NE(output.find("koboru: ran "), std::string::npos) << output;
        EXPECT_NE(errors.find(std::string("stopped by ") + (c.signal == SIGINT ? "SIGINT" : "SIGTERM")),
                  std::string::npos)
            << errors;
        if (c.headless) {
            // Buffered output is flushed, and the shot taken before the signal is whole.
            EXPECT_NE(output.find("koboru: wrote " + shot), std::string::npos) << output;
            engine::RefPtr<engine::Image> image(engine::Image::create());
            ASSERT_TRUE(image->initWithImageFile(shot));
            EXPECT_EQ(image->getWidth(), 1280);
        }
        engine::testing::resetEngine();
    }
}

} // namespace
