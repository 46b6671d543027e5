#pragma once

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Value.h"
#include "engine/base/Vec2.h"
#include "engine/io/TMXMapInfo.h"
#include "engine/scene/Layer.h"
#include "engine/sprites/Sprite.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

class b2Body;

namespace Koboru {

class IKBObjectAction;
class IPlayer;
class KBObject;
class KBObjectPool;
class KBWorld;

// Names and numbers the level maps are written with.
namespace LevelMapConfig {
// Tile layers and the layer kind of the objects made from them; the kind sets their drawing order
// (z-order = kind * map height + row). The cat stands at kind 4, so "front" is the only kind drawn over it.
constexpr int kKindDefault = 0;
constexpr int kKindObject = 1;
constexpr int kKindObject2 = 2;
constexpr int kKindDialog = 3;
constexpr int kKindCat = 4;
constexpr int kKindFront = 5;
constexpr const char* kLayerDefault = "default";
constexpr const char* kLayerObject = "object";
constexpr const char* kLayerObject2 = "object2";
constexpr const char* kLayerDialogCondition = "dialogCondition";
constexpr const char* kLayerFront = "front";
// The dialog layer's name when the level's NPC has none: a map may still hold a layer literally called so.
constexpr const char* kNoDialogLayer = "none";
// Layer property of "dialogCondition": a condition string that must hold for the layer to be read.
constexpr const char* kLayerCondition = "condition";

// The one object group read, and its object names.
constexpr const char* kEventGroup = "event";
constexpr const char* kStartPoint = "start_point";
constexpr const char* kCustomEvent = "custom_event";
constexpr const char* kFinishPoint = "finish_point";
constexpr const char* kWallPoint = "wall_point";
constexpr const char* kClickEvent = "click_event";
constexpr const char* kCheckPoint = "check_point";

// Box2D collision categories of the event areas, and the mask they all get.
constexpr int32_t kFinishCategory = 0x8000;
constexpr int32_t kWallCategory = 0x0001;
constexpr int32_t kClickCategory = 0x0000;
constexpr int32_t kCheckPointCategory = 0x0004;
constexpr int32_t kEventMaskBits = 0xFFFF;

// Behaviour codes ("BID") of behaviour objects. The two patrols take their phase modulo "Period".
constexpr int kBidMove = 1;
constexpr int kBidPatrolWaitPlayer = 2;
constexpr int kBidDialog = 3;
constexpr int kBidNone = 4;
constexpr int kBidPatrolNoWaitPlayer = 5;
constexpr int kBidMoveDistance = 6;

// Bit 31 of a cell value: the tile is drawn mirrored left-right. The other flip bits stay in the gid.
constexpr uint32_t kFlippedXBit = 0x80000000u;
} // namespace LevelMapConfig

// The level's tile map turned into what the level is made of, without drawing it as a tile map: every non-empty
// cell of the recognised tile layers becomes a queued cell record, the "event" group gives the cat's start point,
// queued event areas (finish, wall, click, check point) and behaviour rectangles, and the map properties give the
// simulation speed and the scenery. Loading only fills the queues, ordered so that their tops are the leftmost
// records; the level then makes map objects from them as the cat approaches, and a behaviour filed under a kind
// applies to a tile object of that kind whose bottom-left corner its rectangle holds.
//
// Units: map pixels, origin at the map's bottom-left, y up. Object coordinates are the TMX reader's points
// multiplied by the Director's content scale factor rounded toward zero; a cell (column, row) stands at
// (tile width * column, tile height * (map height - row - 1)), row 0 being the top row as the file stores it.
//
// Bad content is left out piece by piece with a log line: a map that cannot be read (create gives nullptr, and
// LoadTmx false with the previous map kept), a tile layer whose size is not the map's, a tile whose kind has no
// entry in the physical-object catalogue (its cells then map to no kind and are never made), and a patrol
// behaviour whose "Period" is not positive.
class LevelMapHandler : public engine::Layer {
public:
    // One non-empty cell of a recognised tile layer.
    struct mapdata {
        int32_t column = 0;    // 0 at the map's left edge
        int32_t row = 0;       // as stored, 0 at the map's top edge
        int32_t gid = 0;       // cell value with bit 31 cleared; vertical and diagonal flip bits stay
        int32_t layerKind = 0; // LevelMapConfig::kKind*
        bool flippedX = false; // bit 31 of the cell value

        // Ranks below: further right, or further down in the same column; the queue's top is the leftmost cell.
        bool operator<(const mapdata& other) const {
            return column > other.column || (column == other.column && row > other.row);
        }
    };

    // One finish, wall, click or check-point area, pixels.
    struct eventdata {
        float x = 0.0f;      // left edge
        float y = 0.0f;      // bottom edge
        float height = 0.0f; // rounded toward zero to a whole number
        float width = 0.0f;  // rounded toward zero to a whole number
        int32_t categoryBits = 0;
        int32_t maskBits = LevelMapConfig::kEventMaskBits;
        // Every property of the TMX object, with its attributes ("name", "x", ... in reader points).
        engine::ValueMap properties;

        // Ranks below: further right, or higher at the same x; the queue's top is the leftmost, lowest area.
        bool operator<(const eventdata& other) const { return x > other.x || (x == other.x && y > other.y); }
    };

    // A behaviour rectangle of the "event" group.
    struct behavior {
        int32_t BID = 0;
        engine::Rect rect; // pixels, bottom-left origin
        // Every property of the TMX object, as for eventdata; the level may change its own copy ("Done").
        engine::ValueMap properties;
    };

    // Map properties; a missing one reads as 0, false or empty.
    struct MapProperties {
        // Simulation time scale: each displayed frame advances the world by speed / 60 s; 0 stops it.
        float speed = 0.0f;
        // Make every tile object when the map loads instead of streaming them in.
        bool initAllAtFirst = false;
        // The cat is followed by ghosts.
        bool ghost = false;
        // Picture files of the near, middle and far background rows.
        std::string bgNear;
        std::string bgMid;
        std::string bgFar;
        // Falling blossoms on the near background row.
        bool sakura = false;
        // Picture laid over the whole screen; empty for none.
        std::string mask;
        // Scenery: flying birds, a walking dinosaur.
        bool bird = false;
        bool dinosaur = false;
    };

    using MapDataQueue = std::priority_queue<mapdata>;
    using EventDataQueue = std::priority_queue<eventdata>;
    using BehaviorList = std::vector<behavior>;
    // Ordered by kind; each list in the order its objects appear in the group.
    using BehaviorMap = std::map<int32_t, BehaviorList>;

    // The layer with the map loaded, auto-released; nullptr (and a log line) when the map cannot be read.
    // tmxFile is the asset path; npcId is the NPC drawn for this level (it chooses the dialog layer).
    static LevelMapHandler* create(const std::string& tmxFile, const std::string& npcId);
    // Loads the physical-object catalogue the first time, keeps npcId, takes the physics world and loads the
    // map; false when the map cannot be read.
    bool initWithTMXFile(const std::string& tmxFile, const std::string& npcId);

    // Replaces the loaded map: the map offset and elapsed time go back to 0, the world's score to 0 and its world
    // node (when it has one) to (offset, 0); the map properties are read, then LoadTilesMapping and LoadMapData.
    // A map that cannot be read leaves everything as it was and gives false.
    bool LoadTmx(const std::string& tmxFile);
    // Rebuilds the gid -> kind table from the tile properties ("KBID").
    void LoadTilesMapping();
    // Rebuilds the start point, both queues and the behaviour lists from the tile layers and the "event" group.
    void LoadMapData();

    engine::Vec2 getPlayerStartPoint() const { return _playerStartPoint; }
    void setPlayerStartPoint(const engine::Vec2& point) { _playerStartPoint = point; }

    // The parsed map; nullptr only while a handler has never loaded one.
    engine::TMXMapInfo* getMapInfo() const { return _mapInfo.get(); }
    const engine::Size& getTileSize() const { return _tileSize; } // pixels
    const engine::Size& getMapSize() const { return _mapSize; }   // tiles
    const MapProperties& getMapProperties() const { return _properties; }
    float getSpeed() const { return _properties.speed; }
    bool getInitAllAtFirst() const { return _properties.initAllAtFirst; }
    const std::string& getNpcId() const { return _npcId; }
    // The layer read as the dialog layer by the last LoadMapData.
    const std::string& getDialogLayerName() const { return _dialogLayerName; }

    // Kind of the tile with this gid (flip bits included, as the cell record keeps them); 0 for none.
    int32_t getKBID(int32_t gid) const;
    const std::unordered_map<int32_t, int32_t>& getTilesMapping() const { return _tilesMapping; }

    // The queues are consumed by the level as it makes objects from them.
    MapDataQueue& getMapDataQueue() { return _mapDataQueue; }
    EventDataQueue& getEventDataQueue() { return _eventDataQueue; }
    BehaviorMap& getBehaviors() { return _behaviors; }
    BehaviorList& getCustomBehaviors() { return _customBehaviors; }
    // The behaviour that applies to a tile object of kind kbid whose bottom-left corner is at point (pixels):
    // the first of that kind's list whose rectangle holds it (edges included); nullptr for none.
    behavior* FindBehavior(int32_t kbid, const engine::Vec2& point);

    // Where the object of a cell record stands (its bottom-left corner, pixels) and its z-order.
    engine::Vec2 getCellPosition(const mapdata& cell) const;
    int getCellZOrder(const mapdata& cell) const;

    // Horizontal scroll of the map, pixels: 0 at the start, negative as the map scrolls left.
    float getMapOffset() const { return _mapOffset; }
    void setMapOffset(float offset) { _mapOffset = offset; }
    // Seconds; 0 in the level flow, but it enters the streaming frontier.
    float getElapsedTime() const { return _elapsedTime; }
    void setElapsedTime(float seconds) { _elapsedTime = seconds; }

    // What the level scene does for the set pieces. A hook left empty is skipped, and a talk that cannot be
    // opened counts as ended at once, so a level without its scene still runs its set pieces to the end.
    struct LevelSceneHooks {
        std::function<void()> pause;
        std::function<void()> resume;
        // A story talk (story file, key, step as text) over the level; onEnd runs when it closes.
        std::function<void(const std::string& story, const std::string& key, const std::string& step,
                           std::function<void()> onEnd)>
            openTalk;
        // The quest talk of key; onEnd gets the item the talk gave, 0 for none.
        std::function<void(const std::string& questKey, std::function<void(int itemId)> onEnd)> openQuestTalk;
        // Ends the level (a ride whose quest talk was not completed).
        std::function<void()> finish;
        // The tutorial hint mask over rect (design space) on the level scene.
        std::function<void(const engine::Rect& rect, int zOrder)> showHint;
        // The level's key, for the per-level reward counters.
        std::function<std::string()> levelKey;
    };
    void setSceneHooks(LevelSceneHooks hooks) { _hooks = std::move(hooks); }

    // Movement behaviours are made through this factory from a behaviour's type (0 patrol waiting for the cat,
    // 1 move, 2 patrol, 3 move a distance) and properties; it returns an autoreleased behaviour or null. The
    // behaviours install it; without one, objects with a movement behaviour stand still.
    using ActionFactory = std::function<IKBObjectAction*(int type, const engine::ValueMap& properties)>;
    static void setActionFactory(ActionFactory factory);

    // The slide and its trigger and the tutorial wall counter outlive the level; this puts them back to the
    // start of the process (tests only), and drops the action factory.
    static void ResetSharedState();
    static int getTutorialWallCounter();
    static bool getSlideTrigger();
    static KBObject* getSlideObject();

    // The frame step, once per displayed frame (dt is not used): scenery, streaming, the world's step, the set
    // pieces, removal of dead objects and the camera.
    void updateWithPlayerLocation(float dt);
    // Makes objects from the queues up to the frontiers: cells whose column starts left of the tile frontier and
    // event areas whose left edge is left of the event frontier. Before the first scroll tiles come up to 720 px
    // and areas up to 840 px; after it both come up to 840 px right of the visible left edge.
    void UpdateGround();
    // The three rows' pictures, the blossoms, the mask and the scenery spawner from the map properties.
    void LoadBackGround();
    // Scrolls the rows by dx pixels (the near row fully, the middle 1/7, the far 1/14), wrapping their copies.
    void backGroundUpdate(float dx);
    // Places the cat at the start point and adds it to the world node; cat must also be an IPlayer (the level's
    // Player is). Ghosts follow when the map asks for them.
    void addPlayer(KBObject* cat);

    // Runs the set piece of every custom-event rectangle that holds the cat.
    void CheckCustomBehavior();
    // Puts the slide up (on) or takes it away; nothing when on is the last trigger value.
    void TapirSliderAction(bool on);
    // The cat slides down when it stands idle on the ground.
    void TapirSliderAnimation();
    // Hangs the cabins from the hub and turns it; nothing without a hub.
    void FerrisWheelAnimation();
    // Opens the tutorial wall the counter names and tells its talk; nothing when no wall has that id.
    void BeginnerShowNext();
    // The quest talk, then the cat rides the dinosaur; nothing without a dinosaur.
    void DinosaurRideAnimation();
    void AddBirdEnvirment();
    void AddDinosaurEnvirment();
    // Refreshes the picture of every speech bubble in use (after a talk may have changed the quests).
    void UpdateDialogStatus();

    KBObjectPool* getPool() const { return _pool.get(); }
    KBObject* getPlayer() const { return _player.get(); }
    // The sprite of a background row (0 near, 1 middle, 2 far) in a role (0 left, 1 current, 2 right).
    engine::Sprite* getBackground(int row, int role) const;
    engine::Sprite* getMaskSprite() const { return _mask.get(); }
    using SceneryCallback = void (LevelMapHandler::*)();
    SceneryCallback getSceneryCallback() const { return _sceneryCallback; }

protected:
    LevelMapHandler();
    ~LevelMapHandler() override;

private:
    void readMapProperties();
    void readTileLayer(const engine::TMXLayerInfo& layer, int32_t kind);
    // scale: the content scale factor's whole part.
    void readEventGroup(const engine::TMXObjectGroupInfo& group, float scale);
    // The kind of a tile layer by its name, or -1 for a layer that is not read.
    int32_t layerKindOf(const std::string& layerName) const;
    const char* mapName() const;

    KBWorld* _world = nullptr; // the process-wide world
    engine::RefPtr<engine::TMXMapInfo> _mapInfo;
    engine::Size _tileSize;
    engine::Size _mapSize;
    std::unordered_map<int32_t, int32_t> _tilesMapping;
    MapDataQueue _mapDataQueue;
    EventDataQueue _eventDataQueue;
    BehaviorMap _behaviors;
    BehaviorList _customBehaviors;
    engine::Vec2 _playerStartPoint;
    MapProperties _properties;
    std::string _npcId;
    std::string _dialogLayerName;
    float _mapOffset = 0.0f;
    float _elapsedTime = 0.0f;

    void createScenerySprites();
    // Lets each row's copies draw only the pixel rows a player can see (SceneryCover).
    void cutHiddenSceneryRows();
    // Moves the map by step pixels to the left (negative: right) and the world and rows with it.
    void scrollBy(float step);
    void updateCamera();
    void makeCellObject(const mapdata& cell, int32_t kbid);
    void makeEventArea(const eventdata& area);
    // A set-piece object of kind placed at (x, y) bottom-left, drawn over the map and shown.
    KBObject* makeSetPieceObject(int kbid, float x, float y, float speed, int zOrder);
    // The first object in use of the kind (pool order), or null.
    KBObject* findUsed(int kbid) const;
    IPlayer* playerControls() const;
    void hangCabin(b2Body* hub, KBObject& cabin, int index);
    void finishRide(const std::string& questKey, int countBefore, int itemId);
    void pauseScene() const;
    void resumeScene() const;

    std::unique_ptr<KBObjectPool> _pool;
    // [row][role]: rows near, middle, far; roles left, current, right.
    std::array<std::array<engine::RefPtr<engine::Sprite>, 3>, 3> _backgrounds;
    engine::RefPtr<engine::Sprite> _mask;
    SceneryCallback _sceneryCallback = nullptr;
    engine::RefPtr<KBObject> _player;
    LevelSceneHooks _hooks;
};

} // namespace Koboru
