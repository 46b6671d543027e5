#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// printf-style logging to standard error; a sink may be installed to capture lines (tests, the screen log).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logAt(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

using LogSink = std::function<void(LogLevel, const std::string&)>;
// Replaces the sink; an empty function restores standard error. Lines below the threshold are dropped.
void setLogSink(LogSink sink);
void setLogThreshold(LogLevel level);

} // namespace engine
