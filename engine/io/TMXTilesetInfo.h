#pragma once

#include "engine/base/Size.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "engine/io/TMXProperties.h"

#include <cstdint>
#include <string>

namespace engine {

// One tileset of a map, embedded or read from an external tileset file. Paths are resolved against the file that
// names them (the map, or the tileset file for its image), so they can be handed to FileUtils as they are. The
// tiles' own properties live in the map, keyed by gid (TMXMapInfo::getTileProperties).
struct TMXTilesetInfo {
    uint32_t firstGid = 1;
    std::string name;
    std::string source;   // the external tileset file; empty for an embedded tileset
    bool readable = true; // false when the external file cannot be read or holds no tileset (kept without tiles)
    int tileWidth = 0;    // pixels
    int tileHeight = 0;   // pixels
    int spacing = 0;      // pixels
    int margin = 0;       // pixels
    int tileCount = 0;
    int columns = 0;
    std::string imageSource; // empty for image-collection tilesets
    Size imageSize;          // pixels
    Vec2 tileOffset;         // pixels, as in the file
    ValueMap properties;

    const Value& getProperty(const std::string& name) const { return tmx::findProperty(properties, name); }
};

} // namespace engine
