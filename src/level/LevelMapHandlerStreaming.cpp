/*
 * Advances the level map each frame: it turns queued tile cells and event areas into pooled
 * objects as the scroll nears them, steps the physics world and keeps the camera on the cat.
 * updateWithPlayerLocation sets the order: streaming, world step, custom events if the cat moved,
 * pool check, camera. Streaming and camera share _mapOffset, the horizontal scroll, which goes
 * negative as the map moves left and which scrollBy changes for world and background together. The
 * action factory has to be installed before tiles are streamed in, or their movement behaviours
 * get no action.
 */
#include "level/LevelMapHandler.h"

#include "engine/base/Log.h"
#include "engine/io/TMXProperties.h"
#include "level/IPlayer.h"
#include "level/KBObject.h"
#include "level/KBObjectPool.h"
#include "level/KBWorld.h"
#include "level/LevelMapStreamingConfig.h"
#include "record/GameRecord.h"

#include <algorithm>
#include <cmath>

namespace Koboru {

using namespace LevelMapStreaming;

namespace {

constexpr const char* kBehaviorId = "BID";
constexpr const char* kDialogType = "TYPE";
constexpr const char* kDynamicDialog = "Dynamic";
constexpr const char* kDialogNpc = "NPCID";

// Movement behaviour types as the behaviours number them.
constexpr int kActionPatrolWaitPlayer = 0;
constexpr int kActionMove = 1;
constexpr int kActionPatrol = 2;
constexpr int kActionMoveDistance = 3;

// The function-local static is built on first use, so a factory can be installed even during the
// static initialisation of another source file.
LevelMapHandler::ActionFactory& actionFactory() {
    static LevelMapHandler::ActionFactory factory;
    return factory;
}

// The movement type a behaviour code gives, or -1 for a code that gives none.
int actionTypeOf(int bid) {
    using namespace LevelMapConfig;
    switch (bid) {
    case kBidMove:
        return kActionMove;
    case kBidPatrolWaitPlayer:
        return kActionPatrolWaitPlayer;
    case kBidPatrolNoWaitPlayer:
        return kActionPatrol;
    case kBidMoveDistance:
        return kActionMoveDistance;
    default:
        return -1;
    }
}

// The pool's objects get their contact behaviours from the factory the behaviours install on KBObject; this
// reaches the same factory for the event areas that ask for one by their "BID".
struct ContactMaker : KBObject {
    using KBObject::makeContact;
};

} // namespace

void LevelMapHandler::setActionFactory(ActionFactory factory) {
    actionFactory() = std::move(factory);
}

// Both loops stop at the first entry at or beyond the frontier, so they rely on the queues handing
// out the smallest column or x first. Without a pool nothing is taken off the queues.
void LevelMapHandler::UpdateGround() {
    if (!_pool) {
        return;
    }
    const float ahead = _elapsedTime * _properties.speed;
    const float tileWidth = _tileSize.width;
    float columns = kAllColumns;
    if (!_properties.initAllAtFirst && tileWidth > 0.0f) {
        // With 32 px tiles, a start at offset 0 and time 0 gives 720 / 32 = 22.5, so columns 0 to
        // 22 are made. At offset -320 with less than 320 px of elapsed travel it is 1160 / 32 =
        // 36.25, columns up to 36.
        columns = (ahead < -_mapOffset ? kFrontierAhead - _mapOffset : kStartFrontier + ahead) / tileWidth;
    }
    while (!_mapDataQueue.empty() && static_cast<float>(_mapDataQueue.top().column) < columns) {
        const mapdata cell = _mapDataQueue.top();
        _mapDataQueue.pop();
        // A cell whose gid maps to 0 is dropped from the queue without an object.
        if (const int32_t kbid = getKBID(cell.gid)) {
            makeCellObject(cell, kbid);
        }
    }

    const float eventFrontier = std::max(kFrontierAhead - _mapOffset, kStartFrontier + ahead);
    while (!_eventDataQueue.empty() && _eventDataQueue.top().x < eventFrontier) {
        const eventdata area = _eventDataQueue.top();
        _eventDataQueue.pop();
        makeEventArea(area);
    }
}

void LevelMapHandler::makeCellObject(const mapdata& cell, int32_t kbid) {
    KBObject* object = _pool->getResource(kbid);
    object->SetID(kbid);
    const engine::Vec2 corner = getCellPosition(cell);
    object->SetXYSA(corner.x, corner.y, 0.0f, 0.0f);
    object->setFlippedX(cell.flippedX);
    if (const behavior* rule = FindBehavior(kbid, corner)) {
        const int type = actionTypeOf(rule->BID);
        if (type >= 0) {
            object->setActionMeta(rule->properties);
            const ActionFactory& factory = actionFactory();
            object->SetUpdateAction(factory ? factory(type, rule->properties) : nullptr);
        } else if (rule->BID == LevelMapConfig::kBidDialog) {
            // Works on a copy, so the NPC of this trip is not written into the rule that other
            // cells may match.
            engine::ValueMap dialog = rule->properties;
            if (engine::tmx::findProperty(dialog, kDialogType).asString() == kDynamicDialog) {
                dialog[kDialogNpc] = engine::Value(_npcId);
            }
            object->setDialogMeta(dialog);
            object->SetDialogEvent();
        }
    }
    object->setLocalZOrder(getCellZOrder(cell));
    object->ShowOnMap();
}

void LevelMapHandler::makeEventArea(const eventdata& area) {
    KBObject* object = _pool->getResource(KBObjectConfig::kEventAreaKind);
    object->SetID(KBObjectConfig::kEventAreaKind, area.width, area.height, area.categoryBits, area.maskBits);
    object->SetXYSA(area.x, area.y, 0.0f, 0.0f);
    // For y = 64 on a map 20 tiles high the order is 64 + 2 * 20 = 104.
    object->setLocalZOrder(static_cast<int>(area.y + static_cast<float>(kEventAreaZMapHeights) * _mapSize.height));
    object->setDialogMeta(area.properties);
    const int bid = engine::tmx::findProperty(area.properties, kBehaviorId).asInt();
    if (bid == LevelMapConfig::kBidNone) {
        // Event areas read BID 4 as a check point.
        object->SetContact(ContactMaker::makeContact(KBObjectContactCheckPoint));
    } else if (bid == LevelMapConfig::kBidDialog) {
        object->SetDialogEvent();
    }
    object->ShowOnMap();
}

void LevelMapHandler::addPlayer(KBObject* cat) {
    IPlayer* controls = dynamic_cast<IPlayer*>(cat);
    // The cast of a null cat is null as well, so either failure leaves _player and the world
    // unchanged.
    if (!cat || !controls) {
        engine::logAt(engine::LogLevel::Warning, "Level map %s: the cat is missing; nothing placed", mapName());
        return;
    }
    _player = cat;
    cat->SetXYSA(_playerStartPoint.x, _playerStartPoint.y, kCatSpeed, kCatDirection);
    if (engine::Node* worldNode = _world ? _world->getWorldNode() : nullptr) {
        worldNode->addChild(cat, static_cast<int>(static_cast<float>(kCatZMapHeights) * _mapSize.height + 1.0f));
    }
    if (_world) {
        _world->setPlayer(controls);
    }
    controls->setCheckPoint(static_cast<int>(_playerStartPoint.x));
    cat->ShowOnMap();
    if (_properties.ghost) {
        GameRecord& record = GameRecord::getInstance();
        // The count is read before the counter is cleared, so the ghosts are handed to one cat and
        // not again on the next map.
        const int ghosts = record.GetSystemItemCount(kGhostSizeKey);
        record.SetSystemItemCount(kGhostSizeKey, 0);
        controls->addGhost(ghosts);
    }
}

// Gives null until addPlayer has accepted a cat, so callers must check the result.
IPlayer* LevelMapHandler::playerControls() const {
    return dynamic_cast<IPlayer*>(_player.get());
}

void LevelMapHandler::updateWithPlayerLocation(float /*dt*/) {
    if (_sceneryCallback) {
        (this->*_sceneryCallback)();
    }
    // Kept by value, since the world step may move the cat and the comparison below needs the old
    // position.
    const engine::Vec2 before = _player ? _player->getPosition() : engine::Vec2{};
    UpdateGround();
    if (_world) {
        // The step is fixed per call, not measured: speed 2.7 advances the world by 0.045 s.
        _world->update(_properties.speed * kFrameSeconds);
    }
    if (_player) {
        const engine::Vec2 after = _player->getPosition();
        if (after.x != before.x || after.y != before.y) {
            CheckCustomBehavior();
        }
    }
    if (_pool) {
        _pool->checkPool();
    }
    updateCamera();
}

void LevelMapHandler::updateCamera() {
    if (!_player) {
        return;
    }
    const float catX = _player->getPosition().x;
    // Pixels the map can still scroll before its right edge meets the view's: a 3200 px map in a
    // 640 px view at offset -100 leaves 2460.
    const float remaining = _mapOffset + _mapSize.width * _tileSize.width - getContentSize().width;
    float lead = _mapOffset + catX - kCatScreenX;
    if (remaining > 0.0f && lead > 0.0f) {
        scrollBy(std::min(lead, remaining));
        lead = _mapOffset + catX - kCatScreenX;
    }
    if (lead < 0.0f) {
        // The offset is zero or negative, so the larger value stops the way back at the map's left
        // edge: lead -50 at offset -20 scrolls by -20 and ends at 0.
        scrollBy(std::max(lead, _mapOffset));
    }
}

// A positive step moves the map left. The world gets the new total offset, the background only the
// change.
void LevelMapHandler::scrollBy(float step) {
    _mapOffset -= step;
    if (_world) {
        _world->updatePosition({_mapOffset, 0.0f});
    }
    backGroundUpdate(-step);
}

void LevelMapHandler::UpdateDialogStatus() {
    if (!_pool) {
        return;
    }
    for (const auto& object : _pool->getUsedList()) {
        if (object->getKBID() == kSpeechBubbleKind) {
            object->UpdateDialogPicture();
        }
    }
}

} // namespace Koboru
