/*
 * Checks whether a texture, sound or font can be used by decoding it or walking its structure.
 * Each check returns an empty string when it finds no problem, or a phrase that reads on after the
 * file's name. Sounds are told apart by their first bytes and not by extension: RIFF goes to the
 * chunk walk, an ID3 tag or MPEG header to the frame walk, and Ogg is accepted on its tag.
 * Textures are unpacked first if they are archives, then decoded as images.
 */
#include "lint/PackFileCheck.h"

#include "engine/render/Image.h"
#include "engine/render/TextureArchive.h"
#include "engine/text/FontAtlas.h"

#include <cstring>

namespace {

constexpr size_t kId3HeaderSize = 10;
constexpr size_t kId3v1TagSize = 128;
constexpr size_t kMpegHeaderSize = 4;
constexpr size_t kChunkHeaderSize = 8;
constexpr size_t kWaveFormatSize = 16;

// The length test comes first, so a tag that would run past the end gives false and nothing is
// read there.
bool startsWith(const std::vector<uint8_t>& bytes, size_t at, const char* tag) {
    const size_t n = std::strlen(tag);
    return at + n <= bytes.size() && std::memcmp(bytes.data() + at, tag, n) == 0;
}

// Reads a little-endian number: bytes 44 AC (hex) give 0xAC44, 44100. There is no bounds check, so
// the caller must know that `width` bytes, at most 4, exist at `at`.
uint32_t le(const std::vector<uint8_t>& bytes, size_t at, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) {
        value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    }
    return value;
}

// The length of the MPEG audio frame whose header starts at `at`, or 0 when no valid header is there.
size_t mpegFrameLength(const std::vector<uint8_t>& bytes, size_t at) {
    if (at + kMpegHeaderSize > bytes.size() || bytes[at] != 0xFF || (bytes[at + 1] & 0xE0) != 0xE0) {
        return 0;
    }
    const int version = (bytes[at + 1] >> 3) & 3; // 0: 2.5, 2: 2, 3: 1
    // The layer bits count backwards: 3 is layer I, 1 is layer III, and the reserved 0 becomes 4,
    // which is refused below.
    const int layer = 4 - ((bytes[at + 1] >> 1) & 3);
    const int bitrateIndex = bytes[at + 2] >> 4;
    const int rateIndex = (bytes[at + 2] >> 2) & 3;
    const int padding = (bytes[at + 2] >> 1) & 1;
    // Refuses reserved values and the free bitrate, index 0, which gives no length to compute.
    // This also keeps the table indexes below in range and the divisor above zero.
    if (version == 1 || layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        return 0;
    }
    static constexpr int kBitrates[2][3][15] = {{{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
                                                 {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
                                                 {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
                                                {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
                                                 {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
                                                 {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static constexpr int kRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const int bitrate = kBitrates[mpeg1 ? 0 : 1][layer - 1][bitrateIndex] * 1000;
    // MPEG 2 halves the MPEG 1 rate and 2.5 quarters it: 44100 becomes 22050 or 11025.
    const int rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    if (layer == 1) {
        return static_cast<size_t>((12 * bitrate / rate + padding) * 4);
    }
    // Layer III below MPEG 1 has half the samples per frame, hence 72. MPEG 1 layer III at 128
    // kbit/s and 44100 Hz gives 144 * 128000 / 44100 = 417 bytes, or 418 with padding.
    const int slots = layer == 3 && !mpeg1 ? 72 : 144;
    return static_cast<size_t>(slots * bitrate / rate + padding);
}

} // namespace

std::string PackFileCheck::texture(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) {
        return "is empty";
    }
    std::vector<uint8_t> png;
    const std::vector<uint8_t>* picture = &bytes;
    if (engine::TextureArchive::isArchive(bytes.data(), bytes.size())) {
        std::string error;
        png = engine::TextureArchive::unpack(bytes.data(), bytes.size(), error);
        if (png.empty()) {
            return "is a texture archive that does not open: " + error;
        }
        picture = &png;
    }
    engine::Image image;
    if (!image.initWithImageData(picture->data(), picture->size())) {
        // The pointer still tells which bytes were decoded, so the message can name the archive or
        // the plain file.
        return picture == &png ? "is a texture archive whose PNG does not decode"
                               : "is neither a PNG that decodes nor a texture archive";
    }
    return {};
}

std::string PackFileCheck::sound(const std::vector<uint8_t>& bytes) {
    if (startsWith(bytes, 0, "RIFF")) {
        return wave(bytes);
    }
    if (startsWith(bytes, 0, "OggS")) {
        return {};
    }
    if (startsWith(bytes, 0, "ID3") || mpegFrameLength(bytes, 0) != 0) {
        return mpeg(bytes);
    }
    return "is not a WAV, MP3 or Ogg sound";
}

std::string PackFileCheck::wave(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 12 || !startsWith(bytes, 0, "RIFF") || !startsWith(bytes, 8, "WAVE")) {
        return "is not a RIFF WAVE file";
    }
    bool format = false;
    for (size_t at = 12; at + kChunkHeaderSize <= bytes.size();) {
        const size_t size = le(bytes, at + 4, 4);
        const size_t body = at + kChunkHeaderSize;
        // Subtracting avoids an overflow that adding a huge size could cause; the loop condition
        // guarantees that body is not past the end.
        if (size > bytes.size() - body) {
            return "is truncated: chunk \"" + std::string(reinterpret_cast<const char*>(bytes.data() + at), 4) +
                   "\" runs past the end";
        }
        if (startsWith(bytes, at, "fmt ")) {
            // Sixteen bytes cover the fields read below, the last of which ends at offset 14.
            if (size < kWaveFormatSize) {
                return "has a format chunk too short to describe the samples";
            }
            const uint32_t channels = le(bytes, body + 2, 2);
            const uint32_t rate = le(bytes, body + 4, 4);
            const uint32_t blockAlign = le(bytes, body + 12, 2);
            if (channels == 0 || rate == 0 || blockAlign == 0) {
                return "has a format chunk with no channels, sample rate or block size";
            }
            format = true;
        } else if (startsWith(bytes, at, "data")) {
            if (!format) {
                return "has its samples before any format chunk";
            }
            // The walk ends at the first data chunk, so chunks after it are not examined.
            return size == 0 ? "holds no samples" : "";
        }
        // Chunks are padded to an even length: a body at 20 with size 5 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    return format ? "is truncated: no sample data" : "is truncated: no format chunk";
}

std::string PackFileCheck::mpeg(const std::vector<uint8_t>& bytes) {
    size_t at = 0;
    if (startsWith(bytes, 0, "ID3")) {
        if (bytes.size() < kId3HeaderSize) {
            return "is truncated inside its ID3 tag";
        }
        // Syncsafe: seven bits a byte.
        const size_t tag = (size_t{bytes[6]} & 0x7F) << 21 | (size_t{bytes[7]} & 0x7F) << 14 |
                           (size_t{bytes[8]} & 0x7F) << 7 | (size_t{bytes[9]} & 0x7F);
        // The tag size leaves out the ten-byte header and, when flag 0x10 is set, an equal footer.
        // Size bytes 0, 0, 2, 1 mean 257, so audio starts at 267, or at 277 with a footer.
        at = kId3HeaderSize + tag + ((bytes[5] & 0x10) != 0 ? kId3HeaderSize : 0);
    }
    size_t frames = 0;
    while (at < bytes.size()) {
        // An ID3v1 tag is the last 128 bytes of a file. It has no MPEG header, so it must be
        // recognised before the frame test.
        if (bytes.size() - at == kId3v1TagSize && startsWith(bytes, at, "TAG")) {
            break;
        }
        // Frames must follow one another without a gap; the walk does not search ahead for the
        // next header.
        const size_t length = mpegFrameLength(bytes, at);
        if (length == 0) {
            return "has no MPEG audio frame at byte " + std::to_string(at);
        }
        if (length > bytes.size() - at) {
            return "is truncated inside MPEG audio frame " + std::to_string(frames + 1);
        }
        at += length;
        ++frames;
    }
    // Reached with no frames when tags fill the file or the ID3 size points past its end.
    return frames == 0 ? "holds no MPEG audio frame" : "";
}

std::string PackFileCheck::font(const std::string& fullPath) {
    return engine::FontAtlas::canOpen(fullPath) ? std::string() : "does not open as a font";
}
