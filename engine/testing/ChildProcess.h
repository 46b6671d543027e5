#pragma once

#include <functional>
#include <string>

namespace engine::testing {

// What a forked child runs under, so a test can fill the disk or take write access away for real, and do so
// also when the tests run as root (root ignores permission bits).
struct ChildLimits {
    long long fileSizeLimit = -1; // bytes any file may grow to (RLIMIT_FSIZE), standing for a full disk; -1 = none
    bool unprivileged = false;    // a root process drops to the "nobody" user first
};

// Exit status of a child that could not take on its limits (the test should skip).
constexpr int kChildCannotLimit = 77;

// Runs `body` in a forked child under `limits` and returns its exit status: body's result, kChildCannotLimit, or
// -1 when the child did not exit normally.
int runInChild(const std::function<int()>& body, const ChildLimits& limits = {});

// Lets `path` and its parent folders up to the system's temporary folder be entered by an unprivileged child.
void openPathForOthers(const std::string& path);

} // namespace engine::testing
