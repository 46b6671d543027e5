#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Whether a file the game loads is of the format it is read as. Textures decode as the texture cache decodes
// them (a PNG, or our texture archive under the process-wide archive key); a sound carries a whole WAV, MP3 or
// Ogg stream header (WAV chunks and MPEG frames that fit the file); a font opens as the labels open it. Each
// answer is the reason the file fails, empty when it passes.
class PackFileCheck {
public:
    static std::string texture(const std::vector<uint8_t>& bytes);
    static std::string sound(const std::vector<uint8_t>& bytes);
    static std::string font(const std::string& fullPath);

    // The parts of sound(), by format.
    static std::string wave(const std::vector<uint8_t>& bytes);
    static std::string mpeg(const std::vector<uint8_t>& bytes);
};
