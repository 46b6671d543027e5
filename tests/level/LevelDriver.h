#pragma once

// A platform level without the level scene, for tests and benchmarks: the real physics world on a world node in
// a running scene on the null renderer, a small physical catalogue with sprite frames for its pictures, a level
// map loaded through LevelMapHandler from TMX text or an asset file, every queued cell and event area turned
// into a map object through the pool up front (as a map with "init_all_at_first" is), and the dressed cat placed
// at the map's start point. A frame steps the world by the map's speed, drops the dead objects and runs one
// engine frame, so blinks and other actions advance with the physics.
//
// The map objects' real contact behaviours are not part of the level core, so the driver installs stand-ins
// that do what the level needs to be checked: a coin is taken (it dies and the world's score rises), a trap
// hurts the cat. Finish areas need none: the world itself sets its clear flag.
//
// Header only, so the level tests and the level benchmark can both compile it.

#include "CallbackContact.h"
#include "CatSkeletonFixture.h"

#include "data/ItemHelper.h"
#include "data/PhysicalHelper.h"
#include "engine/actions/AnimationCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/testing/Frames.h"
#include "engine/testing/TestEnvironment.h"
#include "level/IKBObjectAction.h"
#include "level/IKBObjectContact.h"
#include "level/IPlayer.h"
#include "level/KBObject.h"
#include "level/KBObjectPool.h"
#include "level/KBWorld.h"
#include "level/LevelMapHandler.h"
#include "level/Player.h"
#include "level/SkeletonOperation.h"
#include "record/GameRecord.h"
#include "story/QuestManager.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace level_driver {

using Koboru::KBObject;
using Koboru::KBWorld;
using Koboru::LevelMapHandler;
using Koboru::Player;

constexpr float kTile = 32.0f;
constexpr float kPtm = Koboru::KBPhysics::kPtmRatio;
// Height of a standing cat's body origin above the ground's top: its foot edge lies this far below, pixels.
constexpr float kStandingHeight = 0.9375f * kPtm;

// Kinds of the driver's catalogue; each tile of the map's tileset stands for one (gid = index + 1).
namespace kind {
constexpr int kGround = 101; // 32 x 32, solid
constexpr int kCoin = 301;   // 32 x 32, treasure
constexpr int kTrap = 401;   // 32 x 16, trap
constexpr int kPlank = 460;  // 32 x 32, one-way platform
constexpr int kMover = 501;  // 32 x 32, solid (moved by a behaviour)
} // namespace kind

// Map characters: tiles, the cat's start (its bottom-left at the cell's) and a one-cell finish area.
struct Tile {
    char symbol;
    int kbid;
    const char* picture;
    float height;
};
constexpr Tile kTiles[] = {{'#', kind::kGround, "ground.png", 32.0f},
                           {'o', kind::kCoin, "coin.png", 32.0f},
                           {'^', kind::kTrap, "spike.png", 16.0f},
                           {'=', kind::kPlank, "plank.png", 32.0f},
                           {'M', kind::kMover, "mover.png", 32.0f}};
constexpr char kStartSymbol = 'S';
constexpr char kFinishSymbol = 'E';

constexpr const char* kCatalogue = R"({"info": [
  {"kbid": 101, "picture": "ground.png", "physics_category_bits": 1, "physics_mask_bits": 65535},
  {"kbid": 301, "picture": "coin.png", "physics_category_bits": 4, "physics_mask_bits": 65535},
  {"kbid": 401, "picture": "spike.png", "physics_category_bits": 8, "physics_mask_bits": 65535},
  {"kbid": 460, "picture": "plank.png", "physics_category_bits": 64, "physics_mask_bits": 65535},
  {"kbid": 501, "picture": "mover.png", "physics_category_bits": 1, "physics_mask_bits": 65535}
]})";

// TMX text of a level drawn as rows of characters (top row first, all of one length) on the "default" layer,
// with the map properties a level needs and any extra objects of the "event" group.
class MapText {
public:
    explicit MapText(std::vector<std::string> rows) : _rows(std::move(rows)) {}

    MapText& property(const std::string& name, const std::string& type, const std::string& value) {
        _properties += "<property name=\"" + name + "\" type=\"" + type + "\" value=\"" + value + "\"/>";
        return *this;
    }
    // A behaviour rectangle (bottom-left corner and size, pixels) for objects of a kind.
    MapText& behavior(int kbid, int bid, float left, float bottom, float width, float height,
                      const std::string& moreProperties = "") {
        const std::string props = "<property name=\"KBID\" type=\"int\" value=\"" + std::to_string(kbid) +
                                  "\"/><property name=\"BID\" type=\"int\" value=\"" + std::to_string(bid) + "\"/>" +
                                  moreProperties;
        _events += object("behavior", left, bottom, width, height, props);
        return *this;
    }

    int width() const { return _rows.empty() ? 0 : static_cast<int>(_rows.front().size()); }
    int height() const { return static_cast<int>(_rows.size()); }

    std::string str() const {
        const int w = width();
        const int h = height();
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" "
                          "orientation=\"orthogonal\" width=\"" +
                          std::to_string(w) + "\" height=\"" + std::to_string(h) +
                          "\" tilewidth=\"32\" tileheight=\"32\"><properties>"
                          "<property name=\"speed\" type=\"float\" value=\"1\"/>"
                          "<property name=\"init_all_at_first\" type=\"bool\" value=\"true\"/>" +
                          _properties + "</properties>";
        xml += "<tileset firstgid=\"1\" name=\"level\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"8\" "
               "columns=\"8\"><image source=\"level.png\" width=\"256\" height=\"32\"/>";
        for (size_t i = 0; i < std::size(kTiles); ++i) {
            xml += "<tile id=\"" + std::to_string(i) + "\"><properties><property name=\"KBID\" type=\"int\" value=\"" +
                   std::to_string(kTiles[i].kbid) + "\"/></properties></tile>";
        }
        xml += "</tileset><layer name=\"default\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
               "\"><data encoding=\"csv\">";
        std::string events = _events;
        xml.reserve(xml.size() + static_cast<size_t>(w * h) * 2);
        for (int row = 0; row < h; ++row) {
            for (int column = 0; column < w; ++column) {
                const char symbol = _rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
                const float left = kTile * static_cast<float>(column);
                const float bottom = kTile * static_cast<float>(h - row - 1);
                if (symbol == kStartSymbol) {
                    events += object(Koboru::LevelMapConfig::kStartPoint, left, bottom, 0.0f, 0.0f, "");
                } else if (symbol == kFinishSymbol) {
                    events += object(Koboru::LevelMapConfig::kFinishPoint, left, bottom, kTile, kTile, "");
                }
                if (row || column) {
                    xml += ',';
                }
                xml += std::to_string(gidOf(symbol));
            }
        }
        xml += "</data></layer><objectgroup name=\"event\">" + events + "</objectgroup></map>\n";
        return xml;
    }

private:
    static int gidOf(char symbol) {
        for (size_t i = 0; i < std::size(kTiles); ++i) {
            if (kTiles[i].symbol == symbol) {
                return static_cast<int>(i) + 1;
            }
        }
        return 0;
    }
    // The file keeps an object's top-left corner, y down from the map's top.
    std::string object(const std::string& name, float left, float bottom, float width, float height,
                       const std::string& props) const {
        const float top = kTile * static_cast<float>(this->height()) - bottom - height;
        std::string xml = "<object name=\"" + name + "\" x=\"" + std::to_string(left) + "\" y=\"" +
                          std::to_string(top) + "\" width=\"" + std::to_string(width) + "\" height=\"" +
                          std::to_string(height) + "\"";
        return props.empty() ? xml + "/>" : xml + "><properties>" + props + "</properties></object>";
    }

    std::vector<std::string> _rows;
    std::string _properties;
    std::string _events;
};

class LevelDriver {
public:
    static constexpr const char* kMapFile = "level/driver/test.tmx";
    // What happened to the cat while the driver stepped.
    struct Record {
        int frames = 0;
        int coinsTaken = 0;
        int trapHits = 0;
        // Frames the cat spent blinking (traps then pass through it).
        int blinkFrames = 0;
        // First frame after which the world counted the level as cleared; -1 while it has not.
        int clearedAtFrame = -1;
    };
    // Gives a map object the movement behaviour its behaviour rectangle asks for; null for none.
    using ActionFactory = std::function<Koboru::IKBObjectAction*(const LevelMapHandler::behavior&)>;

    LevelDriver() {
        resetSingletons();
        _store = std::make_unique<engine::testing::ScopedWritableDirectory>();
        _content = std::make_unique<data_test::ContentDirectory>();
        cat_skeleton_test::installCatSkeleton(*_content);
        ItemHelper::LoadFromString(cat_skeleton_test::kItems);
        PhysicalHelper::LoadFromString(kCatalogue);
        silenceAudio();
        engine::Director::getInstance().setContentScaleFactor(1.0f);
        engine::testing::useNullRenderer();
        _scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(_scene.get());
        engine::testing::advanceFrames(1);
        _worldNode = engine::Node::create();
        _scene->addChild(_worldNode.get());
        world().setWorldNode(_worldNode.get());
        _pool = std::make_unique<Koboru::KBObjectPool>(_worldNode.get());
        addFrames();
        KBObject::setContactFactory([this](Koboru::KBObjectContactType type) { return standInContact(type); });
    }

    ~LevelDriver() {
        KBObject::setContactFactory({});
        world().ClearAll();
        world().setWorldNode(nullptr);
        _cat.reset();
        _pool.reset();
        _map.reset();
        _worldNode.reset();
        _scene.reset();
        resetSingletons();
        _content.reset();
        _store.reset();
    }

    LevelDriver(const LevelDriver&) = delete;
    LevelDriver& operator=(const LevelDriver&) = delete;

    void setActionFactory(ActionFactory factory) { _actionFactory = std::move(factory); }

    // Loads TMX text as the level's map (written where the loader reads assets); false when it cannot be read.
    bool loadMapText(const std::string& tmx, const std::string& file = kMapFile) {
        writeMapFile(tmx, file);
        return loadMapFile(file);
    }
    // Puts TMX text where the loader reads the asset file from.
    void writeMapFile(const std::string& tmx, const std::string& file = kMapFile) const { _content->write(file, tmx); }
    bool loadMapFile(const std::string& file) {
        _map = LevelMapHandler::create(file, "");
        return _map != nullptr;
    }

    // Makes an object of every queued cell and event area, emptying the queues; the number made. A cell whose
    // tile has no kind is left out, as the level leaves it.
    int makeAllObjects() {
        int made = 0;
        for (auto& cells = _map->getMapDataQueue(); !cells.empty(); cells.pop()) {
            const LevelMapHandler::mapdata& cell = cells.top();
            const int kbid = _map->getKBID(cell.gid);
            if (kbid == 0) {
                continue;
            }
            KBObject* object = pool().getResource(kbid);
            object->SetID(kbid);
            object->setFlippedX(cell.flippedX);
            const engine::Vec2 corner = _map->getCellPosition(cell);
            object->SetXYSA(corner.x, corner.y, 0.0f, 0.0f);
            object->setLocalZOrder(_map->getCellZOrder(cell));
            if (LevelMapHandler::behavior* found = _map->FindBehavior(kbid, corner); found && _actionFactory) {
                object->setActionMeta(found->properties);
                object->SetUpdateAction(_actionFactory(*found));
            }
            object->ShowOnMap();
            ++made;
        }
        for (auto& areas = _map->getEventDataQueue(); !areas.empty(); areas.pop()) {
            const LevelMapHandler::eventdata& area = areas.top();
            KBObject* object = pool().getResource(Koboru::KBObjectConfig::kEventAreaKind);
            object->SetID(Koboru::KBObjectConfig::kEventAreaKind, area.width, area.height, area.categoryBits,
                          area.maskBits);
            object->SetXYSA(area.x, area.y, 0.0f, 0.0f);
            object->setDialogMeta(area.properties);
            object->ShowOnMap();
            ++made;
        }
        return made;
    }

    // The cat with its bottom-left corner at the map's start point, placed as the level places it.
    Player* placeCat() {
        Player* cat = Player::create();
        cat->setRunningMode(false);
        const engine::Vec2 start = _map->getPlayerStartPoint();
        cat->SetXYSA(start.x, start.y, Koboru::PlayerConfig::kSpeed, Koboru::PlayerConfig::kDirection);
        _worldNode->addChild(cat, Koboru::LevelMapConfig::kKindCat * static_cast<int>(_map->getMapSize().height));
        world().setPlayer(cat);
        cat->setCheckPoint(static_cast<int>(start.x));
        cat->ShowOnMap();
        _cat = cat;
        return cat;
    }

    // Loads the map, makes its objects and places the cat; false when the map cannot be read.
    bool startLevel(const std::string& tmx) {
        if (!loadMapText(tmx)) {
            return false;
        }
        makeAllObjects();
        placeCat();
        return true;
    }

    void holdRight(bool held = true) { held ? _cat->runRight() : _cat->runRightStop(); }
    void holdLeft(bool held = true) { held ? _cat->runLeft() : _cat->runLeftStop(); }
    void pressJump() { _cat->jump(); }

    // One level frame: the world advances by the map's speed, the dead objects go, one engine frame runs.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world().update(_map->getSpeed() / 60.0f);
            pool().checkPool();
            engine::testing::advanceFrames(1);
            ++_record.frames;
            if (_cat && _cat->isUnbeatable()) {
                ++_record.blinkFrames;
            }
            if (world().getClear() && _record.clearedAtFrame < 0) {
                _record.clearedAtFrame = _record.frames;
            }
        }
    }
    // Frames until the predicate holds (the frames it took) or the limit passes (-1).
    int stepUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            step();
            if (done()) {
                return i;
            }
        }
        return -1;
    }

    // The cat's body origin in the world node's space, pixels, and its velocity, m/s.
    engine::Vec2 catPosition() const {
        const b2Vec2& p = _cat->getB2Body()->GetPosition();
        return {p.x * kPtm, p.y * kPtm};
    }
    b2Vec2 catVelocity() const { return _cat->getB2Body()->GetLinearVelocity(); }
    // Height of the cat's foot, pixels.
    float catFoot() const { return catPosition().y - kStandingHeight; }
    bool catStanding() const {
        return _cat->getState() == Koboru::PlayerConfig::kStateOnGround && std::abs(catVelocity().y) < 1e-3f;
    }

    const Record& record() const { return _record; }
    Player* cat() const { return _cat.get(); }
    LevelMapHandler* map() const { return _map.get(); }
    // The map streams what is near the start through its own pool; the driver makes the rest through the same one.
    Koboru::KBObjectPool& pool() const { return _map && _map->getPool() ? *_map->getPool() : *_pool; }
    engine::Node* worldNode() const { return _worldNode.get(); }
    static KBWorld& world() { return KBWorld::getInstance(); }

    // Every singleton the level touches back to its start-of-process state.
    static void resetSingletons() {
        KBObject::setContactFactory({});
        KBWorld::destroyInstance();
        Koboru::SkeletonOperation::destroyInstance();
        Koboru::GameRecord::destroyInstance();
        Player::ResetSharedState();
        engine::AnimationCache::destroyInstance();
        QuestManager::destroyInstance();
        data_test::resetDataTables();
        engine::testing::resetEngine();
    }

private:
    Koboru::IKBObjectContact* standInContact(Koboru::KBObjectContactType type) {
        switch (type) {
        case Koboru::KBObjectContactTreasure:
            return level_test::CallbackContact::create([this](Koboru::IPlayer*, Koboru::IKBObject* coin) {
                ++_record.coinsTaken;
                world().setScore(world().getScore() + 1);
                coin->setIsDead(true);
            });
        case Koboru::KBObjectContactTrap:
            return level_test::CallbackContact::create([this](Koboru::IPlayer* cat, Koboru::IKBObject*) {
                ++_record.trapHits;
                cat->injury(100);
            });
        default:
            return nullptr;
        }
    }

    // One in-memory sheet holding a frame for every catalogue picture and the cat's dropped coin.
    static void addFrames() {
        engine::Texture2D* sheet = engine::Texture2D::create();
        const std::vector<uint8_t> rgba(256 * 32 * 4, 255);
        sheet->initWithData(rgba.data(), 256, 32, false, 1.0f);
        float x = 0.0f;
        auto add = [&](const std::string& name, float height) {
            engine::SpriteFrameCache::getInstance().addSpriteFrame(
                engine::SpriteFrame::createWithTexture(sheet, engine::Rect{x, 0.0f, kTile, height}), name);
            x += kTile;
        };
        for (const Tile& tile : kTiles) {
            add(tile.picture, tile.height);
        }
        add(Koboru::PlayerConfig::kCoinFrame, 16.0f);
    }

    // The audio engine made while SDL has no audio driver to open: the silent backend, and no device to close.
    static void silenceAudio() {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        const std::string previous = driver ? driver : "";
        ::setenv("SDL_AUDIODRIVER", "none-for-tests", 1);
        engine::AudioEngine::getInstance();
        ::setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    }

    std::unique_ptr<engine::testing::ScopedWritableDirectory> _store;
    std::unique_ptr<data_test::ContentDirectory> _content;
    engine::RefPtr<engine::Scene> _scene;
    engine::RefPtr<engine::Node> _worldNode;
    std::unique_ptr<Koboru::KBObjectPool> _pool;
    engine::RefPtr<LevelMapHandler> _map;
    engine::RefPtr<Player> _cat;
    ActionFactory _actionFactory;
    Record _record;
};

} // namespace level_driver
