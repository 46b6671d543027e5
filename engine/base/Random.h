#pragma once

#include <cstdint>

namespace engine {

// 48-bit linear congruential generator with the lrand48 constants (a = 0x5DEECE66D, c = 0xB), so a seed gives
// the same sequence as the C library's srand48/lrand48 on every platform.
class Random {
public:
    Random() { seed(0); }
    explicit Random(int64_t seedValue) { seed(seedValue); }

    // srand48: the high 32 bits of the state are the seed's low 32 bits, the low 16 bits are 0x330E.
    void seed(int64_t seedValue) { _state = ((static_cast<uint64_t>(seedValue) & 0xFFFFFFFFu) << 16) | 0x330Eu; }
    // lrand48: a non-negative 31-bit number.
    int32_t next() {
        _state = (_state * 0x5DEECE66DULL + 0xBULL) & kMask;
        return static_cast<int32_t>(_state >> 17);
    }
    uint64_t state() const { return _state; }

    // The process-wide generator every random choice of the game draws from.
    static Random& shared();

private:
    static constexpr uint64_t kMask = (1ULL << 48) - 1;
    uint64_t _state = 0;
};

inline Random& Random::shared() {
    static Random generator;
    return generator;
}

} // namespace engine
