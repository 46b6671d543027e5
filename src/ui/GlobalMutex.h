#pragma once

#include <mutex>

// The process-wide lock the room editor holds while it moves or drops its selected piece. Recursive, so dropping
// the selection from inside a guarded drag step cannot deadlock.
inline std::recursive_mutex& GlobalMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}
