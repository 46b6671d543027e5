/*
 * Turns a PNG into an enciphered archive and back. Packing deflates the image, puts the deflated
 * length and a CRC-32 in front, pads to whole words, enciphers that and writes a plain header
 * before it; unpacking goes backwards and checks each size before using it. The process-wide key
 * sits in one static shared without a lock, so it has to be set before other threads start to
 * unpack.
 */
#include "engine/render/TextureArchive.h"

#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

struct KeyState {
    xxtea::Key key{};
    bool set = false;
};

KeyState& keyState() {
    static KeyState state;
    return state;
}

void putU16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void putU32(uint8_t* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

uint16_t getU16(const uint8_t* in) {
    return static_cast<uint16_t>(in[0] | (in[1] << 8));
}

uint32_t getU32(const uint8_t* in) {
    // Each byte is widened before its shift: a uint8_t would promote to signed int, and << 24
    // could reach the sign bit. Bytes 78 56 34 12 give 0x12345678.
    return uint32_t{in[0]} | (uint32_t{in[1]} << 8) | (uint32_t{in[2]} << 16) | (uint32_t{in[3]} << 24);
}

// The payload is enciphered as little-endian words whatever the host's byte order.
std::vector<uint32_t> toWords(const uint8_t* bytes, size_t length) {
    std::vector<uint32_t> words(length / 4);
    for (size_t i = 0; i < words.size(); ++i) {
        words[i] = getU32(bytes + 4 * i);
    }
    return words;
}

} // namespace

void TextureArchive::setArchiveKey(uint32_t k0, uint32_t k1, uint32_t k2, uint32_t k3) {
    keyState().key = xxtea::Key{k0, k1, k2, k3};
    keyState().set = true;
}

bool TextureArchive::hasArchiveKey() {
    return keyState().set;
}

// Does not check that a key was set; ask hasArchiveKey() first, as unpack does.
const xxtea::Key& TextureArchive::getArchiveKey() {
    return keyState().key;
}

void TextureArchive::clearArchiveKey() {
    keyState() = KeyState{};
}

bool TextureArchive::parseKey(const std::string& text, xxtea::Key& key) {
    xxtea::Key words{};
    size_t start = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        const size_t comma = text.find(',', start);
        // A comma must follow each word but the last: "1,2,3" fails at i = 2 and "1,2,3,4,5" at i
        // = 3.
        if ((i + 1 < words.size()) != (comma != std::string::npos)) {
            return false;
        }
        const std::string word = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        char* end = nullptr;
        // strtoull sets errno on overflow but never clears it, so a stale value would reject a
        // good word.
        errno = 0;
        const unsigned long long value = std::strtoull(word.c_str(), &end, 0);
        if (word.empty() || *end != '\0' || errno != 0 || value > 0xFFFFFFFFull) {
            return false;
        }
        words[i] = static_cast<uint32_t>(value);
        start = comma + 1;
    }
    key = words;
    return true;
}

bool TextureArchive::isArchive(const uint8_t* data, size_t length) {
    return data && length >= sizeof(kMagic) && std::memcmp(data, kMagic, sizeof(kMagic)) == 0;
}

std::vector<uint8_t> TextureArchive::pack(const std::vector<uint8_t>& png, const xxtea::Key& key) {
    // The same limits as in unpack, so pack never writes an image size that unpack would refuse.
    if (png.empty() || png.size() > kMaxImageBytes) {
        return {};
    }
    uLongf deflatedSize = compressBound(static_cast<uLong>(png.size()));
    std::vector<uint8_t> deflated(deflatedSize);
    if (compress2(deflated.data(), &deflatedSize, png.data(), static_cast<uLong>(png.size()), Z_BEST_COMPRESSION) !=
        Z_OK) {
        return {};
    }
    deflated.resize(deflatedSize);

    // Rounds up to a multiple of 4 because the cipher works on whole words: 21 deflated bytes give
    // (8 + 21 + 3) / 4 * 4 = 32, of which the last 3 stay zero. The CRC leaves that padding out.
    const size_t payloadSize = (kPayloadPrefixSize + deflated.size() + 3) / 4 * 4;
    std::vector<uint8_t> payload(payloadSize, 0);
    putU32(payload.data(), static_cast<uint32_t>(deflated.size()));
    putU32(payload.data() + 4, static_cast<uint32_t>(crc32(0L, deflated.data(), static_cast<uInt>(deflated.size()))));
    std::memcpy(payload.data() + kPayloadPrefixSize, deflated.data(), deflated.size());

    std::vector<uint32_t> words = toWords(payload.data(), payload.size());
    xxtea::encrypt(words.data(), words.size(), key);

    std::vector<uint8_t> out(kHeaderSize + payloadSize);
    std::memcpy(out.data(), kMagic, sizeof(kMagic));
    putU16(out, 4, kVersion);
    putU16(out, 6, 0);
    putU32(out.data() + 8, static_cast<uint32_t>(png.size()));
    putU32(out.data() + 12, static_cast<uint32_t>(payloadSize));
    for (size_t i = 0; i < words.size(); ++i) {
        putU32(out.data() + kHeaderSize + 4 * i, words[i]);
    }
    return out;
}

std::vector<uint8_t> TextureArchive::unpack(const uint8_t* data, size_t length, std::string& error) {
    if (!hasArchiveKey()) {
        error = "no texture-archive key has been set";
        return {};
    }
    return unpack(data, length, getArchiveKey(), error);
}

std::vector<uint8_t> TextureArchive::unpack(const uint8_t* data, size_t length, const xxtea::Key& key,
                                            std::string& error) {
    error.clear();
    if (length < kHeaderSize || !isArchive(data, length)) {
        error = "not a texture archive";
        return {};
    }
    if (getU16(data + 4) != kVersion) {
        error = "unsupported texture-archive version " + std::to_string(getU16(data + 4));
        return {};
    }
    const uint32_t imageSize = getU32(data + 8);
    const uint32_t payloadSize = getU32(data + 12);
    // length is at least kHeaderSize here, so the subtraction cannot wrap. Asking for the exact
    // remainder refuses truncated files and trailing bytes alike.
    if (imageSize == 0 || imageSize > kMaxImageBytes || payloadSize % 4 != 0 || payloadSize < kPayloadPrefixSize + 4 ||
        payloadSize != length - kHeaderSize) {
        error = "damaged texture archive (header)";
        return {};
    }
    std::vector<uint32_t> words = toWords(data + kHeaderSize, payloadSize);
    xxtea::decrypt(words.data(), words.size(), key);
    std::vector<uint8_t> payload(payloadSize);
    for (size_t i = 0; i < words.size(); ++i) {
        putU32(payload.data() + 4 * i, words[i]);
    }
    const uint32_t deflatedSize = getU32(payload.data());
    const uint32_t checksum = getU32(payload.data() + 4);
    // A wrong key usually shows here first, as a nonsense length. It must fit before it is
    // subtracted, or the result would wrap, and may leave at most 3 bytes of padding: in a payload
    // of 32 only 21 to 24 pass.
    if (deflatedSize == 0 || deflatedSize > payloadSize - kPayloadPrefixSize ||
        payloadSize - kPayloadPrefixSize - deflatedSize >= 4) {
        error = "wrong texture-archive key or damaged archive";
        return {};
    }
    const uint8_t* deflated = payload.data() + kPayloadPrefixSize;
    if (static_cast<uint32_t>(crc32(0L, deflated, deflatedSize)) != checksum) {
        error = "wrong texture-archive key or damaged archive";
        return {};
    }
    std::vector<uint8_t> image(imageSize);
    uLongf inflatedSize = imageSize;
    // inflatedSize goes in as the room available and comes back as the bytes written. A stream
    // longer than the header says makes uncompress fail; a shorter one fails the comparison.
    if (uncompress(image.data(), &inflatedSize, deflated, deflatedSize) != Z_OK || inflatedSize != imageSize) {
        error = "damaged texture archive (compressed data)";
        return {};
    }
    return image;
}

} // namespace engine
