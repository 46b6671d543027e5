#include "data/Util.h"

#include "engine/base/Base64.h"
#include "engine/base/Xxtea.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

// The stored form of a record section: the text's bytes packed into little-endian words, followed by one word
// holding the byte length, enciphered with XXTEA as one block and written in Base64.

namespace {

constexpr bool kLittleEndian = std::endian::native == std::endian::little;

std::vector<uint32_t> packWords(const uint8_t* bytes, size_t length, size_t wordCount) {
    std::vector<uint32_t> words(wordCount, 0);
    if constexpr (kLittleEndian) {
        std::memcpy(words.data(), bytes, length);
    } else {
        for (size_t i = 0; i < length; ++i) {
            words[i / 4] |= uint32_t{bytes[i]} << (8 * (i % 4));
        }
    }
    return words;
}

void unpackWords(const std::vector<uint32_t>& words, size_t length, uint8_t* bytes) {
    if constexpr (kLittleEndian) {
        std::memcpy(bytes, words.data(), length);
    } else {
        for (size_t i = 0; i < length; ++i) {
            bytes[i] = static_cast<uint8_t>(words[i / 4] >> (8 * (i % 4)));
        }
    }
}

engine::xxtea::Key keyOf(const std::string& key) {
    return engine::xxtea::keyFromBytes(key.data(), key.size());
}

} // namespace

std::string Util::EncryptString(const std::string& plain, const std::string& key) {
    const size_t length = plain.size();
    const size_t wordCount = (length + 3) / 4 + 1;
    std::vector<uint32_t> words = packWords(reinterpret_cast<const uint8_t*>(plain.data()), length, wordCount);
    words[wordCount - 1] = static_cast<uint32_t>(length);
    if (length > 0) {
        engine::xxtea::encrypt(words.data(), wordCount, keyOf(key));
    }
    if constexpr (kLittleEndian) {
        return engine::base64::encode(reinterpret_cast<const uint8_t*>(words.data()), wordCount * 4);
    }
    std::vector<uint8_t> bytes(wordCount * 4);
    unpackWords(words, bytes.size(), bytes.data());
    return engine::base64::encode(bytes.data(), bytes.size());
}

std::string Util::DecryptString(const std::string& stored, const std::string& key) {
    // Only the text up to a zero byte is Base64.
    const std::vector<uint8_t> bytes = engine::base64::decode(std::string_view(stored.c_str()));
    const size_t wordCount = (bytes.size() + 3) / 4;
    if (wordCount == 0) {
        return {};
    }
    std::vector<uint32_t> words = packWords(bytes.data(), bytes.size(), wordCount);
    if (wordCount > 1) {
        engine::xxtea::decrypt(words.data(), wordCount, keyOf(key));
    }
    // The length word must leave 0..3 bytes of padding in the words before it; the bounds wrap as unsigned
    // 32-bit numbers, so a single word never passes.
    const uint32_t length = words[wordCount - 1];
    const auto lowest = static_cast<uint32_t>(4 * wordCount - 7);
    const auto highest = static_cast<uint32_t>(4 * wordCount - 4);
    if (length < lowest || length > highest) {
        return {};
    }
    std::string plain(length, '\0');
    unpackWords(words, length, reinterpret_cast<uint8_t*>(plain.data()));
    const size_t zero = plain.find('\0');
    if (zero != std::string::npos) {
        plain.resize(zero);
    }
    return plain;
}
