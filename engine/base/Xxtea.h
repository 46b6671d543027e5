#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine::xxtea {

using Key = std::array<uint32_t, 4>;

// Corrected block TEA over n 32-bit words in place; blocks shorter than two words are left unchanged.
void encrypt(uint32_t* words, size_t n, const Key& key);
void decrypt(uint32_t* words, size_t n, const Key& key);
// The same over n words stored as 4 n little-endian bytes at any alignment, so a text buffer can be enciphered
// where it lies.
void encryptBytes(uint8_t* bytes, size_t n, const Key& key);
void decryptBytes(uint8_t* bytes, size_t n, const Key& key);

// The first 16 bytes of a key text as four little-endian words, zero-padded when shorter.
Key keyFromBytes(const void* bytes, size_t length);

} // namespace engine::xxtea
