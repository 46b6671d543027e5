/*
 * Forks a child that puts limits on itself, runs the body and leaves with its result, while the
 * parent blocks in waitpid and decodes the status. The limits are set after the fork, so the test
 * process keeps its own rights and file sizes.
 */
#include "engine/testing/ChildProcess.h"

#include <csignal>
#include <filesystem>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine::testing {

namespace {

constexpr uid_t kNobody = 65534;

bool applyLimits(const ChildLimits& limits) {
    if (limits.fileSizeLimit >= 0) {
        // A write past the limit then fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(limits.fileSizeLimit), static_cast<rlim_t>(limits.fileSizeLimit)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return false;
        }
    }
    if (limits.unprivileged && ::geteuid() == 0) {
        // Groups go first: once setuid has given up root, setgroups and setgid would be refused.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

int runInChild(const std::function<int()>& body, const ChildLimits& limits) {
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    // _exit skips the atexit handlers and static destructors inherited from the parent, which
    // would otherwise run twice.
    if (child == 0) {
        ::_exit(applyLimits(limits) ? body() : kChildCannotLimit);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

void openPathForOthers(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Only folders below the system's temporary folder: the test's own.
    const fs::path top = fs::temp_directory_path(ec);
    // With /tmp as the temporary folder, /tmp/a/b changes b, then a, and stops before /tmp.
    for (fs::path p = fs::absolute(path, ec); p.has_parent_path() && p != top && p != p.root_path();
         p = p.parent_path()) {
        const auto perms = fs::status(p, ec).permissions();
        if (ec) {
            break;
        }
        fs::permissions(p, perms | fs::perms::others_exec | fs::perms::group_exec, ec);
    }
}

} // namespace engine::testing
