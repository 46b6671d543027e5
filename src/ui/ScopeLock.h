#pragma once

#include <mutex>

// Holds a recursive mutex for the lifetime of a scope, so every early return of a screen-log operation still
// unlocks it. Recursive, because a log line may be written from inside another log operation on the same thread.
class ScopeLock {
public:
    explicit ScopeLock(std::recursive_mutex& mutex) : _mutex(mutex) { _mutex.lock(); }
    ~ScopeLock() { _mutex.unlock(); }
    ScopeLock(const ScopeLock&) = delete;
    ScopeLock& operator=(const ScopeLock&) = delete;

private:
    std::recursive_mutex& _mutex;
};
