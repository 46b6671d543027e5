#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// A TMX property as it is written: name, Tiled type ("string", "int", "float", "bool") and value text.
struct MapProperty {
    std::string name;
    std::string type = "string";
    std::string value;
};

// One level map before it is written as TMX. Cells hold physical kinds (0 = empty) with kFlipX for a mirrored
// tile; the writer turns kinds into the tileset's gids. Object rectangles are in tiles from the map's
// bottom-left corner, as the map descriptions give them.
struct LevelMap {
    static constexpr uint32_t kFlipX = 0x80000000u;

    struct Layer {
        std::string name;
        std::vector<MapProperty> properties;
        std::vector<uint32_t> cells; // row-major from the top row, width * height
    };
    struct Object {
        std::string name;
        float col = 0;
        float row = 0;
        float width = 0;
        float height = 0;
        std::vector<MapProperty> properties;
        std::string where;
    };

    std::string key;
    int tileWidth = 32;
    int tileHeight = 32;
    int width = 0;  // tiles
    int height = 0; // tiles
    std::vector<MapProperty> properties;
    std::vector<Layer> layers;
    std::vector<Object> objects;
};

} // namespace content
