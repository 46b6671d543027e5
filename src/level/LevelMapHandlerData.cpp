/*
 * Turns a parsed tile map into the handler's working lists. A load empties the lists, sorts the
 * tile layers by name into kinds and queues their filled cells, then splits the event group's
 * objects into the start point, event areas, custom rules and rules grouped by object kind. The
 * dialog layer's name must be settled before the layers are read, because the sorting compares
 * against it. Clearing first means that a second load keeps no cells or rules of the map before.
 */
#include "level/LevelMapHandler.h"

#include "data/Util.h"
#include "engine/base/Log.h"

#include <cmath>

namespace Koboru {

namespace {

constexpr const char* kObjectKind = "KBID";
constexpr const char* kObjectBehavior = "BID";
constexpr const char* kObjectPeriod = "Period";

// The collision category of an event area's name, or false for a name that is no event area.
bool eventCategoryOf(const std::string& name, int32_t& category) {
    using namespace LevelMapConfig;
    if (name == kFinishPoint) {
        category = kFinishCategory;
    } else if (name == kWallPoint) {
        category = kWallCategory;
    } else if (name == kClickEvent) {
        category = kClickCategory;
    } else if (name == kCheckPoint) {
        category = kCheckPointCategory;
    } else {
        return false;
    }
    return true;
}

bool isPatrol(int bid) {
    return bid == LevelMapConfig::kBidPatrolWaitPlayer || bid == LevelMapConfig::kBidPatrolNoWaitPlayer;
}

} // namespace

void LevelMapHandler::LoadMapData() {
    _behaviors.clear();
    _customBehaviors.clear();
    _mapDataQueue = {};
    _eventDataQueue = {};
    // A map without a start point starts the cat at the origin, also when the previous map had one.
    _playerStartPoint = engine::Vec2{};
    // The lists are already empty at this point, but the tile size, map size and dialog layer name
    // keep their earlier values.
    if (!_mapInfo) {
        return;
    }
    _tileSize = _mapInfo->getTileSize();
    _mapSize = _mapInfo->getMapSize();

    _dialogLayerName = Util::GetDialogTmxLayer(_npcId);
    // An empty name would match a layer that has no name and turn it into dialog, so
    // kNoDialogLayer takes its place.
    if (_dialogLayerName.empty()) {
        _dialogLayerName = LevelMapConfig::kNoDialogLayer;
    }
    for (const engine::TMXLayerInfo& layer : _mapInfo->getLayers()) {
        const int32_t kind = layerKindOf(layer.name);
        if (kind < 0) {
            continue;
        }
        // This layer is read only if its own condition holds now; the test is made once per load,
        // not while the level runs.
        if (layer.name == LevelMapConfig::kLayerDialogCondition &&
            !Util::CheckCondition(layer.getProperty(LevelMapConfig::kLayerCondition).asString())) {
            continue;
        }
        readTileLayer(layer, kind);
    }

    // The reader divided the file's pixels by this factor; only its whole part comes back, as the maps expect.
    const float scale = std::trunc(_mapInfo->getContentScaleFactor());
    for (const engine::TMXObjectGroupInfo& group : _mapInfo->getObjectGroups()) {
        if (group.name == LevelMapConfig::kEventGroup) {
            readEventGroup(group, scale);
        }
    }
}

// The first match wins, so the order of the tests matters: an NPC whose dialog layer is named like
// the default or object layer still gets that layer's kind. The caller skips any negative result,
// so a real kind must not be negative.
int32_t LevelMapHandler::layerKindOf(const std::string& layerName) const {
    using namespace LevelMapConfig;
    // The dialog layer is tested before "object2" and "front", so an NPC may name either as its dialog layer.
    if (layerName == kLayerDefault) {
        return kKindDefault;
    }
    if (layerName == kLayerObject) {
        return kKindObject;
    }
    if (layerName == _dialogLayerName) {
        return kKindDialog;
    }
    if (layerName == kLayerObject2) {
        return kKindObject2;
    }
    if (layerName == kLayerDialogCondition) {
        return kKindDialog;
    }
    if (layerName == kLayerFront) {
        return kKindFront;
    }
    return -1;
}

void LevelMapHandler::readTileLayer(const engine::TMXLayerInfo& layer, int32_t kind) {
    const int width = _mapInfo->getMapWidth();
    const int height = _mapInfo->getMapHeight();
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Guards the index in the loop below: with the size and the cell count checked, row * width +
    // column stays inside cells. A layer that differs is dropped whole, not clipped.
    if (layer.width != width || layer.height != height || layer.cells.size() != count) {
        engine::logAt(engine::LogLevel::Warning, "Level map %s: layer \"%s\" is %dx%d, not the map's %dx%d; left out",
                      mapName(), layer.name.c_str(), layer.width, layer.height, width, height);
        return;
    }
    // The cells are stored row by row but pushed column by column, from left to right. In a map 10
    // cells wide, column 2 of row 1 is read at 1 * 10 + 2 = 12.
    for (int column = 0; column < width; ++column) {
        for (int row = 0; row < height; ++row) {
            const uint32_t value =
                layer.cells[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)];
            if (value == 0) {
                continue;
            }
            mapdata cell;
            cell.column = column;
            cell.row = row;
            // The mirror flag shares the 32 bits with the tile number, so it is masked out here
            // and kept in flippedX. Other bits stay in gid.
            cell.gid = static_cast<int32_t>(value & ~LevelMapConfig::kFlippedXBit);
            cell.layerKind = kind;
            cell.flippedX = (value & LevelMapConfig::kFlippedXBit) != 0;
            _mapDataQueue.push(cell);
        }
    }
}

void LevelMapHandler::readEventGroup(const engine::TMXObjectGroupInfo& group, float s) {
    for (const engine::TMXObjectInfo& object : group.objects) {
        const float x = object.x * s;
        const float y = object.y * s;
        const float width = object.width * s;
        const float height = object.height * s;

        // If the group holds several start points, the last one wins.
        if (object.name == LevelMapConfig::kStartPoint) {
            _playerStartPoint = {x, y};
            continue;
        }
        int32_t category = 0;
        if (eventCategoryOf(object.name, category)) {
            eventdata area;
            area.x = x;
            area.y = y;
            // Only the size loses its fraction, the corner keeps it: an area 47.9 wide becomes 47.
            // The rectangles of the rules below are not truncated.
            area.height = std::trunc(height);
            area.width = std::trunc(width);
            area.categoryBits = category;
            area.maskBits = LevelMapConfig::kEventMaskBits;
            area.properties = object.toValueMap();
            _eventDataQueue.push(std::move(area));
            continue;
        }

        behavior rule;
        rule.BID = object.getProperty(kObjectBehavior).asInt();
        rule.rect = engine::Rect{x, y, width, height};
        rule.properties = object.toValueMap();
        // Custom rules leave here, before the kind and the period are looked at, so neither
        // property matters for them.
        if (object.name == LevelMapConfig::kCustomEvent) {
            _customBehaviors.push_back(std::move(rule));
            continue;
        }
        const int32_t kbid = object.getProperty(kObjectKind).asInt();
        // A patrol's phase is the frame counter modulo its period.
        if (isPatrol(rule.BID) && object.getProperty(kObjectPeriod).asInt() <= 0) {
            // A period of 0 would make that modulo a division by zero, so the rule is dropped at
            // load.
            engine::logAt(engine::LogLevel::Warning,
                          "Level map %s: object %d (kind %d, BID %d) has Period %d, not positive; left out", mapName(),
                          object.id, kbid, rule.BID, object.getProperty(kObjectPeriod).asInt());
            continue;
        }
        _behaviors[kbid].push_back(std::move(rule));
    }
}

} // namespace Koboru
