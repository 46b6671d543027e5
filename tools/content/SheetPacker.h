#pragma once

#include <string>
#include <vector>

namespace content {

// Places rectangles on one texture by shelves: tallest first (then by name, so the layout is reproducible), left
// to right, a new shelf when a row is full. Each rectangle keeps a transparent gap around it so linear filtering
// never bleeds a neighbour in. The texture is the power-of-two size of least area that holds everything.
class SheetPacker {
public:
    static constexpr int kPadding = 2;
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

private:
    // The height the shelves need at this width, or -1 when an item is wider than the sheet.
    static int shelfHeight(std::vector<Item>& items, int width);
};

} // namespace content
