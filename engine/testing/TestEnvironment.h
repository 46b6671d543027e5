#pragma once

#include <string>

namespace engine::testing {

// Once per test process: a private writable directory, dummy audio and video drivers, quiet logs.
void prepareTestProcess();

// Loads the system's GL driver libraries so they are never unloaded, keeping leak reports from them readable
// (and suppressible) at exit. Harmless where they are absent.
void pinGraphicsDrivers();

// Drops every engine singleton so the next test starts from a fresh process state.
void resetEngine();

// A fresh empty directory (with a trailing "/") under the test process's scratch area.
std::string makeTempDirectory(const std::string& prefix);

// The engine's writable directory is pointed at a fresh temporary directory for the object's lifetime.
class ScopedWritableDirectory {
public:
    ScopedWritableDirectory();
    ~ScopedWritableDirectory();
    const std::string& path() const { return _path; }

private:
    std::string _path;
    std::string _previous;
};

} // namespace engine::testing
