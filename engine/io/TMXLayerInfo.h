#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "engine/io/TMXProperties.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

namespace tmx {
// Flag bits in the top of a cell value or an object's gid. Bit 28 only means something on hexagonal maps.
constexpr uint32_t kFlippedHorizontally = 0x80000000u;
constexpr uint32_t kFlippedVertically = 0x40000000u;
constexpr uint32_t kFlippedDiagonally = 0x20000000u;
constexpr uint32_t kRotatedHexagonal120 = 0x10000000u;
constexpr uint32_t kFlagMask = 0xF0000000u;
// The tile id part of a cell value: the gid to look a tileset or tile properties up by.
constexpr uint32_t gidOf(uint32_t cell) {
    return cell & ~kFlagMask;
}
} // namespace tmx

// One tile layer as the file stores it: cells row by row from the top-left, each the 32-bit cell value with its
// flip bits left in place (0 is an empty cell). The reader only keeps layers whose cell count matches their size,
// so cells.size() == width * height always holds.
struct TMXLayerInfo {
    int id = 0;
    std::string name;
    int width = 0;  // tiles
    int height = 0; // tiles
    float opacity = 1.0f;
    bool visible = true;
    Vec2 offset; // pixels, as in the file (x right, y down)
    ValueMap properties;
    std::vector<uint32_t> cells;

    // Row 0 is the top row. Cells outside the layer read as empty.
    uint32_t getCell(int column, int row) const {
        if (column < 0 || row < 0 || column >= width || row >= height) {
            return 0;
        }
        return cells[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)];
    }
    const Value& getProperty(const std::string& name) const { return tmx::findProperty(properties, name); }
};

} // namespace engine
