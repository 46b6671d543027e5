#pragma once

#include "Image.h"

#include <string>

namespace content {

// One piece of art to draw: a sprite frame of a sheet or a picture file. Sizes are design units;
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
    std::string label;   // drawn on the art in a debug pack: the name without folder and extension
    std::string caption; // text that belongs to the picture ("NO."), drawn in every pack
    std::string note;    // what the tables say the picture shows ("kind 105: sakura tree")
    int index = 0;       // place in a numbered sequence, so its frames differ visibly
    int count = 1;
    std::string where; // manifest file and line, for messages

    int pixelWidth() const { return static_cast<int>(width * kPixelsPerUnit + 0.5f); }
    int pixelHeight() const { return static_cast<int>(height * kPixelsPerUnit + 0.5f); }
};

} // namespace content
