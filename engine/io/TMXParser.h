#pragma once

#include "engine/base/Value.h"
#include "engine/base/Vec2.h"

#include <cstddef>
#include <string>

namespace pugi {
class xml_node;
}

namespace engine {

class TMXMapInfo;
struct TMXObjectInfo;
struct TMXTilesetInfo;

// Fills a TMXMapInfo from a map document. Kept apart from the map info so that the XML library stays an
// implementation detail of the engine. Every refusal is logged with the map's label (its file name).
class TMXParser {
public:
    TMXParser(TMXMapInfo& map, std::string label) : _map(map), _label(std::move(label)) {}

    // Parses in place (the buffer is destroyed). False when the document is not a usable map.
    bool parse(void* buffer, size_t size);

private:
    bool parseMap(const pugi::xml_node& node);
    void parseChildren(const pugi::xml_node& parent, Vec2 offset, int depth);
    void parseTileset(const pugi::xml_node& node);
    void readTilesetBody(const pugi::xml_node& node, TMXTilesetInfo& tileset, const std::string& directory);
    void parseLayer(const pugi::xml_node& node, Vec2 offset);
    void parseObjectGroup(const pugi::xml_node& node, Vec2 offset);
    TMXObjectInfo parseObject(const pugi::xml_node& node, Vec2 offset) const;

    TMXMapInfo& _map;
    std::string _label;
    double _mapPixelHeight = 0.0;
};

} // namespace engine
