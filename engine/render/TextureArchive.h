#pragma once

#include "engine/base/Xxtea.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Our ".pvr.ccz" texture archive: a plain header, then a zlib-compressed PNG with its length and CRC-32,
// enciphered as one XXTEA block under a 128-bit key (docs/texture-archive.md gives the byte layout). The
// process-wide archive key must be set before the first archive is read; an archive read with the wrong key,
// without a key or from damaged bytes yields no data and an error text, never garbage pixels.
class TextureArchive {
public:
    static constexpr uint8_t kMagic[4] = {'K', 'B', 'T', 'A'};
    static constexpr uint16_t kVersion = 1;
    static constexpr size_t kHeaderSize = 16;
    // Enciphered prefix of the payload: deflated length and CRC-32 of the deflated bytes.
    static constexpr size_t kPayloadPrefixSize = 8;
    // Refused beyond this, so a damaged header cannot ask for unbounded memory.
    static constexpr uint32_t kMaxImageBytes = 256u << 20;

    static void setArchiveKey(uint32_t k0, uint32_t k1, uint32_t k2, uint32_t k3);
    static bool hasArchiveKey();
    static const xxtea::Key& getArchiveKey();
    // Forgets the key (tests).
    static void clearArchiveKey();
    // Reads the key as the build and the tools write it: four 32-bit words K0,K1,K2,K3, each decimal or 0x
    // hexadecimal; false (key untouched) for anything else.
    static bool parseKey(const std::string& text, xxtea::Key& key);

    // True when the bytes start with the archive's magic.
    static bool isArchive(const uint8_t* data, size_t length);

    static std::vector<uint8_t> pack(const std::vector<uint8_t>& png, const xxtea::Key& key);
    // The PNG bytes, or empty with a reason in error.
    static std::vector<uint8_t> unpack(const uint8_t* data, size_t length, const xxtea::Key& key, std::string& error);
    // Under the process-wide key.
    static std::vector<uint8_t> unpack(const uint8_t* data, size_t length, std::string& error);
};

} // namespace engine
