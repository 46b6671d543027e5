#include "engine/base/Xxtea.h"

namespace engine::xxtea {

namespace {

constexpr uint32_t kDelta = 0x9E3779B9u;

inline uint32_t mx(uint32_t sum, uint32_t y, uint32_t z, size_t p, uint32_t e, const Key& k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

} // namespace

void encrypt(uint32_t* v, size_t n, const Key& key) {
    if (n < 2) {
        return;
    }
    uint32_t rounds = static_cast<uint32_t>(6 + 52 / n);
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    while (rounds-- > 0) {
        sum += kDelta;
        const uint32_t e = (sum >> 2) & 3;
        size_t p = 0;
        for (; p < n - 1; ++p) {
            const uint32_t y = v[p + 1];
            z = v[p] += mx(sum, y, z, p, e, key);
        }
        const uint32_t y = v[0];
        z = v[n - 1] += mx(sum, y, z, p, e, key);
    }
}

void decrypt(uint32_t* v, size_t n, const Key& key) {
    if (n < 2) {
        return;
    }
    const uint32_t rounds = static_cast<uint32_t>(6 + 52 / n);
    uint32_t sum = rounds * kDelta;
    uint32_t y = v[0];
    while (sum != 0) {
        const uint32_t e = (sum >> 2) & 3;
        size_t p = n - 1;
        for (; p > 0; --p) {
            const uint32_t z = v[p - 1];
            y = v[p] -= mx(sum, y, z, p, e, key);
        }
        const uint32_t z = v[n - 1];
        y = v[0] -= mx(sum, y, z, p, e, key);
        sum -= kDelta;
    }
}

Key keyFromBytes(const void* bytes, size_t length) {
    const auto* b = static_cast<const uint8_t*>(bytes);
    Key key{};
    for (size_t i = 0; i < 16 && i < length; ++i) {
        key[i / 4] |= uint32_t{b[i]} << (8 * (i % 4));
    }
    return key;
}

} // namespace engine::xxtea
