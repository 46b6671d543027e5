/*
 * Checks one level map at a time for content the game would drop, misread or not find. Check
 * stores the file name that the other methods report against, clears what an earlier map left
 * behind, loads the map and passes it through the layer, property, tile and event checks in turn.
 * Problems go through Add into the report of the shared ContentLinter, which also answers which
 * files, dialog layers and object kinds exist. The tile check also records cell positions by kind,
 * and that record is complete before the event check starts.
 */
#include "lint/LevelMapLinter.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TMXMapInfo.h"
#include "lint/ContentLinter.h"
#include "lint/LintRules.h"
#include "lint/MapConventions.h"

#include <pugixml.hpp>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

using engine::Value;
using Type = Value::Type;
using namespace map_convention;

// Uses the type names that Tiled shows for properties, so FLOAT and DOUBLE are both "float", and
// lists and maps are both "class".
const char* typeName(Type type) {
    switch (type) {
    case Type::BOOLEAN:
        return "bool";
    case Type::INTEGER:
        return "int";
    case Type::FLOAT:
    case Type::DOUBLE:
        return "float";
    case Type::STRING:
        return "string";
    case Type::VECTOR:
    case Type::MAP:
        return "class";
    case Type::NONE:
        break;
    }
    return "none";
}

std::string cellPlace(const std::string& layer, int column, int row) {
    return "layer \"" + layer + "\" column " + std::to_string(column) + " row " + std::to_string(row);
}

// True when the number takes up the whole text: "12" passes, while "12a", "-" and " 12" do not.
bool wholeText(const std::string& text, bool integer) {
    // strtol and strtod skip leading space, so it is refused here. Empty text must be refused too:
    // the end pointer would already be at the terminator, and it would pass as a number.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) {
        return false;
    }
    char* end = nullptr;
    if (integer) {
        // strtol sets errno on overflow but does not reset it on success, so an older error would
        // fail a good number.
        errno = 0;
        const long v = std::strtol(text.c_str(), &end, 10);
        // Where long has 64 bits, 3000000000 parses without an error, so the 32-bit range is
        // tested explicitly.
        return errno == 0 && v >= INT32_MIN && v <= INT32_MAX && *end == '\0';
    }
    std::strtod(text.c_str(), &end);
    return *end == '\0';
}

const Value& property(const engine::ValueMap& properties, const char* name) {
    return engine::tmx::findProperty(properties, name);
}

// Gathers the tile layers in document order, going into groups at any depth; object and image
// layers are passed over.
void collectRawLayers(const pugi::xml_node& parent, std::vector<pugi::xml_node>& layers) {
    for (const pugi::xml_node& child : parent.children()) {
        if (std::string_view(child.name()) == "layer") {
            layers.push_back(child);
        } else if (std::string_view(child.name()) == "group") {
            collectRawLayers(child, layers);
        }
    }
}

} // namespace

// Whether a property stored as one type can still be read as the wanted one, so a harmless
// difference in the editor's type is not reported.
bool LevelMapLinter::ReadsAs(const Value& value, Type type) {
    const Type has = value.getType();
    const bool number = has == Type::INTEGER || has == Type::FLOAT || has == Type::DOUBLE;
    switch (type) {
    case Type::STRING:
        // Fractional numbers are not accepted as text, unlike integers and booleans.
        return has == Type::STRING || has == Type::INTEGER || has == Type::BOOLEAN;
    case Type::INTEGER:
        // A fractional type is fine as long as its value is whole: 3.0 reads as an integer, 3.5
        // does not.
        return has == Type::INTEGER || (number && std::trunc(value.asDouble()) == value.asDouble()) ||
               (has == Type::STRING && wholeText(value.asString(), true));
    case Type::FLOAT:
    case Type::DOUBLE:
        return number || (has == Type::STRING && wholeText(value.asString(), false));
    case Type::BOOLEAN:
        // Only the exact lower-case words count, so "True" or "1" in a string property is
        // reported.
        return has == Type::BOOLEAN ||
               (has == Type::STRING && (value.asString() == "true" || value.asString() == "false"));
    default:
        return has == type;
    }
}

void LevelMapLinter::Add(const std::string& place, const char* rule, const std::string& detail) {
    _linter.report().Add(_file, place, rule, detail);
}

bool LevelMapLinter::CheckType(const Value& value, Type type, const std::string& place, const std::string& name) {
    // An absent property passes, as it has no type to be wrong. A caller that needs the property
    // must test isNull() itself, as the "speed" check does.
    if (value.isNull() || ReadsAs(value, type)) {
        return true;
    }
    std::string shown = value.asString();
    Add(place, lint_rule::kPropertyType,
        "\"" + name + "\" is the " + typeName(value.getType()) + " property \"" + shown +
            "\", which does not read as " + typeName(type));
    return false;
}

// Layers that fail this test are skipped by the layer and tile checks alike, so a map may carry
// extra layers without being reported for them.
bool LevelMapLinter::IsRecognisedLayer(const std::string& name) const {
    for (const char* standard : kStandardLayers) {
        if (name == standard) {
            return true;
        }
    }
    return name == kDialogCondition || name == kNoDialogLayer || _linter.dialogLayers().count(name) != 0;
}

void LevelMapLinter::Check(const std::string& file, const std::string& levelKey) {
    _file = file;
    _levelKey = levelKey;
    // Cleared for each map; otherwise cells of the map checked before would count as cells of this
    // one.
    _cellsByKind.clear();
    _wallIds.clear();
    const engine::RefPtr<engine::TMXMapInfo> map(engine::TMXMapInfo::create(file, ContentLinter::kContentScale));
    if (!map) {
        Add("", lint_rule::kParse, "the map cannot be read");
        return;
    }
    CheckRawLayers(*map);
    CheckMapProperties(*map);
    CheckTiles(*map);
    CheckEvents(*map);
    // Reached only for a map that could be read, and only after the last check has finished with
    // it.
    engine::AutoreleasePool::getInstance().clear();
}

void LevelMapLinter::CheckRawLayers(const engine::TMXMapInfo& map) {
    // The reader leaves out a layer whose size is not the map's, so the file itself says which ones it dropped.
    const std::string text = engine::FileUtils::getInstance().getStringFromFile(_file);
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size())) {
        return;
    }
    std::vector<pugi::xml_node> layers;
    collectRawLayers(document.child("map"), layers);
    for (const pugi::xml_node& layer : layers) {
        const std::string name = layer.attribute("name").as_string();
        // Tested before the size, so an extra layer of another size is no problem.
        if (!IsRecognisedLayer(name)) {
            continue;
        }
        // An absent attribute reads as 0 and so shows up as a size mismatch.
        const int width = layer.attribute("width").as_int();
        const int height = layer.attribute("height").as_int();
        if (width != map.getMapWidth() || height != map.getMapHeight()) {
            Add("layer \"" + name + "\"", lint_rule::kLayerSize,
                std::to_string(width) + " x " + std::to_string(height) + " tiles, but the map is " +
                    std::to_string(map.getMapWidth()) + " x " + std::to_string(map.getMapHeight()));
        } else if (map.getLayer(name) == nullptr) {
            // The size is right, yet the reader kept no layer of this name, which leaves the cell
            // data as the cause.
            Add("layer \"" + name + "\"", lint_rule::kLayerSize,
                "its data does not decode to width x height cells (or is chunked), so the game drops it");
        }
    }
}

void LevelMapLinter::CheckMapProperties(const engine::TMXMapInfo& map) {
    const std::string place = "map properties";
    const Value& speed = map.getProperty("speed");
    if (speed.isNull()) {
        // CheckType would let a missing "speed" pass, hence the null test first. The && keeps the
        // range test off a value that is no number, so a mistyped speed gives one problem, not
        // two.
        Add(place, lint_rule::kMapProperty, "\"speed\" is missing, so the level's physics never advances");
    } else if (CheckType(speed, Type::DOUBLE, place, "speed") && speed.asDouble() <= 0.0) {
        Add(place, lint_rule::kMapProperty, "\"speed\" must be above 0 (1 is real time)");
    }
    for (const char* flag : {"init_all_at_first", "ghost", "sakura", "bird", "dinosaur"}) {
        CheckType(map.getProperty(flag), Type::BOOLEAN, place, flag);
    }
    for (const char* picture : {"bg-near", "bg-mid", "bg-far", "mask"}) {
        const Value& value = map.getProperty(picture);
        // A missing or empty picture name asks for no picture, so there is nothing to look for.
        if (CheckType(value, Type::STRING, place, picture) && !value.asString().empty()) {
            _linter.RequirePicture(value.asString(), _file, place, std::string("\"") + picture + "\" picture");
        }
    }
    if (map.getProperty("sakura").asBool() && !_linter.hasFile(kSakuraParticles)) {
        Add(place, lint_rule::kMissingFile, std::string("\"sakura\" needs ") + kSakuraParticles);
    }
    if (map.getProperty("bird").asBool()) {
        // Bird frames count from 1 up to and including kBirdFrames, while the dinosaur's below
        // count from 0 and leave out one number.
        for (int k = 1; k <= kBirdFrames; ++k) {
            _linter.RequireFrame("bird-" + std::to_string(k) + ".png", _file, place, "\"bird\" scenery frame");
        }
    }
    if (map.getProperty("dinosaur").asBool()) {
        for (int k = 0; k < kDinosaurFrames; ++k) {
            if (k != kDinosaurSkippedFrame) {
                _linter.RequireFrame(numberedFrame("dinosaur_", k), _file, place, "\"dinosaur\" scenery frame");
            }
        }
    }
}

void LevelMapLinter::CheckTiles(const engine::TMXMapInfo& map) {
    // One problem per tile and layer, with its first cell: a wrong tile is usually painted many times.
    std::set<std::pair<std::string, uint32_t>> reported;
    // Keyed by tile alone, because a tile's kind is the same in every layer: it is checked once
    // per map, at the first cell found.
    std::set<uint32_t> reportedKinds;
    for (const engine::TMXLayerInfo& layer : map.getLayers()) {
        if (!IsRecognisedLayer(layer.name)) {
            continue;
        }
        if (layer.name == kDialogCondition) {
            const Value& condition = layer.getProperty("condition");
            if (CheckType(condition, Type::STRING, "layer \"" + layer.name + "\"", "condition")) {
                _linter.CheckCondition(condition.asString(), _file, "layer \"" + layer.name + "\" condition");
            }
        }
        for (int column = 0; column < layer.width; ++column) {
            for (int row = 0; row < layer.height; ++row) {
                const uint32_t cell = layer.getCell(column, row);
                if (cell == 0) {
                    continue;
                }
                // Only the mirror bit is removed, so a tile and its left-right mirror count as
                // one. The other flip bits stay in, which gives a flipped copy its own entry: it
                // is reported even if the upright tile was seen earlier in the layer.
                const uint32_t gid = cell & ~kMirrorBit;
                if (!reported.insert({layer.name, gid}).second) {
                    continue;
                }
                const std::string place = cellPlace(layer.name, column, row);
                // Comes before the property lookup, because gid is a plain tile number only when
                // none of these bits is set.
                if ((cell & kDroppedFlipBits) != 0) {
                    Add(place, lint_rule::kTileFlip,
                        "flipped vertically or diagonally; the game only mirrors left-right and drops this cell");
                    continue;
                }
                const Value& kbid = property(map.getTilePropertiesForGid(gid), "KBID");
                // A KBID of 0 counts as none, just as in the second pass below.
                if (kbid.isNull() || kbid.asInt() == 0) {
                    Add(place, lint_rule::kTileKbid,
                        "tile gid " + std::to_string(gid) + " has no \"KBID\", so the game makes no object of it");
                    continue;
                }
                if (reportedKinds.insert(gid).second) {
                    CheckType(kbid, Type::INTEGER, "tile gid " + std::to_string(gid), "KBID");
                    if (!_linter.hasKind(kbid.asInt())) {
                        Add(place, lint_rule::kUnknownKind,
                            "tile gid " + std::to_string(gid) + " has KBID " + std::to_string(kbid.asInt()) +
                                ", which is not in misc/physical.json");
                    }
                }
            }
        }
    }
    // Every cell, for what behaviours and set pieces find.
    for (const engine::TMXLayerInfo& layer : map.getLayers()) {
        if (!IsRecognisedLayer(layer.name)) {
            continue;
        }
        for (int column = 0; column < layer.width; ++column) {
            for (int row = 0; row < layer.height; ++row) {
                const uint32_t cell = layer.getCell(column, row);
                // Cells with a dropped flip never become objects, so they must not be found as
                // targets either.
                if (cell == 0 || (cell & kDroppedFlipBits) != 0) {
                    continue;
                }
                const int kbid = property(map.getTilePropertiesForGid(cell & ~kMirrorBit), "KBID").asInt();
                if (kbid != 0) {
                    // Rows count from the top but y grows upwards, so the row is turned over and
                    // the point is the cell's lower left corner. With 32 x 32 tiles and 10 rows,
                    // column 3 in row 9 gives (96, 0) and in row 0 gives (96, 288).
                    _cellsByKind[kbid].push_back(
                        {static_cast<float>(map.getTileWidth() * column),
                         static_cast<float>(map.getTileHeight() * (map.getMapHeight() - row - 1))});
                }
            }
        }
    }
}
