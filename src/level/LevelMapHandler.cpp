/*
 * Loads a level map and prepares what the level builds its objects from. Initialisation takes the
 * shared physics world, makes the object pool and scenery sprites, and passes the file to LoadTmx,
 * which resets the old level's state and rebuilds everything from the new map in a fixed order.
 * The remaining methods are lookups on the loaded data: tile to kind, kind and point to behaviour,
 * and cell to position and drawing order.
 */
#include "level/LevelMapHandler.h"

#include "data/PhysicalHelper.h"
#include "engine/base/Log.h"
#include "engine/io/TMXProperties.h"
#include "engine/scene/Node.h"
#include "level/KBObject.h"
#include "level/KBObjectPool.h"
#include "level/KBWorld.h"

#include <cmath>

namespace Koboru {

namespace {

constexpr const char* kPropertySpeed = "speed";
constexpr const char* kPropertyInitAllAtFirst = "init_all_at_first";
constexpr const char* kPropertyGhost = "ghost";
constexpr const char* kPropertyBgNear = "bg-near";
constexpr const char* kPropertyBgMid = "bg-mid";
constexpr const char* kPropertyBgFar = "bg-far";
constexpr const char* kPropertySakura = "sakura";
constexpr const char* kPropertyMask = "mask";
constexpr const char* kPropertyBird = "bird";
constexpr const char* kPropertyDinosaur = "dinosaur";
// Read from the properties of single tiles, unlike the names above, which are properties of the
// whole map.
constexpr const char* kTileKind = "KBID";

// The catalogue hands out an all-default record for a kind it lacks; an entry that is all defaults would show
// nothing and collide with nothing, so it is no loss to treat it the same.
bool hasCatalogueEntry(int32_t kbid) {
    const PhysicalSetting s = PhysicalHelper::getPhysicalSetting(kbid);
    const PhysicalSetting none;
    // One field that differs from the defaults is enough to count as an entry.
    return s.picture != none.picture || s.physical_name != none.physical_name ||
           s.animation_name != none.animation_name || s.animation_max_index != none.animation_max_index ||
           s.animation_interval != none.animation_interval || s.physics_category_bits != none.physics_category_bits ||
           s.physics_mask_bits != none.physics_mask_bits || s.physics_customize != none.physics_customize;
}

} // namespace

LevelMapHandler::LevelMapHandler() = default;

// Defined here, where KBObjectPool is a complete type, because the unique_ptr member has to be
// able to delete it.
LevelMapHandler::~LevelMapHandler() = default;

LevelMapHandler* LevelMapHandler::create(const std::string& tmxFile, const std::string& npcId) {
    auto* handler = new LevelMapHandler();
    if (!handler->initWithTMXFile(tmxFile, npcId)) {
        // Drops the only reference, which destroys the half-made handler; it has not been given to
        // the autorelease pool yet.
        handler->release();
        return nullptr;
    }
    handler->autorelease();
    return handler;
}

bool LevelMapHandler::initWithTMXFile(const std::string& tmxFile, const std::string& npcId) {
    if (!Layer::init()) {
        return false;
    }
    // Loads "misc/physical.json" while the catalogue is still empty.
    PhysicalHelper catalogue;
    _npcId = npcId;
    _world = &KBWorld::getInstance();
    // The pool is given the world node that is set at this moment, so the level has to set its
    // node on the world first.
    _pool = std::make_unique<KBObjectPool>(_world->getWorldNode());
    // Has to come before LoadTmx, which ends by filling in the background.
    createScenerySprites();
    _mapInfo.reset();
    return LoadTmx(tmxFile);
}

bool LevelMapHandler::LoadTmx(const std::string& tmxFile) {
    // The new map is parsed into a local first, so a failure returns before any member or the
    // world has changed.
    engine::TMXMapInfo* info = engine::TMXMapInfo::create(tmxFile);
    if (!info) {
        engine::logAt(engine::LogLevel::Warning, "Level map %s cannot be read; nothing loaded", tmxFile.c_str());
        return false;
    }
    _mapOffset = 0.0f;
    if (_world) {
        _world->setScore(0);
        if (engine::Node* worldNode = _world->getWorldNode()) {
            worldNode->setPosition(_mapOffset, 0.0f);
        }
    }
    // The pool removes them on its next check.
    if (_pool) {
        for (const auto& object : _pool->getUsedList()) {
            object->setIsDead(true);
        }
    }
    _elapsedTime = 0.0f;
    // From here on the steps depend on each other: the properties and the tile table are read from
    // this map, LoadMapData fills the queues, UpdateGround makes the first objects from them, and
    // LoadBackGround uses the properties.
    _mapInfo = info;
    readMapProperties();
    LoadTilesMapping();
    LoadMapData();
    UpdateGround();
    LoadBackGround();
    return true;
}

void LevelMapHandler::readMapProperties() {
    const engine::TMXMapInfo& map = *_mapInfo;
    // Filled from scratch and stored whole at the end, so no value of the previous map survives a
    // reload.
    MapProperties p;
    p.speed = map.getProperty(kPropertySpeed).asFloat();
    // "inf" or "nan" would stop the streaming frontier for good; a still world is the missing property's reading.
    if (!std::isfinite(p.speed)) {
        engine::logAt(engine::LogLevel::Warning, "Level map %s: speed is not a number; 0 is used", mapName());
        p.speed = 0.0f;
    }
    p.initAllAtFirst = map.getProperty(kPropertyInitAllAtFirst).asBool();
    p.ghost = map.getProperty(kPropertyGhost).asBool();
    p.bgNear = map.getProperty(kPropertyBgNear).asString();
    p.bgMid = map.getProperty(kPropertyBgMid).asString();
    p.bgFar = map.getProperty(kPropertyBgFar).asString();
    p.sakura = map.getProperty(kPropertySakura).asBool();
    p.mask = map.getProperty(kPropertyMask).asString();
    p.bird = map.getProperty(kPropertyBird).asBool();
    p.dinosaur = map.getProperty(kPropertyDinosaur).asBool();
    _properties = std::move(p);
}

void LevelMapHandler::LoadTilesMapping() {
    _tilesMapping.clear();
    if (!_mapInfo) {
        return;
    }
    for (const auto& [gid, properties] : _mapInfo->getTileProperties()) {
        const int32_t kbid = engine::tmx::findProperty(properties, kTileKind).asInt();
        // Kind 0 skips the catalogue check and is stored as it is; getKBID gives 0 for it just as
        // for a tile that is not in the table.
        if (kbid != 0 && !hasCatalogueEntry(kbid)) {
            engine::logAt(engine::LogLevel::Warning,
                          "Level map %s: tile %u is kind %d, which the physical-object catalogue lacks; left out",
                          mapName(), gid, kbid);
            continue;
        }
        _tilesMapping[static_cast<int32_t>(gid)] = kbid;
    }
}

int32_t LevelMapHandler::getKBID(int32_t gid) const {
    const auto it = _tilesMapping.find(gid);
    return it == _tilesMapping.end() ? 0 : it->second;
}

LevelMapHandler::behavior* LevelMapHandler::FindBehavior(int32_t kbid, const engine::Vec2& point) {
    const auto it = _behaviors.find(kbid);
    if (it == _behaviors.end()) {
        return nullptr;
    }
    for (behavior& candidate : it->second) {
        if (candidate.rect.containsPoint(point)) {
            // Where rectangles overlap, the earliest in the list wins. The pointer leads into the
            // list itself, so changes made through it stay, and it must not be kept once the lists
            // are rebuilt.
            return &candidate;
        }
    }
    return nullptr;
}

engine::Vec2 LevelMapHandler::getCellPosition(const mapdata& cell) const {
    // Rows count down from the top while y runs up, hence the reversal: with 10 rows of 32-pixel
    // tiles, row 0 stands at y = 288 and row 9 at y = 0.
    return {_tileSize.width * static_cast<float>(cell.column),
            _tileSize.height * (_mapSize.height - static_cast<float>(cell.row) - 1.0f)};
}

int LevelMapHandler::getCellZOrder(const mapdata& cell) const {
    // A row is always less than the map height, so kinds never mix: at height 10, kind 1 ends at
    // 19 (row 9) and kind 2 starts at 20 (row 0). Within a kind, lower rows are drawn over higher
    // ones.
    return cell.layerKind * static_cast<int>(_mapSize.height) + cell.row;
}

const char* LevelMapHandler::mapName() const {
    // Falls back to an empty name before the first load, so log lines can print it without a
    // check.
    return _mapInfo ? _mapInfo->getTMXFileName().c_str() : "";
}

} // namespace Koboru
