/*
 * Formats the message into a fixed buffer, cutting it off after 511 characters, and logs it as a
 * warning prefixed with its source.
 */
#include "engine/skeleton/SkeletonWarning.h"

#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

void skeletonWarning(std::string_view source, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    logAt(LogLevel::Warning, "%.*s: %s", static_cast<int>(source.size()), source.data(), text);
}

} // namespace engine
