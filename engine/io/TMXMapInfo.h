#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Value.h"
#include "engine/io/TMXLayerInfo.h"
#include "engine/io/TMXObjectGroupInfo.h"
#include "engine/io/TMXProperties.h"
#include "engine/io/TMXTilesetInfo.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

namespace tmx {
// Larger maps are refused rather than allocated: 16.7 million cells is 64 MiB per layer.
constexpr size_t kMaxMapCells = size_t{1} << 24;
} // namespace tmx

// What a Tiled map file holds for a game that builds its own objects from it rather than drawing it as a tile map:
// the map's size and properties, tile properties by gid, tile layers with their raw cell values, and object groups.
//
// Units: the map size is in tiles; tile sizes, layer and group offsets are the file's pixels (y down); objects are in
// points with a bottom-left origin and y up (TMXObjectInfo). Points are pixels divided by the content scale
// factor given at load, so a caller that multiplies by that factor gets map pixels back, y up from the map's bottom.
// These conversions are those of orthogonal maps; other orientations are reported but not converted differently.
//
// Layers and object groups are listed in file order (children of group layers flattened in place). A tile layer
// whose size differs from the map's, or whose data does not decode to exactly width * height cells, is left out
// with a log line; so is an infinite map's chunked layer. A file that cannot be read or parsed gives no map
// (nullptr) and a log line. External tilesets are read through FileUtils relative to the map's directory; one that
// cannot be read is logged and kept without tiles.
class TMXMapInfo : public Ref {
public:
    // The content scale factor of the Director.
    static TMXMapInfo* create(const std::string& tmxFile);
    static TMXMapInfo* create(const std::string& tmxFile, float contentScaleFactor);
    // The map from text; resourcePath is the directory that external tileset and image paths are relative to
    // ("" or a path ending in "/").
    static TMXMapInfo* createWithXML(std::string_view xml, const std::string& resourcePath,
                                     float contentScaleFactor = 1.0f);

    const std::string& getTMXFileName() const { return _tmxFileName; }
    const std::string& getResourcePath() const { return _resourcePath; }
    float getContentScaleFactor() const { return _contentScaleFactor; }

    const std::string& getOrientation() const { return _orientation; }
    int getMapWidth() const { return _mapWidth; }   // tiles
    int getMapHeight() const { return _mapHeight; } // tiles
    int getTileWidth() const { return _tileWidth; } // pixels
    int getTileHeight() const { return _tileHeight; }
    Size getMapSize() const { return {static_cast<float>(_mapWidth), static_cast<float>(_mapHeight)}; }
    Size getTileSize() const { return {static_cast<float>(_tileWidth), static_cast<float>(_tileHeight)}; }

    const ValueMap& getProperties() const { return _properties; }
    const Value& getProperty(const std::string& name) const { return tmx::findProperty(_properties, name); }

    // In file order; gids resolve to the tileset with the largest first gid not above them.
    const std::vector<TMXTilesetInfo>& getTilesets() const { return _tilesets; }
    const TMXTilesetInfo* getTilesetForGid(uint32_t gid) const;
    // Every tile that has properties, by gid (without flip bits).
    const std::unordered_map<uint32_t, ValueMap>& getTileProperties() const { return _tileProperties; }
    // The properties of a cell's tile; flip bits are ignored, and a tile without properties gives an empty map.
    const ValueMap& getTilePropertiesForGid(uint32_t gid) const;

    const std::vector<TMXLayerInfo>& getLayers() const { return _layers; }
    // The first layer of that name, or nullptr.
    const TMXLayerInfo* getLayer(const std::string& name) const;
    const std::vector<TMXObjectGroupInfo>& getObjectGroups() const { return _objectGroups; }
    const TMXObjectGroupInfo* getObjectGroup(const std::string& name) const;

private:
    friend class TMXParser;
    TMXMapInfo() = default;
    // Parses in place: the buffer's contents are destroyed.
    static TMXMapInfo* parse(void* buffer, size_t size, const std::string& label, const std::string& resourcePath,
                             float contentScaleFactor);

    std::string _tmxFileName;
    std::string _resourcePath;
    float _contentScaleFactor = 1.0f;
    std::string _orientation;
    int _mapWidth = 0;
    int _mapHeight = 0;
    int _tileWidth = 0;
    int _tileHeight = 0;
    ValueMap _properties;
    std::vector<TMXTilesetInfo> _tilesets;
    std::unordered_map<uint32_t, ValueMap> _tileProperties;
    std::vector<TMXLayerInfo> _layers;
    std::vector<TMXObjectGroupInfo> _objectGroups;
};

} // namespace engine
