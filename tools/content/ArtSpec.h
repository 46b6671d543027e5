#pragma once

#include "Image.h"

#include <string>

namespace content {

// One piece of placeholder art to draw: a sprite frame of a sheet or a picture file. Sizes are design units;
// the texture holds two pixels per unit (the game runs at content scale 2).
struct ArtSpec {
    static constexpr int kPixelsPerUnit = 2;

    std::string name;  // frame name ("bag.png") or file path ("images/home/logo.png")
    std::string sheet; // sheet path without extension; empty for a picture file
    float width = 40;
    float height = 40;
    std::string style = "box";
    Rgba colour;
    bool hasColour = false;
    std::string label; // drawn on the art; the name without folder and extension unless given
    int index = 0;     // place in a numbered sequence, so its frames differ visibly
    int count = 1;
    std::string where; // manifest file and line, for messages

    int pixelWidth() const { return static_cast<int>(width * kPixelsPerUnit + 0.5f); }
    int pixelHeight() const { return static_cast<int>(height * kPixelsPerUnit + 0.5f); }
};

} // namespace content
