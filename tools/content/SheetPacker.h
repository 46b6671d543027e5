#pragma once

#include "Image.h"

#include <map>
#include <string>
#include <vector>

namespace content {

// Places rectangles on one texture by shelves: tallest first (then by name, so the layout is reproducible), left
// to right, a new shelf when a row is full. Each rectangle keeps a transparent gap around it so linear filtering
// never bleeds a neighbour in. The texture is the power-of-two size of least area that holds everything.
class SheetPacker {
public:
    static constexpr int kPadding = 2;
    // How far each frame's border pixels are repeated into the gap: a quad whose edge falls between screen pixels
    // samples half a texel beyond its frame, and that texel must be the frame's own edge, not the transparent gap
    // (which shows as a faint line between tiles). Half the gap, so neighbours' repeats never meet.
    static constexpr int kBleed = kPadding / 2;
    static constexpr int kMaxSide = 4096;

    struct Item {
        std::string name;
        int width = 0;
        int height = 0;
        int x = 0; // result, top-left
        int y = 0;
    };

    // False when the items do not fit in kMaxSide x kMaxSide.
    static bool pack(std::vector<Item>& items, int& sheetWidth, int& sheetHeight);
    // The sheet's texture: each packed item's picture (pictures, by item name) at its place, its border repeated
    // kBleed pixels into the gap.
    static Image compose(const std::vector<Item>& items, const std::map<std::string, Image>& pictures, int sheetWidth,
                         int sheetHeight);

private:
    // The height the shelves need at this width, or -1 when an item is wider than the sheet.
    static int shelfHeight(std::vector<Item>& items, int width);
};

} // namespace content
