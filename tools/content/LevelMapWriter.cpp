/*
 * Checks finished level maps and renders them, and the tileset they share, as XML text for Tiled.
 * The constructor numbers the kinds once, and gidOf, tmx and tileset all build on that numbering,
 * so the maps and their tileset have to come from the same writer. A caller runs check first and
 * then tmx for a map that passes; tileset depends on no single map. Results are returned as
 * strings and problems go to the Report, so writing files is left to the caller.
 */
#include "LevelMapWriter.h"

#include "Plist.h"

#include <cmath>

namespace content {

namespace {

constexpr const char* kEventGroup = "event";

// Returns the first match, or null when no property has the name; the pointer is into the given
// vector.
const MapProperty* findProperty(const std::vector<MapProperty>& properties, const std::string& name) {
    for (const MapProperty& p : properties) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

// Objects with these names need no "KBID" or "BID"; check takes any other name for a behaviour.
bool isAreaOrPoint(const std::string& name) {
    return name == "start_point" || name == "finish_point" || name == "wall_point" || name == "click_event" ||
           name == "check_point" || name == "custom_event";
}

void writeProperties(std::string& out, const std::vector<MapProperty>& properties, const std::string& indent) {
    if (properties.empty()) {
        return;
    }
    out += indent + "<properties>\n";
    for (const MapProperty& p : properties) {
        out += indent + " <property name=\"" + xmlEscape(p.name) + "\"";
        // Tiled reads a property without a type as a string, so the attribute is left out for
        // strings.
        if (p.type != "string") {
            out += " type=\"" + p.type + "\"";
        }
        out += " value=\"" + xmlEscape(p.value) + "\"/>\n";
    }
    out += indent + "</properties>\n";
}

// Rounds to hundredths of a pixel: 1.333 tiles of 32 pixels are 42.656 and become 42.66.
std::string pixels(float tiles, int tileSize) {
    return formatNumber(std::round(static_cast<double>(tiles) * tileSize * 100.0) / 100.0);
}

} // namespace

LevelMapWriter::LevelMapWriter(std::set<int> tilesetKinds, std::set<int> knownKinds, int tileWidth, int tileHeight)
    : _knownKinds(std::move(knownKinds)), _tileWidth(tileWidth), _tileHeight(tileHeight) {
    int tile = 0;
    // The set is sorted, so tiles are numbered without gaps in the order of kinds: {0, 3, 7} gives
    // kind 3 tile 0 and kind 7 tile 1. Kind 0 means an empty cell and gets no tile. Adding a kind
    // shifts the tiles of all higher kinds.
    for (int kind : tilesetKinds) {
        if (kind > 0) {
            _tileOfKind[kind] = tile++;
        }
    }
}

int LevelMapWriter::gidOf(int kind) const {
    const auto it = _tileOfKind.find(kind);
    // Gids start at 1, the firstgid that tmx writes, so tile 0 has gid 1, and 0 is left for empty
    // cells and kinds without a tile.
    return it == _tileOfKind.end() ? 0 : it->second + 1;
}

// Goes on after an error so that one call can report several; only errors added during this call
// decide the result.
bool LevelMapWriter::check(const LevelMap& map, Report& report) const {
    const int before = report.errors();
    const std::string name = "level " + map.key;
    if (map.tileWidth != _tileWidth || map.tileHeight != _tileHeight) {
        report.error(name, "tile size differs from the shared tileset's");
    }
    for (const LevelMap::Layer& layer : map.layers) {
        for (uint32_t cell : layer.cells) {
            // The mirror flag has to be masked off, or a mirrored tile would look like an unknown
            // kind.
            const int kind = static_cast<int>(cell & ~LevelMap::kFlipX);
            if (kind != 0 && !_knownKinds.empty() && !_knownKinds.count(kind)) {
                report.error(name, "layer \"" + layer.name + "\" uses kind " + std::to_string(kind) +
                                       ", which the physical table does not define");
                // One unknown kind per layer is enough; a tile used often would otherwise repeat
                // the error for each of its cells.
                break;
            }
        }
    }
    bool hasStart = false;
    for (const LevelMap::Object& object : map.objects) {
        if (object.name == "start_point") {
            hasStart = true;
        }
        // Has to stand before the skip below, because custom_event is among the skipped names.
        if (object.name == "custom_event" && !findProperty(object.properties, "CBID")) {
            report.error(object.where, "custom_event without \"CBID\"");
        }
        if (isAreaOrPoint(object.name)) {
            continue;
        }
        const MapProperty* kbid = findProperty(object.properties, "KBID");
        const MapProperty* bid = findProperty(object.properties, "BID");
        if (!kbid || !bid) {
            report.error(object.where, "behaviour \"" + object.name + "\" needs \"KBID\" and \"BID\"");
            continue;
        }
        const int kind = std::atoi(kbid->value.c_str());
        if (!_knownKinds.empty() && !_knownKinds.count(kind)) {
            report.error(object.where,
                         "behaviour for kind " + kbid->value + ", which the physical table does not define");
        }
        const int code = std::atoi(bid->value.c_str());
        if (code == 2 || code == 5) {
            const MapProperty* period = findProperty(object.properties, "Period");
            // The type is tested besides the value: 1.5 is a float and a quoted "3" a string, and
            // both are refused although atoi would read a positive number from them.
            if (!period || period->type != "int" || std::atoi(period->value.c_str()) <= 0) {
                report.error(object.where, "patrol (BID " + bid->value + ") needs a whole \"Period\" above 0");
            }
        }
    }
    if (!hasStart) {
        report.error(name, "no start_point");
    }
    return report.errors() == before;
}

std::string LevelMapWriter::tmx(const LevelMap& map) const {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Layers take the ids 1 to N and the object group N + 1, so the next free one is N + 2: with 2
    // layers the group is 3 and the next id 4.
    const int nextLayer = static_cast<int>(map.layers.size()) + 2;
    const int nextObject = static_cast<int>(map.objects.size()) + 1;
    out += "<map version=\"1.10\" tiledversion=\"1.10.2\" orientation=\"orthogonal\" renderorder=\"right-down\" "
           "width=\"" +
           std::to_string(map.width) + "\" height=\"" + std::to_string(map.height) + "\" tilewidth=\"" +
           std::to_string(map.tileWidth) + "\" tileheight=\"" + std::to_string(map.tileHeight) +
           "\" infinite=\"0\" nextlayerid=\"" + std::to_string(nextLayer) + "\" nextobjectid=\"" +
           std::to_string(nextObject) + "\">\n";
    writeProperties(out, map.properties, " ");
    out += std::string(" <tileset firstgid=\"1\" source=\"") + kTilesetFile + "\"/>\n";
    int layerId = 1;
    for (const LevelMap::Layer& layer : map.layers) {
        out += " <layer id=\"" + std::to_string(layerId++) + "\" name=\"" + xmlEscape(layer.name) + "\" width=\"" +
               std::to_string(map.width) + "\" height=\"" + std::to_string(map.height) + "\">\n";
        writeProperties(out, layer.properties, "  ");
        out += "  <data encoding=\"csv\">\n";
        for (int r = 0; r < map.height; ++r) {
            for (int c = 0; c < map.width; ++c) {
                // Cells are indexed by the size of the map, so each layer has to hold width *
                // height of them.
                const uint32_t cell = layer.cells[static_cast<size_t>(r * map.width + c)];
                const int kind = static_cast<int>(cell & ~LevelMap::kFlipX);
                uint32_t gid = kind == 0 ? 0u : static_cast<uint32_t>(gidOf(kind));
                // The flag goes back only onto a real tile: gid 1 mirrored becomes 2147483649,
                // while an empty cell stays 0.
                if (gid != 0 && (cell & LevelMap::kFlipX)) {
                    gid |= LevelMap::kFlipX;
                }
                out += std::to_string(gid);
                // A comma follows each number but the very last, also at the end of a row, as the
                // CSV form of TMX has it.
                if (r + 1 < map.height || c + 1 < map.width) {
                    out += ',';
                }
            }
            out += '\n';
        }
        out += "</data>\n </layer>\n";
    }
    out += " <objectgroup id=\"" + std::to_string(layerId) + "\" name=\"" + kEventGroup + "\">\n";
    int objectId = 1;
    // In a map 10 tiles high, an object at row 2 with height 3 has its top at 10 - 2 - 3 = 5,
    // which is y = 160 for 32 pixel tiles.
    for (const LevelMap::Object& object : map.objects) {
        // Tiled keeps rectangles by their top-left corner, y down from the map's top edge.
        const float top = static_cast<float>(map.height) - object.row - object.height;
        out += "  <object id=\"" + std::to_string(objectId++) + "\" name=\"" + xmlEscape(object.name) + "\" x=\"" +
               pixels(object.col, map.tileWidth) + "\" y=\"" + pixels(top, map.tileHeight) + "\"";
        // An object with neither width nor height is written without a size, as a bare position.
        if (object.width > 0 || object.height > 0) {
            out += " width=\"" + pixels(object.width, map.tileWidth) + "\" height=\"" +
                   pixels(object.height, map.tileHeight) + "\"";
        }
        if (object.properties.empty()) {
            out += "/>\n";
            continue;
        }
        out += ">\n";
        writeProperties(out, object.properties, "   ");
        out += "  </object>\n";
    }
    out += " </objectgroup>\n</map>\n";
    return out;
}

std::string LevelMapWriter::tileset() const {
    const int count = static_cast<int>(_tileOfKind.size());
    // Rounds up to whole rows: 16 tiles need 1 row, 17 need 2.
    const int rows = (count + kTilesetColumns - 1) / kTilesetColumns;
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<tileset version=\"1.10\" tiledversion=\"1.10.2\" name=\"kinds\" tilewidth=\"" +
           std::to_string(_tileWidth) + "\" tileheight=\"" + std::to_string(_tileHeight) + "\" tilecount=\"" +
           std::to_string(count) + "\" columns=\"" + std::to_string(kTilesetColumns) + "\">\n";
    // An empty tileset still gets one row, so the picture has a height. tilesetImage works out the
    // same size, and the two must stay equal.
    out += std::string(" <image source=\"") + kTilesetImage + "\" width=\"" +
           std::to_string(kTilesetColumns * _tileWidth) + "\" height=\"" +
           std::to_string(std::max(1, rows) * _tileHeight) + "\"/>\n";
    for (const auto& [kind, tile] : _tileOfKind) {
        out += " <tile id=\"" + std::to_string(tile) +
               "\">\n  <properties>\n   <property name=\"KBID\" type=\"int\" "
               "value=\"" +
               std::to_string(kind) + "\"/>\n  </properties>\n </tile>\n";
    }
    out += "</tileset>\n";
    return out;
}

} // namespace content
