/*
 * Turns a TMX document into the tilesets, layers, object groups and properties of a TMXMapInfo in
 * one walk over the XML tree. The map element's sizes are checked and stored first, because layers
 * are compared with them and object coordinates are flipped with the map's pixel height. Each
 * child element then goes to its own reader, together with the offset summed over the enclosing
 * groups. Broken XML or an unusable map element fails the whole parse, while a bad tileset or
 * layer is logged and the walk goes on.
 */
#include "engine/io/TMXParser.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TMXCellData.h"
#include "engine/io/TMXMapInfo.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <pugixml.hpp>

namespace engine {

namespace {

// Deeper nesting is ignored: real maps nest a few levels, and hostile ones must not exhaust the stack.
constexpr int kMaxGroupDepth = 32;
// Bounds the recursion between readProperties and propertyValue. Classes at depths 0 to 15 keep
// their members; one at depth 16 becomes an empty map.
constexpr int kMaxClassDepth = 16;
// Every bit outside the flag mask: a larger tile number would run into the flip bits.
constexpr uint32_t kMaxGid = ~tmx::kFlagMask;

// Reads the leading number and ignores what follows, so "12.5" gives 12 and "abc" the fallback.
// Values outside the int range are clamped, 3000000000 to 2147483647; strtoll itself saturates for
// still longer numbers.
int parseInt(const char* text, int fallback) {
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text) {
        return fallback;
    }
    if (v > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (v < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(v);
}

// strtod also accepts "nan" and "inf" and returns infinity for text like 1e999, hence the check
// for a finite result.
double parseDouble(const char* text, double fallback) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    return end == text || !std::isfinite(v) ? fallback : v;
}

// Gids and cell values are unsigned 32-bit; anything else reads as the fallback.
uint32_t parseUint32(const char* text, uint32_t fallback) {
    while (*text == ' ') {
        ++text;
    }
    // strtoull would accept a minus sign and wrap the value around, so the first character has to
    // be a digit.
    if (*text < '0' || *text > '9') {
        return fallback;
    }
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    // Text too long even for 64 bits makes strtoull return its maximum, which this comparison
    // turns into the fallback as well.
    return v > std::numeric_limits<uint32_t>::max() ? fallback : static_cast<uint32_t>(v);
}

int attrInt(const pugi::xml_node& node, const char* name, int fallback) {
    const pugi::xml_attribute a = node.attribute(name);
    return a ? parseInt(a.value(), fallback) : fallback;
}

// The range is checked while the value is still a double, since converting one that a float cannot
// hold is undefined. 1e39 therefore gives the fallback.
float attrFloat(const pugi::xml_node& node, const char* name, float fallback) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) {
        return fallback;
    }
    const double v = parseDouble(a.value(), fallback);
    return std::fabs(v) <= std::numeric_limits<float>::max() ? static_cast<float>(v) : fallback;
}

// Flags are numbers here: any non-zero integer is true, and text without a leading number, even
// "true", leaves the fallback.
bool attrFlag(const pugi::xml_node& node, const char* name, bool fallback) {
    const pugi::xml_attribute a = node.attribute(name);
    return a ? parseInt(a.value(), fallback ? 1 : 0) != 0 : fallback;
}

// Declared ahead because the two functions call each other for class properties.
Value propertyValue(const pugi::xml_node& property, int depth);

// Nameless properties are skipped and the last of several with the same name wins. An owner
// without a "properties" child adds nothing, as pugixml iterates a null node as an empty one.
void readProperties(const pugi::xml_node& owner, ValueMap& out, int depth) {
    for (const pugi::xml_node& property : owner.child("properties").children("property")) {
        const char* name = property.attribute("name").value();
        if (*name != '\0') {
            out.insert_or_assign(name, propertyValue(property, depth));
        }
    }
}

Value propertyValue(const pugi::xml_node& property, int depth) {
    const std::string_view type = property.attribute("type").value();
    const pugi::xml_attribute valueAttr = property.attribute("value");
    // Multi-line strings are written as the element's text.
    const char* text = valueAttr ? valueAttr.value() : property.text().get();
    if (type == "int" || type == "object") {
        return Value(parseInt(text, 0));
    }
    if (type == "float") {
        return Value(parseDouble(text, 0.0));
    }
    // The match is exact, so any other spelling, "True" included, reads as false.
    if (type == "bool") {
        return Value(std::strcmp(text, "true") == 0 || std::strcmp(text, "1") == 0);
    }
    if (type == "class") {
        ValueMap members;
        if (depth < kMaxClassDepth) {
            readProperties(property, members, depth + 1);
        }
        return Value(std::move(members));
    }
    return Value(std::string(text));
}

// Keeps the trailing slash so that resolvePath can simply append: "maps/a/set.tsx" gives
// "maps/a/", and a bare file name gives an empty directory.
std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
}

// Works on the text alone, without touching the file system: "maps/a/" and "../tiles/t.png" give
// "maps/tiles/t.png". An empty name stays empty instead of turning into the directory, so a
// missing image source can still be recognised.
std::string resolvePath(const std::string& directory, const std::string& relative) {
    if (relative.empty() || relative.front() == '/') {
        return relative;
    }
    return std::filesystem::path(directory + relative).lexically_normal().generic_string();
}

Vec2 attrOffset(const pugi::xml_node& node) {
    return {attrFloat(node, "offsetx", 0.0f), attrFloat(node, "offsety", 0.0f)};
}

} // namespace

// The document's strings point into the buffer, so it has to stay alive until this returns.
// Whatever the map keeps is copied out of it.
bool TMXParser::parse(void* buffer, size_t size) {
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer_inplace(buffer, size);
    if (!result) {
        logAt(LogLevel::Warning, "TMX %s: not XML (%s at offset %td)", _label.c_str(), result.description(),
              result.offset);
        return false;
    }
    const pugi::xml_node map = document.child("map");
    if (!map) {
        logAt(LogLevel::Warning, "TMX %s: no <map> element", _label.c_str());
        return false;
    }
    return parseMap(map);
}

bool TMXParser::parseMap(const pugi::xml_node& node) {
    _map._orientation = node.attribute("orientation").value();
    _map._mapWidth = attrInt(node, "width", 0);
    _map._mapHeight = attrInt(node, "height", 0);
    _map._tileWidth = attrInt(node, "tilewidth", 0);
    _map._tileHeight = attrInt(node, "tileheight", 0);
    // Missing sizes read as 0 and are refused here, so later code can count on positive
    // dimensions.
    if (_map._mapWidth <= 0 || _map._mapHeight <= 0 || _map._tileWidth <= 0 || _map._tileHeight <= 0) {
        logAt(LogLevel::Warning, "TMX %s: map size %dx%d tiles of %dx%d pixels is not usable", _label.c_str(),
              _map._mapWidth, _map._mapHeight, _map._tileWidth, _map._tileHeight);
        return false;
    }
    // Widened before multiplying, because 100000 x 100000 would overflow an int. The limit also
    // bounds the cell count that parseLayer reserves memory for.
    if (static_cast<uint64_t>(_map._mapWidth) * static_cast<uint64_t>(_map._mapHeight) > tmx::kMaxMapCells) {
        logAt(LogLevel::Warning, "TMX %s: map of %dx%d tiles is too large", _label.c_str(), _map._mapWidth,
              _map._mapHeight);
        return false;
    }
    // Has to be set before parseChildren, since parseObject subtracts from it to turn y upwards.
    // 20 rows of 32 pixels give 640.
    _mapPixelHeight = static_cast<double>(_map._mapHeight) * _map._tileHeight;
    readProperties(node, _map._properties, 0);
    parseChildren(node, Vec2(), 0);
    return true;
}

// Visits the children in document order, which matters for tile objects: their default size is
// looked up among the tilesets read so far. Tilesets count only directly under the map, and
// unknown elements are passed over.
void TMXParser::parseChildren(const pugi::xml_node& parent, Vec2 offset, int depth) {
    for (const pugi::xml_node& child : parent.children()) {
        const std::string_view name = child.name();
        if (name == "tileset" && depth == 0) {
            parseTileset(child);
        } else if (name == "layer") {
            parseLayer(child, offset);
        } else if (name == "objectgroup") {
            parseObjectGroup(child, offset);
        } else if (name == "group") {
            // The map's own children are at depth 0, so 31 nested groups are read. A deeper one is
            // skipped with all its contents, but its siblings are still visited.
            if (depth + 1 >= kMaxGroupDepth) {
                logAt(LogLevel::Warning, "TMX %s: groups nested too deep, ignored", _label.c_str());
                continue;
            }
            parseChildren(child, offset + attrOffset(child), depth + 1);
        }
    }
}

void TMXParser::parseTileset(const pugi::xml_node& node) {
    const uint32_t firstGid = parseUint32(node.attribute("firstgid").value(), 0);
    // A missing or malformed first gid parses as 0, the value parseObject takes for "no tile".
    if (firstGid == 0 || firstGid > kMaxGid) {
        logAt(LogLevel::Warning, "TMX %s: tileset with first gid \"%s\" ignored", _label.c_str(),
              node.attribute("firstgid").value());
        return;
    }
    TMXTilesetInfo tileset;
    tileset.firstGid = firstGid;
    const std::string source = node.attribute("source").value();
    if (source.empty()) {
        // An embedded tileset names its image relative to the map file, hence the map's own
        // directory.
        readTilesetBody(node, tileset, _map._resourcePath);
        _map._tilesets.push_back(std::move(tileset));
        return;
    }
    tileset.source = resolvePath(_map._resourcePath, source);
    // Declared before the document that is parsed in place inside it, so it is destroyed after it.
    std::vector<uint8_t> data = FileUtils::getInstance().getDataFromFile(tileset.source);
    pugi::xml_document document;
    // A default-constructed result counts as a failure, so an empty file never reaches the XML
    // parser and leaves the document without a root.
    const pugi::xml_parse_result result =
        data.empty() ? pugi::xml_parse_result() : document.load_buffer_inplace(data.data(), data.size());
    const pugi::xml_node root = document.child("tileset");
    tileset.readable = !data.empty() && result && root;
    if (data.empty()) {
        logAt(LogLevel::Warning, "TMX %s: cannot read tileset %s", _label.c_str(), tileset.source.c_str());
    } else if (!result || !root) {
        logAt(LogLevel::Warning, "TMX %s: tileset %s is not a tileset (%s)", _label.c_str(), tileset.source.c_str(),
              result ? "no <tileset> element" : result.description());
    } else {
        readTilesetBody(root, tileset, directoryOf(tileset.source));
    }
    // An unreadable tileset is added too, with its first gid, path and cleared readable flag but
    // none of the fields of its body.
    _map._tilesets.push_back(std::move(tileset));
}

// Shared by embedded and external tilesets. It leaves firstGid alone, since that number belongs to
// the map and not to the tileset file, and needs it set beforehand to compute the tiles' gids.
// Tile sizes that are not given default to the map's.
void TMXParser::readTilesetBody(const pugi::xml_node& node, TMXTilesetInfo& tileset, const std::string& directory) {
    tileset.name = node.attribute("name").value();
    tileset.tileWidth = attrInt(node, "tilewidth", _map._tileWidth);
    tileset.tileHeight = attrInt(node, "tileheight", _map._tileHeight);
    tileset.spacing = attrInt(node, "spacing", 0);
    tileset.margin = attrInt(node, "margin", 0);
    tileset.tileCount = attrInt(node, "tilecount", 0);
    tileset.columns = attrInt(node, "columns", 0);
    if (const pugi::xml_node image = node.child("image")) {
        tileset.imageSource = resolvePath(directory, image.attribute("source").value());
        tileset.imageSize = Size(attrFloat(image, "width", 0.0f), attrFloat(image, "height", 0.0f));
    }
    if (const pugi::xml_node offset = node.child("tileoffset")) {
        tileset.tileOffset = Vec2(attrFloat(offset, "x", 0.0f), attrFloat(offset, "y", 0.0f));
    }
    readProperties(node, tileset.properties, 0);
    for (const pugi::xml_node& tile : node.children("tile")) {
        // Ids are local to the tileset: with first gid 101, id 4 becomes gid 105. A missing or
        // malformed id falls back to the flag mask, which lifts the sum above kMaxGid so that the
        // tile is skipped. The sum is taken in 64 bits and cannot wrap.
        const uint32_t localId = parseUint32(tile.attribute("id").value(), tmx::kFlagMask);
        const uint64_t gid = uint64_t{tileset.firstGid} + localId;
        if (gid > kMaxGid) {
            continue;
        }
        ValueMap properties;
        readProperties(tile, properties, 0);
        // Tiles without properties get no entry, which keeps the table to those that have
        // something to look up.
        if (!properties.empty()) {
            _map._tileProperties.insert_or_assign(static_cast<uint32_t>(gid), std::move(properties));
        }
    }
}

// The layer is built locally and joins the map only after its cells have been decoded in full, so
// a rejected one leaves nothing behind but a log line.
void TMXParser::parseLayer(const pugi::xml_node& node, Vec2 offset) {
    TMXLayerInfo layer;
    layer.id = attrInt(node, "id", 0);
    layer.name = node.attribute("name").value();
    layer.width = attrInt(node, "width", _map._mapWidth);
    layer.height = attrInt(node, "height", _map._mapHeight);
    layer.opacity = attrFloat(node, "opacity", 1.0f);
    layer.visible = attrFlag(node, "visible", true);
    layer.offset = offset + attrOffset(node);
    readProperties(node, layer.properties, 0);

    // Only logs; each caller has to return by itself.
    auto reject = [&](const std::string& reason) {
        logAt(LogLevel::Warning, "TMX %s: layer \"%s\" left out: %s", _label.c_str(), layer.name.c_str(),
              reason.c_str());
    };
    // With this check passed, width times height is within the cell limit that parseMap enforced.
    if (layer.width != _map._mapWidth || layer.height != _map._mapHeight) {
        reject("its size " + std::to_string(layer.width) + "x" + std::to_string(layer.height) + " is not the map's");
        return;
    }
    const pugi::xml_node data = node.child("data");
    if (!data) {
        reject("no data");
        return;
    }
    if (data.child("chunk")) {
        reject("chunked (infinite map) data is not supported");
        return;
    }
    const size_t count = static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height);
    const std::string_view encoding = data.attribute("encoding").value();
    // Stays empty on success; the decoders report a failure by returning its description.
    std::string error;
    if (encoding == "csv") {
        error = tmx::decodeCsvCells(data.text().get(), count, layer.cells);
    } else if (encoding == "base64") {
        error = tmx::decodeBase64Cells(data.text().get(), data.attribute("compression").value(), count, layer.cells);
    } else if (encoding.empty()) {
        layer.cells.reserve(count);
        for (const pugi::xml_node& tile : data.children("tile")) {
            // Stops at the first surplus tile, so the cells never outgrow the reserved count.
            if (layer.cells.size() == count) {
                error = "more than " + std::to_string(count) + " tiles";
                break;
            }
            layer.cells.push_back(parseUint32(tile.attribute("gid").value(), 0));
        }
        if (error.empty() && layer.cells.size() != count) {
            error = std::to_string(layer.cells.size()) + " tiles instead of " + std::to_string(count);
        }
    } else {
        error = "unknown encoding \"" + std::string(encoding) + "\"";
    }
    if (!error.empty()) {
        reject(error);
        return;
    }
    _map._layers.push_back(std::move(layer));
}

void TMXParser::parseObjectGroup(const pugi::xml_node& node, Vec2 offset) {
    TMXObjectGroupInfo group;
    group.id = attrInt(node, "id", 0);
    group.name = node.attribute("name").value();
    group.opacity = attrFloat(node, "opacity", 1.0f);
    group.visible = attrFlag(node, "visible", true);
    // The sum of all enclosing groups' offsets and this one's own; parseObject adds it to each
    // position.
    group.offset = offset + attrOffset(node);
    readProperties(node, group.properties, 0);
    for (const pugi::xml_node& object : node.children("object")) {
        group.objects.push_back(parseObject(object, group.offset));
    }
    _map._objectGroups.push_back(std::move(group));
}

// Works out sizes and positions in file pixels first and converts them to points with y up only at
// the end. It depends on _mapPixelHeight and, for tile objects without a size, on the tilesets
// already read.
TMXObjectInfo TMXParser::parseObject(const pugi::xml_node& node, Vec2 offset) const {
    TMXObjectInfo object;
    object.id = attrInt(node, "id", 0);
    object.name = node.attribute("name").value();
    object.type = node.attribute("type").value();
    if (object.type.empty()) {
        object.type = node.attribute("class").value();
    }
    object.rotation = attrFloat(node, "rotation", 0.0f);
    object.gid = parseUint32(node.attribute("gid").value(), 0);
    object.visible = attrFlag(node, "visible", true);
    if (node.attribute("template")) {
        logAt(LogLevel::Warning, "TMX %s: object %d uses a template, which is not read", _label.c_str(), object.id);
    }
    float width = attrFloat(node, "width", 0.0f);
    float height = attrFloat(node, "height", 0.0f);
    if (object.gid != 0) {
        object.shape = TMXObjectInfo::Shape::Tile;
        // A tile object without a size is drawn at its tile's size.
        const TMXTilesetInfo* tileset = _map.getTilesetForGid(object.gid);
        if (!node.attribute("width")) {
            width = static_cast<float>(tileset ? tileset->tileWidth : _map._tileWidth);
        }
        if (!node.attribute("height")) {
            height = static_cast<float>(tileset ? tileset->tileHeight : _map._tileHeight);
        }
    } else if (node.child("ellipse")) {
        object.shape = TMXObjectInfo::Shape::Ellipse;
    } else if (node.child("point")) {
        object.shape = TMXObjectInfo::Shape::Point;
    } else if (node.child("text")) {
        object.shape = TMXObjectInfo::Shape::Text;
    }
    const double scale = _map._contentScaleFactor;
    // Looked up independently of the shape chosen above, so an outline has the last word on it.
    pugi::xml_node outline = node.child("polygon");
    if (outline) {
        object.shape = TMXObjectInfo::Shape::Polygon;
    } else if ((outline = node.child("polyline"))) {
        object.shape = TMXObjectInfo::Shape::Polyline;
    }
    if (outline) {
        const char* p = outline.attribute("points").value();
        // Reads "x,y" pairs; strtod skips the blanks between them. The first malformed pair ends
        // the loop and the points before it are kept. At scale 2, "32,-16" becomes (16, 8), since
        // y changes direction.
        while (*p != '\0') {
            char* end = nullptr;
            const double px = std::strtod(p, &end);
            if (end == p || *end != ',') {
                break;
            }
            p = end + 1;
            const double py = std::strtod(p, &end);
            if (end == p) {
                break;
            }
            p = end;
            if (std::isfinite(px) && std::isfinite(py)) {
                object.points.emplace_back(static_cast<float>(px / scale), static_cast<float>(-py / scale));
            }
        }
    }
    // Added up as doubles, so rounding to float happens once, after the flip and the scaling.
    const double x = attrFloat(node, "x", 0.0f) + double{offset.x};
    const double y = attrFloat(node, "y", 0.0f) + double{offset.y};
    // A tile object's y is already its bottom edge. On a map 640 pixels high at scale 1, a
    // rectangle with y 100 and height 50 ends up at 640 - 150 = 490, a tile object with the same
    // values at 540.
    const double bottom = object.shape == TMXObjectInfo::Shape::Tile ? y : y + height;
    object.x = static_cast<float>(x / scale);
    object.y = static_cast<float>((_mapPixelHeight - bottom) / scale);
    object.width = static_cast<float>(width / scale);
    object.height = static_cast<float>(height / scale);
    readProperties(node, object.properties, 0);
    return object;
}

} // namespace engine
