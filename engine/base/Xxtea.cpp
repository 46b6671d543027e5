/*
 * Enciphers and deciphers a block of 32-bit words in place with XXTEA under a key of four words.
 * One pair of templates holds the algorithm, and the accessor passed to them decides whether the
 * block is a native word array or little-endian bytes. Decrypting replays the encrypting rounds
 * backwards, so the two loops must change together.
 */
#include "engine/base/Xxtea.h"

#include <bit>
#include <cstring>

namespace engine::xxtea {

namespace {

constexpr uint32_t kDelta = 0x9E3779B9u;

// Mixes a word's neighbours, y after it and z before it, with the round sum and a key word. Both p
// & 3 and e lie in 0 to 3, so their xor stays inside the key.
inline uint32_t mx(uint32_t sum, uint32_t y, uint32_t z, size_t p, uint32_t e, const uint32_t* k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

struct WordArray {
    uint32_t* v;
    uint32_t get(size_t i) const { return v[i]; }
    void set(size_t i, uint32_t value) const { v[i] = value; }
};

struct LittleEndianBytes {
    uint8_t* b;
    uint32_t get(size_t i) const {
        uint32_t value;
        std::memcpy(&value, b + 4 * i, 4);
        if constexpr (std::endian::native != std::endian::little) {
            value = __builtin_bswap32(value);
        }
        return value;
    }
    void set(size_t i, uint32_t value) const {
        if constexpr (std::endian::native != std::endian::little) {
            value = __builtin_bswap32(value);
        }
        std::memcpy(b + 4 * i, &value, 4);
    }
};

// The key is copied so the compiler knows stores to the words leave it alone.
template <class Words> void encryptWords(Words v, size_t n, const Key& key) {
    // Also keeps n = 0 away from the division and from n - 1, which would wrap.
    if (n < 2) {
        return;
    }
    const Key k = key;
    // Short blocks get more rounds: n = 2 gives 6 + 26 = 32, n = 10 gives 11, and n above 52 gives
    // 6.
    uint32_t rounds = static_cast<uint32_t>(6 + 52 / n);
    uint32_t sum = 0;
    uint32_t z = v.get(n - 1);
    while (rounds-- > 0) {
        sum += kDelta;
        const uint32_t e = (sum >> 2) & 3;
        size_t p = 0;
        for (; p < n - 1; ++p) {
            const uint32_t y = v.get(p + 1);
            z = v.get(p) + mx(sum, y, z, p, e, k.data());
            v.set(p, z);
        }
        // p has stopped at n - 1, and the last word's next neighbour wraps round to word 0,
        // already changed in this round.
        const uint32_t y = v.get(0);
        z = v.get(n - 1) + mx(sum, y, z, p, e, k.data());
        v.set(n - 1, z);
    }
}

template <class Words> void decryptWords(Words v, size_t n, const Key& key) {
    if (n < 2) {
        return;
    }
    const Key k = key;
    const uint32_t rounds = static_cast<uint32_t>(6 + 52 / n);
    // The sum encryption ended on; unsigned wrapping brings it back to exactly 0 after that many
    // subtractions.
    uint32_t sum = rounds * kDelta;
    uint32_t y = v.get(0);
    while (sum != 0) {
        const uint32_t e = (sum >> 2) & 3;
        size_t p = n - 1;
        // Going from last to first undoes the newest change first, so mx sees the neighbours it
        // saw when enciphering.
        for (; p > 0; --p) {
            const uint32_t z = v.get(p - 1);
            y = v.get(p) - mx(sum, y, z, p, e, k.data());
            v.set(p, y);
        }
        const uint32_t z = v.get(n - 1);
        y = v.get(0) - mx(sum, y, z, p, e, k.data());
        v.set(0, y);
        sum -= kDelta;
    }
}

} // namespace

void encrypt(uint32_t* v, size_t n, const Key& key) {
    encryptWords(WordArray{v}, n, key);
}

void decrypt(uint32_t* v, size_t n, const Key& key) {
    decryptWords(WordArray{v}, n, key);
}

void encryptBytes(uint8_t* bytes, size_t n, const Key& key) {
    encryptWords(LittleEndianBytes{bytes}, n, key);
}

void decryptBytes(uint8_t* bytes, size_t n, const Key& key) {
    decryptWords(LittleEndianBytes{bytes}, n, key);
}

Key keyFromBytes(const void* bytes, size_t length) {
    const auto* b = static_cast<const uint8_t*>(bytes);
    Key key{};
    for (size_t i = 0; i < 16 && i < length; ++i) {
        // Byte 0 is the lowest: 01 02 03 04 becomes 0x04030201.
        key[i / 4] |= uint32_t{b[i]} << (8 * (i % 4));
    }
    return key;
}

} // namespace engine::xxtea
