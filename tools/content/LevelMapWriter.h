#pragma once

#include "Image.h"
#include "LevelMap.h"
#include "Report.h"

#include <map>
#include <set>
#include <string>

namespace content {

// Writes level maps as TMX (CSV layers, one external tileset) and the shared tileset "kinds.tsx": one tile per
// physical kind, each carrying its "KBID", drawn as a labelled square on "kinds.png" so the maps open in Tiled.
// Before writing, a map is checked against the rules the level loader relies on: kinds that the physical table
// defines, a start point, behaviour rectangles with a "KBID" and a "BID", patrols with a positive "Period",
// set pieces with their "CBID".
class LevelMapWriter {
public:
    static constexpr const char* kTilesetFile = "kinds.tsx";
    static constexpr const char* kTilesetImage = "kinds.png";
    static constexpr int kTilesetColumns = 16;

    // Kinds of the tileset: every kind of the physical table plus any a map uses. knownKinds empty means the
    // table is missing and kinds are not checked.
    LevelMapWriter(std::set<int> tilesetKinds, std::set<int> knownKinds, int tileWidth, int tileHeight);

    bool check(const LevelMap& map, Report& report) const;
    std::string tmx(const LevelMap& map) const;
    std::string tileset() const;
    // The tileset picture; label draws each tile's kind number on it.
    template <typename Label> Image tilesetImage(Label label) const;

    int gidOf(int kind) const;
    const std::map<int, int>& tiles() const { return _tileOfKind; }

private:
    std::map<int, int> _tileOfKind; // kind -> local tile id
    std::set<int> _knownKinds;
    int _tileWidth;
    int _tileHeight;
};

template <typename Label> Image LevelMapWriter::tilesetImage(Label label) const {
    const int count = static_cast<int>(_tileOfKind.size());
    const int rows = (count + kTilesetColumns - 1) / kTilesetColumns;
    Image image(kTilesetColumns * _tileWidth, std::max(1, rows) * _tileHeight);
    for (const auto& [kind, tile] : _tileOfKind) {
        label(image, kind, (tile % kTilesetColumns) * _tileWidth, (tile / kTilesetColumns) * _tileHeight, _tileWidth,
              _tileHeight);
    }
    return image;
}

} // namespace content
