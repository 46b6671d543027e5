#pragma once

#include <string_view>

namespace engine {

// A warning about skeleton content, prefixed with the file it came from.
void skeletonWarning(std::string_view source, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace engine
