/*
 * Formats printf-style messages into one line and hands it to the installed sink or to standard
 * error. log() and logAt() both end in emit(), which shares the sink and threshold with the
 * setters under one mutex.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {

std::mutex gLogMutex;
LogSink gSink;
LogLevel gThreshold = LogLevel::Debug;

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void emit(LogLevel level, const char* format, va_list args) {
    // Measuring uses up a va_list, so it works on a copy and args stays fresh for the second pass.
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(needed > 0 ? static_cast<size_t>(needed) : 0, '\0');
    if (needed > 0) {
        std::vsnprintf(line.data(), line.size() + 1, format, args);
    }
    std::lock_guard<std::mutex> lock(gLogMutex);
    if (level < gThreshold) {
        return;
    }
    if (gSink) {
        // The sink runs with the mutex held, so it must not log or call the setters itself: the
        // mutex is not recursive.
        gSink(level, line);
    } else {
        std::fprintf(stderr, "[%s] %s\n", levelName(level), line.c_str());
    }
}

} // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(LogLevel::Info, format, args);
    va_end(args);
}

void logAt(LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(level, format, args);
    va_end(args);
}

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(gLogMutex);
    gSink = std::move(sink);
}

void setLogThreshold(LogLevel level) {
    std::lock_guard<std::mutex> lock(gLogMutex);
    gThreshold = level;
}

} // namespace engine
