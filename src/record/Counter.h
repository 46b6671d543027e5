#pragma once

#include <cstdint>
#include <limits>

namespace Koboru {

// Record counters are signed 32-bit; sums saturate instead of wrapping (which would be undefined).
inline int clampToInt(int64_t value) {
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

} // namespace Koboru
