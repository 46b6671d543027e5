#include "lint/PackFileCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Frames of one MPEG header, each filled to its length with zeros.
std::string frames(const std::string& header, size_t length, int count) {
    std::string frame = header;
    frame.resize(length, '\0');
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += frame;
    }
    return out;
}

TEST(PackFileCheckTest, MpegFramesAreWalkedToTheEndOfTheFile) {
    const std::string layer3 = "\xFF\xFB\x90\x64";       // MPEG-1 layer III, 128 kbit/s, 44.1 kHz: 417 bytes
    const std::string layer3Padded = "\xFF\xFB\x92\x64"; // the same with a padding byte: 418
    const std::string mpeg2 = "\xFF\xF3\x80\xC4";        // MPEG-2 layer III, 64 kbit/s, 22.05 kHz: 208
    const std::string freeFormat = "\xFF\xFB\x00\x64";   // no bitrate: the frame length is unknown
    const std::string id3 = std::string("ID3\x04\x00\x00\x00\x00\x00\x05", 10) + "title";
    const struct {
        const char* name;
        std::string file;
        bool passes;
    } cases[] = {
        {"layer III frames", frames(layer3, 417, 3), true},
        {"padded frame then plain ones", frames(layer3Padded, 418, 1) + frames(layer3, 417, 2), true},
        {"MPEG-2 frames behind an ID3 tag", id3 + frames(mpeg2, 208, 2), true},
        {"closing ID3v1 tag", frames(layer3, 417, 2) + "TAG" + std::string(125, ' '), true},
        {"last frame cut short", frames(layer3, 417, 3).substr(0, 1000), false},
        {"padding not counted", frames(layer3Padded, 417, 2), false},
        {"free-format bitrate", frames(freeFormat, 417, 2), false},
        {"ID3 tag and nothing after it", id3, false},
        {"tag longer than the file", std::string("ID3\x04\x00\x00\x00\x00\x7F\x7F", 10), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PackFileCheck::sound(bytes(c.file)).empty(), c.passes)
            << c.name << ": " << PackFileCheck::sound(bytes(c.file));
    }
}

} // namespace
