#pragma once

#include "engine/base/Value.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class TMXMapInfo;
struct TMXObjectInfo;
} // namespace engine

class ContentLinter;

// Checks one level map against the map conventions the level loader relies on: recognised tile layers have the
// map's size, every cell of them stands for a kind the physical table holds, the "event" group gives a start and
// a finish, behaviours have what their BID reads (a positive "Period" for patrols), dialogs name talks that exist,
// set pieces carry their properties and find the objects they move, and the map's pictures, particles and
// scenery frames exist. The map is read with the engine's TMX reader, as the game reads it; the raw file is read
// only for layers that reader leaves out.
class LevelMapLinter {
public:
    explicit LevelMapLinter(ContentLinter& linter) : _linter(linter) {}

    // `file` is the map's pack name; `levelKey` the level it is for (its file name without ".tmx").
    void Check(const std::string& file, const std::string& levelKey);

private:
    struct Cell {
        float x = 0; // map pixels, bottom-left corner of the tile
        float y = 0;
    };

    bool IsRecognisedLayer(const std::string& name) const;
    void CheckRawLayers(const engine::TMXMapInfo& map);
    void CheckMapProperties(const engine::TMXMapInfo& map);
    void CheckTiles(const engine::TMXMapInfo& map);
    void CheckEvents(const engine::TMXMapInfo& map);
    void CheckArea(const engine::TMXObjectInfo& object, const std::string& place);
    void CheckBehaviour(const engine::TMXObjectInfo& object, const std::string& place);
    void CheckDialog(const engine::ValueMap& properties, const std::string& place);
    void CheckSetPieces(const std::vector<const engine::TMXObjectInfo*>& events);

    // Whether the engine's conversion of the value to `type` gives what its text says: an int property "3" read as
    // text is "3", a string "12" read as an int is 12, but a string "yes" read as a bool is not what was meant.
    static bool ReadsAs(const engine::Value& value, engine::Value::Type type);
    // Reports a property that does not read as `type`; true when it is absent or reads as it.
    bool CheckType(const engine::Value& value, engine::Value::Type type, const std::string& place,
                   const std::string& name);
    void Add(const std::string& place, const char* rule, const std::string& detail);

    ContentLinter& _linter;
    std::string _file;
    std::string _levelKey;
    std::map<int, std::vector<Cell>> _cellsByKind;
    std::map<int, std::string> _wallIds; // WALL_ID -> where
    // The speech bubble's quest frames are checked with the first map that has one.
    bool _bubbleChecked = false;
};
