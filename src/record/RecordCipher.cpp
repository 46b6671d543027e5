#include "data/Util.h"

#include "engine/base/Base64.h"
#include "engine/base/Xxtea.h"

#include <cstdint>
#include <cstring>
#include <vector>

// The stored form of a record section: the text's bytes packed into little-endian words, followed by one word
// holding the byte length, enciphered with XXTEA as one block and written in Base64.

namespace {

engine::xxtea::Key keyOf(const std::string& key) {
    return engine::xxtea::keyFromBytes(key.data(), key.size());
}

void storeLittleEndian(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

uint32_t loadLittleEndian(const uint8_t* at) {
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

} // namespace

std::string Util::EncryptString(const std::string& plain, const std::string& key) {
    // One buffer, the size of the stored text: the words are packed and enciphered at its tail, then encoded
    // forward into it in place (Base64 text never overtakes the bytes it has still to read).
    const size_t length = plain.size();
    const size_t wordCount = (length + 3) / 4 + 1;
    const size_t byteCount = wordCount * 4;
    std::string stored(engine::base64::encodedSize(byteCount), '\0');
    auto* words = reinterpret_cast<uint8_t*>(stored.data()) + (stored.size() - byteCount);
    std::memcpy(words, plain.data(), length);
    // The padding is already zero.
    storeLittleEndian(words + byteCount - 4, static_cast<uint32_t>(length));
    if (length > 0) {
        engine::xxtea::encryptBytes(words, wordCount, keyOf(key));
    }
    engine::base64::encodeTo(words, byteCount, stored.data());
    return stored;
}

std::string Util::DecryptString(const std::string& stored, const std::string& key) {
    // Only the text up to a zero byte is Base64.
    std::vector<uint8_t> bytes = engine::base64::decode(std::string_view(stored.c_str()));
    const size_t wordCount = (bytes.size() + 3) / 4;
    if (wordCount == 0) {
        return {};
    }
    // A tail of 1..3 bytes makes a last word of its own, zero-filled.
    bytes.resize(wordCount * 4, 0);
    if (wordCount > 1) {
        engine::xxtea::decryptBytes(bytes.data(), wordCount, keyOf(key));
    }
    // The length word must leave 0..3 bytes of padding in the words before it; the bounds wrap as unsigned
    // 32-bit numbers, so a single word never passes.
    const uint32_t length = loadLittleEndian(bytes.data() + bytes.size() - 4);
    const auto lowest = static_cast<uint32_t>(4 * wordCount - 7);
    const auto highest = static_cast<uint32_t>(4 * wordCount - 4);
    if (length < lowest || length > highest) {
        return {};
    }
    const auto* text = reinterpret_cast<const char*>(bytes.data());
    // Up to the first zero byte.
    const void* zero = std::memchr(text, 0, length);
    return std::string(text, zero ? static_cast<const char*>(zero) - text : length);
}
