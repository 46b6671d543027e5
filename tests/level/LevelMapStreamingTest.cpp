/*
 * Tests a level map built from generated TMX text: how objects stream in ahead of the camera, how
 * camera and background rows follow the cat, and how set pieces such as the wheel, tutorial walls,
 * slide and dinosaur ride start. A test describes its map in a TestMap, mapXml turns that into a
 * file, and load() reads it and adds the fake cat. step() then walks the cat and runs one level
 * frame, after which the test inspects the object pool, the handler, the physics world or the
 * calls SceneCalls recorded. Singletons and static state are involved, so the fixture resets them
 * before and after a test.
 */
#include "level/LevelMapHandler.h"

#include "../data/DataTestSupport.h"
#include "engine/actions/AnimationCache.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/testing/Frames.h"
#include "level/IPlayer.h"
#include "level/KBObject.h"
#include "level/KBObjectPool.h"
#include "level/KBWorld.h"
#include "level/LevelMapStreamingConfig.h"
#include "level/Player.h"
#include "record/GameRecord.h"
#include "story/QuestManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Koboru::KBObject;
using Koboru::KBWorld;
using Koboru::LevelMapHandler;
namespace streaming = Koboru::LevelMapStreaming;

namespace {

constexpr int kTile = 32;
constexpr const char* kMapFile = "level/mirrowen/stream.tmx";

// Kinds of the test catalogue and the gids that stand for them.
namespace kind {
// Slide, follower and open wall have catalogue entries but no tile below, so a map cannot place
// them; the tests expect the set pieces to make them. kArea has no catalogue entry either: it is
// the kind under which wall points from the event layer are found in the pool.
constexpr int kGround = 101;
constexpr int kSlide = 166;
constexpr int kCabin = 169;
constexpr int kHub = 173;
constexpr int kDino = 537;
constexpr int kFollower = 553;
constexpr int kBubble = 600;
constexpr int kOpenWall = 605;
constexpr int kArea = 10000;
} // namespace kind
// A gid is the tileset's firstgid plus the tile id, so with firstgid 1 the gid 2 means tile id 1,
// whose KBID is 173, the hub. Gid 0 is an empty cell. These values have to change together with
// the tile order in kTileset.
constexpr uint32_t kGroundGid = 1;
constexpr uint32_t kHubGid = 2;
constexpr uint32_t kCabinGid = 3;
constexpr uint32_t kDinoGid = 4;
constexpr uint32_t kBubbleGid = 5;

// The KBID property ties a tile to its catalogue entry. The 128x64 image holds 4 x 2 tiles of 32
// px, and the last three have no KBID, so no test map uses them.
constexpr const char* kTileset = R"(
 <tileset firstgid="1" name="t" tilewidth="32" tileheight="32" tilecount="8" columns="4">
  <image source="t.png" width="128" height="64"/>
  <tile id="0"><properties><property name="KBID" type="int" value="101"/></properties></tile>
  <tile id="1"><properties><property name="KBID" type="int" value="173"/></properties></tile>
  <tile id="2"><properties><property name="KBID" type="int" value="169"/></properties></tile>
  <tile id="3"><properties><property name="KBID" type="int" value="537"/></properties></tile>
  <tile id="4"><properties><property name="KBID" type="int" value="600"/></properties></tile>
 </tileset>)";

// The wheel's parts touch nothing, so only their joints move them.
constexpr const char* kCatalogue = R"({"info": [
  {"kbid": 101, "picture": "tile.png", "physics_category_bits": 1, "physics_mask_bits": 65535},
  {"kbid": 166, "picture": "tile.png", "physics_category_bits": 1, "physics_mask_bits": 65535},
  {"kbid": 169, "picture": "tile.png", "physics_category_bits": 1, "physics_mask_bits": 0},
  {"kbid": 173, "picture": "tile.png", "physics_category_bits": 1, "physics_mask_bits": 0},
  {"kbid": 537, "picture": "tile.png", "physics_category_bits": 1, "physics_mask_bits": 0},
  {"kbid": 553, "picture": "tile.png", "physics_category_bits": 1, "physics_mask_bits": 0},
  {"kbid": 600, "picture": "tile.png", "physics_category_bits": 0, "physics_mask_bits": 0},
  {"kbid": 605, "picture": "tile.png", "physics_category_bits": 1, "physics_mask_bits": 0}
]})";

std::string property(const std::string& name, const std::string& type, const std::string& value) {
    return "<property name=\"" + name + "\" type=\"" + type + "\" value=\"" + value + "\"/>";
}

// Rows count from the top, as in the TMX data: with the default height of 5, row 4 is the ground
// row. Objects in the event layer are placed from the bottom instead, see objectXml.
struct Cell {
    int column;
    int row;
    uint32_t gid;
};

// properties and events hold finished XML fragments that mapXml pastes in unescaped, so build them
// with property(), objectXml() and customEvent().
struct TestMap {
    int width = 100; // tiles
    int height = 5;
    std::string properties;
    std::vector<Cell> cells; // of the "default" layer
    std::string events;
};

std::string mapXml(const TestMap& map) {
    // Cells not listed stay 0, which is empty. Columns and rows must lie inside the map, since
    // they index the data directly; if two cells name the same place, the later one wins. Example:
    // column 10, row 1 on a map 40 wide is index 1 * 40 + 10 = 50.
    std::vector<uint32_t> data(static_cast<size_t>(map.width * map.height), 0);
    for (const Cell& c : map.cells) {
        data[static_cast<size_t>(c.row * map.width + c.column)] = c.gid;
    }
    std::string csv;
    for (size_t i = 0; i < data.size(); ++i) {
        csv += (i ? "," : "") + std::to_string(data[i]);
    }
    const std::string w = std::to_string(map.width);
    const std::string h = std::to_string(map.height);
    std::string xml = "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"" + w +
                      "\" height=\"" + h + "\" tilewidth=\"32\" tileheight=\"32\">";
    if (!map.properties.empty()) {
        xml += "<properties>" + map.properties + "</properties>";
    }
    xml += kTileset;
    xml += "<layer name=\"default\" width=\"" + w + "\" height=\"" + h + "\"><data encoding=\"csv\">" + csv +
           "</data></layer>";
    return xml + "<objectgroup name=\"event\">" + map.events + "</objectgroup></map>\n";
}

// A rectangle object by its bottom-left corner and size in map pixels (the file keeps the top-left, y down).
std::string objectXml(const TestMap& map, const std::string& name, float left, float bottom, float width, float height,
                      const std::string& properties = "") {
    // Flips the y axis using the map height, so the height must be final before events are added.
    // Example: height 5 gives 160 px, and a box with bottom 32 and height 10 gets y = 160 - 32 -
    // 10 = 118.
    const float top = static_cast<float>(map.height * kTile) - bottom - height;
    std::string xml = "<object name=\"" + name + "\" x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(top) +
                      "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
    return properties.empty() ? xml + "/>" : xml + "><properties>" + properties + "</properties></object>";
}

// A custom-event rectangle over the whole height of the map from x left to left + width.
std::string customEvent(const TestMap& map, int cbid, float left, float width, const std::string& more = "") {
    // The full height makes the trigger depend on the cat's x alone, whatever y a step uses.
    return objectXml(map, "custom_event", left, 0, width, static_cast<float>(map.height * kTile),
                     property("CBID", "int", std::to_string(cbid)) + more);
}

// The cat as the level map sees it: a map object with the cat's controls, recorded. Its node goes where the test
// walks it when the world updates it, as the real cat's node follows its body.
class FakeCat : public KBObject, public Koboru::IPlayer {
public:
    // The cat is autoreleased, so the caller has to retain it, as load() does with _cat. The 20 x
    // 40 size matters to the start position test, which expects the cat's centre half that size
    // away from the start point.
    static FakeCat* create() {
        auto* cat = new FakeCat();
        cat->init();
        cat->setContentSize({20.0f, 40.0f});
        cat->autorelease();
        return cat;
    }
    void walkTo(float x, float y) { _target = {x, y}; }

    b2Body* getB2Body() const override { return _body; }
    // The position changes only here and not in walkTo, so the handler sees the cat move in the
    // middle of a frame, at the point where the world updates its objects.
    void updateObject() override { setPosition(_target); }
    void jump() override {}
    void run() override {}
    void runLeft() override {}
    void runRight() override {}
    void runLeftStop() override {}
    void runRightStop() override {}
    void revive() override {}
    void injury(int) override {}
    void stop() override {}
    void setCheckPoint(int x) override { checkPoint = x; }
    void addGhost(int count) override { ghosts.push_back(count); }
    void setRunningMode(bool) override {}

    // -1 means that no check point was set, which keeps it apart from a real x of 0.
    int checkPoint = -1;
    // Keeps each call separately, so a test can tell one call with 3 from three calls with 1.
    std::vector<int> ghosts;

private:
    FakeCat() = default;
    engine::Vec2 _target;
};

class LevelMapStreamingTest : public data_test::RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        // Also done here and not only in TearDown, so that a test starts clean whatever ran
        // earlier in the process. The catalogue and pictures are loaded after it because it resets
        // PhysicalHelper and the engine.
        resetSingletons();
        engine::setLogSink([this](engine::LogLevel, const std::string& line) { log.push_back(line); });
        engine::Director::getInstance().setContentScaleFactor(1.0f);
        engine::testing::useNullRenderer();
        _scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(_scene.get());
        frame();
        _worldNode = engine::Node::create();
        _scene->addChild(_worldNode.get(), 1);
        // The world needs its node before a map is loaded, because the cat becomes a child of that
        // node. The node is at z 1 and the handler is added at z 0, so the world's objects draw
        // above the handler's own children.
        KBWorld::getInstance().setWorldNode(_worldNode.get());
        _content = std::make_unique<data_test::ContentDirectory>();
        // A failed ASSERT leaves SetUp at once, and gtest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(PhysicalHelper::LoadFromString(kCatalogue));
        addPictures();
    }
    void TearDown() override {
        // The handler and the cat let go of their objects before the world is cleared, and the
        // world drops its node pointer before that node is released.
        _handler.reset();
        _cat.reset();
        KBWorld::getInstance().ClearAll();
        KBWorld::getInstance().setWorldNode(nullptr);
        _worldNode.reset();
        _scene.reset();
        // The sink captures this fixture, so it has to be removed before the fixture is destroyed.
        engine::setLogSink({});
        resetSingletons();
        _content.reset();
        RecordTest::TearDown();
    }
    static void resetSingletons() {
        // The tutorial wall counter and the slide are static in LevelMapHandler and outlive a
        // handler; without this reset a test would start with the previous test's counter instead
        // of 1.
        LevelMapHandler::ResetSharedState();
        Koboru::Player::ResetSharedState();
        KBWorld::destroyInstance();
        engine::AnimationCache::destroyInstance();
        QuestManager::destroyInstance();
        PhysicalHelper::Reset();
        engine::testing::resetEngine();
    }
    static void frame(float dt = 1.0f / 60.0f) { engine::Director::getInstance().mainLoop(dt); }

    // Loads the map with the fake cat at its start point.
    LevelMapHandler& load(const TestMap& map) {
        // The file has to exist before create() reads it. Repeated calls within one test overwrite
        // the same path and replace _handler and _cat, so references from an earlier call should
        // not be kept.
        _content->write(kMapFile, mapXml(map));
        _handler = LevelMapHandler::create(kMapFile, "");
        EXPECT_NE(_handler, nullptr);
        _scene->addChild(_handler.get(), 0);
        _cat = FakeCat::create();
        _handler->addPlayer(_cat.get());
        // addPlayer has put the cat at the start point. Making that the walking target keeps the
        // cat there; otherwise its first update would move it to the default target.
        _cat->walkTo(_cat->getPosition().x, _cat->getPosition().y);
        return *_handler;
    }
    // One level frame with the cat walked to (x, y) during the world's step.
    void step(float x, float y = 40.0f) {
        // The target has to be set before the update, since the cat takes it up during the update.
        // The camera then works with the new place in the same frame: step(1000) leaves the offset
        // at -700 at once.
        _cat->walkTo(x, y);
        _handler->updateWithPlayerLocation(1.0f);
    }

    // Dead objects can still be in the pool's used list, so they are filtered out. The pointers
    // are not owned; after another step ask again rather than reuse them, as that step may have
    // retired the objects.
    std::vector<KBObject*> used(int kbid) const {
        std::vector<KBObject*> found;
        for (const auto& object : _handler->getPool()->getUsedList()) {
            if (object->getKBID() == kbid && !object->getIsDead()) {
                found.push_back(object.get());
            }
        }
        return found;
    }
    // The rightmost ground column made so far, or -1.
    int lastGroundColumn() const {
        int last = -1;
        for (KBObject* object : used(kind::kGround)) {
            // Ground objects are positioned by their centre, so half a tile is taken off first.
            // Example: centre 720 gives 704, and 704 / 32 is column 22.
            last = std::max(last, static_cast<int>(std::lround(object->getOriPosition().x - kTile / 2)) / kTile);
        }
        return last;
    }
    std::vector<float> areaXs() const {
        std::vector<float> xs;
        for (KBObject* object : used(kind::kArea)) {
            // Turns the centre back into the left edge that the map gave: a 10 px wide area at 700
            // has its centre at 705. The sort makes comparisons independent of the order in the
            // pool.
            xs.push_back(object->getOriPosition().x - object->getContentSize().width / 2);
        }
        std::sort(xs.begin(), xs.end());
        return xs;
    }
    bool logged(const std::string& part) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    std::vector<std::string> log;
    engine::RefPtr<LevelMapHandler> _handler;
    engine::RefPtr<FakeCat> _cat;

private:
    void addPictures() {
        engine::Texture2D* sheet = engine::Texture2D::create();
        const std::vector<uint8_t> rgba(256 * 64 * 4, 255);
        // Every frame below is cut from this one opaque sheet. Only names and sizes matter,
        // because nothing is drawn with the null renderer.
        sheet->initWithData(rgba.data(), 256, 64, false, 1.0f);
        auto add = [&](const std::string& name, float x) {
            engine::SpriteFrameCache::getInstance().addSpriteFrame(
                engine::SpriteFrame::createWithTexture(sheet, engine::Rect{x, 0, 32, 32}), name);
        };
        add("tile.png", 0);
        for (int i = 1; i <= 5; ++i) {
            add("bird-" + std::to_string(i) + ".png", 32);
        }
        // Builds dinosaur_00 to dinosaur_13; the zero has to be added by hand below 10.
        for (int i = 0; i <= 13; ++i) {
            add((i < 10 ? "dinosaur_0" : "dinosaur_") + std::to_string(i) + ".png", 64);
        }
        // Background pictures wider than the screen, as the levels' are.
        engine::Image image;
        // Four bytes per pixel and four rows: 700 * 4 * 4 = 11200 bytes. The pictures are cached
        // under the very names the background test writes in its map properties, so no picture
        // files are needed.
        const std::vector<uint8_t> wide(static_cast<size_t>(kPicture) * 4 * 4, 128);
        image.initWithRawData(wide.data(), kPicture, 4);
        engine::TextureCache::getInstance().addImage(image, "bg/near.png");
        engine::TextureCache::getInstance().addImage(image, "bg/far.png");
    }

protected:
    // Protected because a TEST_F body is a member of a derived class and could not reach a private
    // constant. It has to stay above the 640 px screen width for the background test to hold.
    static constexpr int kPicture = 700;

private:
    engine::RefPtr<engine::Scene> _scene;
    engine::RefPtr<engine::Node> _worldNode;
    std::unique_ptr<data_test::ContentDirectory> _content;
};

// A ground cell in every column of the bottom row.
TestMap groundMap(int width = 100) {
    TestMap map;
    map.width = width;
    for (int c = 0; c < width; ++c) {
        map.cells.push_back({c, 4, kGroundGid});
    }
    // A start point without size. The cat's bottom-left corner goes there, 8 px above the 32 px
    // ground row.
    map.events = objectXml(map, "start_point", 100, 40, 0, 0);
    return map;
}

TEST_F(LevelMapStreamingTest, ObjectsAppearWithin840PxOfTheVisibleLeftEdgeAndNotBefore) {
    TestMap map = groundMap();
    // The values lie on both sides of the limits: 830 is inside the first 840 px, 850 just
    // outside, and 1200 needs real scrolling. The start point itself does not become an area, so
    // it is missing from the expected lists.
    for (float x : {700.0f, 830.0f, 850.0f, 1200.0f}) {
        map.events += objectXml(map, "wall_point", x, 32, 10, 10);
    }
    LevelMapHandler& handler = load(map);

    // Loading made tiles up to 720 px (column 22 starts at 704) and areas up to 840 px.
    EXPECT_EQ(lastGroundColumn(), 22);
    EXPECT_EQ(areaXs(), (std::vector<float>{700.0f, 830.0f}));
    struct Case {
        float catX;
        int lastColumn; // after the frame
        size_t areas;   // made so far
        float offset;   // after the frame
    };
    // The frontier uses the offset the previous frame's camera left.
    const Case cases[] = {
        {300, 22, 2, 0},                          // no scroll yet
        {350, 22, 2, -50},                        // scrolls now; streams next frame
        {350, 27, 3, -50},                        // 890 px: column 27 starts at 864, the area at 850 comes in
        {1000, 27, 3, -700}, {1000, 48, 4, -700}, // 1540 px
    };
    // The limit is 840 minus the previous offset: -50 gives 890, -700 gives 1540, where column 48
    // starts at 1536. Column 26 starts at 832 and so lies within 840, yet the first two rows
    // expect 22: a frame that begins at offset 0 adds no tiles beyond those made by loading.
    for (const Case& c : cases) {
        step(c.catX);
        EXPECT_EQ(lastGroundColumn(), c.lastColumn) << "cat at " << c.catX;
        EXPECT_EQ(areaXs().size(), c.areas) << "cat at " << c.catX;
        EXPECT_EQ(handler.getMapOffset(), c.offset) << "cat at " << c.catX;
    }
    // Every made cell left its queue for good; the rest waits.
    EXPECT_EQ(handler.getMapDataQueue().size(), static_cast<size_t>(100 - 49));
    EXPECT_TRUE(handler.getEventDataQueue().empty());
}

TEST_F(LevelMapStreamingTest, TheCatStartsAtTheStartPointAboveTheLayersWithTheGhostsTheRecordHolds) {
    // The count is set before load() because the cat receives its ghosts while it is being added.
    // Afterwards the record must read 0, so the ghosts are handed over once and not again on the
    // next level.
    Koboru::GameRecord::getInstance().SetSystemItemCount(streaming::kGhostSizeKey, 3);
    TestMap map = groundMap(40);
    map.properties = property("ghost", "bool", "true");
    load(map);
    // The start point is the cat's lower left corner, and half of its 20 x 40 size leads to the
    // centre: (110, 60).
    EXPECT_EQ(_cat->getOriPosition(), (engine::Vec2{100.0f + 10.0f, 40.0f + 20.0f}));
    EXPECT_EQ(_cat->getSpeed(), 60.0f);
    EXPECT_EQ(_cat->getParent(), KBWorld::getInstance().getWorldNode());
    EXPECT_EQ(_cat->getLocalZOrder(), 4 * 5 + 1);
    EXPECT_NE(_cat->getB2Body(), nullptr);
    EXPECT_EQ(_cat->checkPoint, 100);
    EXPECT_EQ(_cat->ghosts, (std::vector<int>{3}));
    EXPECT_EQ(Koboru::GameRecord::getInstance().GetSystemItemCount(streaming::kGhostSizeKey), 0);
}

TEST_F(LevelMapStreamingTest, InitAllAtFirstMakesEveryTileButAreasStillStream) {
    TestMap map = groundMap();
    map.properties = property("init_all_at_first", "bool", "true");
    // The point at 2000 is far beyond the 840 px limit for areas. If the property also applied to
    // areas, it would show up in areaXs().
    map.events += objectXml(map, "check_point", 2000, 32, 10, 10);
    load(map);
    EXPECT_EQ(used(kind::kGround).size(), 100u);
    EXPECT_TRUE(areaXs().empty());
}

TEST_F(LevelMapStreamingTest, CameraKeepsTheCatAtScreenX300WithinTheMap) {
    LevelMapHandler& handler = load(groundMap(100)); // 3200 px: the camera stops at -(3200 - 640)
    struct Case {
        float catX;
        float offset;
    };
    // The offset is 300 - catX, held between -2560 and 0. At 3100 the plain value would be -2800,
    // so the right limit applies. The way back shows that the camera leaves both limits again and
    // keeps no memory of them.
    const Case walk[] = {{100, 0}, {300, 0}, {1000, -700}, {3100, -2560}, {3190, -2560}, {1000, -700}, {100, 0}};
    for (const Case& c : walk) {
        step(c.catX);
        EXPECT_EQ(handler.getMapOffset(), c.offset) << "cat at " << c.catX;
        EXPECT_EQ(KBWorld::getInstance().getWorldNode()->getPosition(), (engine::Vec2{c.offset, 0.0f}));
    }
}

TEST_F(LevelMapStreamingTest, CameraNeverMovesOnAMapNarrowerThanTheScreen) {
    // Ten columns are 320 px, half a screen. The right limit -(320 - 640) would be +320 here and
    // push the map to the right, so this guards the case where the limits cross.
    LevelMapHandler& handler = load(groundMap(10));
    for (float x : {50.0f, 310.0f, 600.0f}) {
        step(x);
        EXPECT_EQ(handler.getMapOffset(), 0.0f);
    }
}

TEST_F(LevelMapStreamingTest, BackgroundRowsFollowTheScrollAtTheirRatesAndWrapWithoutAGap) {
    TestMap map = groundMap(400);
    // The property names pick the rows: near is row 0 and scrolls with the map, far is row 2 and
    // moves at a fourteenth of the speed.
    map.properties = property("bg-near", "string", "bg/near.png") + property("bg-far", "string", "bg/far.png");
    LevelMapHandler& handler = load(map);
    engine::Sprite* firstNear = handler.getBackground(0, 1);
    constexpr float kFirstStep = 1.0f;
    step(300.0f + kFirstStep);
    bool wrapped = false;
    // The far row needs an offset beyond -9800 to pass one picture of 700 px. The last step has
    // the cat at 10965, offset -10665, which is about -762 for that row. The 12800 px map stops
    // the camera only at -12160, so the limit does not disturb the walk.
    for (float catX = 345.0f; catX < 11000.0f; catX += 45.0f) {
        step(catX);
        const float offset = handler.getMapOffset();
        for (const auto& [row, divisor] : {std::pair{0, 1.0f}, std::pair{2, 14.0f}}) {
            std::vector<float> xs;
            for (int role = 0; role < 3; ++role) {
                ASSERT_EQ(handler.getBackground(row, role)->getContentSize().width, kPicture);
                xs.push_back(handler.getBackground(row, role)->getPositionX());
            }
            // Together they cover the 640-px screen.
            const auto covers = [&](float x) {
                return std::any_of(xs.begin(), xs.end(), [&](float s) { return s <= x && x <= s + kPicture; });
            };
            EXPECT_TRUE(covers(0.0f) && covers(640.0f)) << "row " << row << " at offset " << offset;
            // One copy sits where the scroll divided by the row's divisor puts it, modulo the picture. The copies
            // start side by side only after the first scroll, so the rows trail the map by that first step.
            const float phase = std::fmod((offset + kFirstStep) / divisor, static_cast<float>(kPicture));
            EXPECT_TRUE(std::any_of(xs.begin(), xs.end(),
                                    [&](float s) {
                                        // The distance modulo a picture can come out near 0 or,
                                        // through rounding, just under 700, so both ends count as
                                        // a match. Example: with the cat at 1335 the offset is
                                        // -1035 and the near row's phase is fmod(-1034, 700) =
                                        // -334; a copy at 366 is exactly one picture away and
                                        // matches.
                                        const float d = std::fmod(std::fabs(s - phase), static_cast<float>(kPicture));
                                        return d < 0.05f || kPicture - d < 0.05f;
                                    }))
                << "row " << row << " at offset " << offset;
        }
        wrapped = wrapped || firstNear->getPositionX() > 0.0f;
    }
    // The far row scrolled more than one picture width, so each row wrapped at least once.
    EXPECT_LT(handler.getMapOffset() / 14.0f, -static_cast<float>(kPicture));
    EXPECT_TRUE(wrapped);
}

TEST_F(LevelMapStreamingTest, SceneryCallbackFollowsBirdAndDinosaurWithTheDinosaurWinning) {
    struct Case {
        bool bird, dinosaur;
        LevelMapHandler::SceneryCallback expected;
    };
    const Case cases[] = {{false, false, nullptr},
                          {true, false, &LevelMapHandler::AddBirdEnvirment},
                          {false, true, &LevelMapHandler::AddDinosaurEnvirment},
                          {true, true, &LevelMapHandler::AddDinosaurEnvirment}};
    for (const Case& c : cases) {
        TestMap map = groundMap(10);
        // Both properties are written even when false, so the test also covers that their value
        // decides and not their presence.
        map.properties = property("bird", "bool", c.bird ? "true" : "false") +
                         property("dinosaur", "bool", c.dinosaur ? "true" : "false");
        EXPECT_TRUE(load(map).getSceneryCallback() == c.expected) << c.bird << c.dinosaur;
    }
}

TEST_F(LevelMapStreamingTest, BirdsFlyAcrossAtTheirHeightAndLeave) {
    LevelMapHandler& handler = load(groundMap(10));
    const size_t before = handler.getChildrenCount();
    // A call adds a bird only by chance. The fixed seed makes the run repeatable, and the limit of
    // 20000 calls ends the loop if no bird ever comes.
    engine::Random::shared().seed(7);
    int calls = 0;
    while (handler.getChildrenCount() == before && calls < 20000) {
        handler.AddBirdEnvirment();
        ++calls;
    }
    ASSERT_EQ(handler.getChildrenCount(), before + 1);
    engine::Node* bird = handler.getChildren().back();
    EXPECT_EQ(bird->getLocalZOrder(), streaming::kBirdZOrder);
    EXPECT_FLOAT_EQ(bird->getScale(), 0.5f);
    // 650 is just outside the right edge of the 640 px screen, so the bird does not pop into view.
    EXPECT_EQ(bird->getPositionX(), 650.0f);
    EXPECT_GE(bird->getPositionY(), 100.0f);
    EXPECT_LT(bird->getPositionY(), 200.0f);
    const float y = bird->getPositionY();
    // Holds the bird alive after it leaves its parent; without this the last check could read a
    // freed node.
    engine::RefPtr<engine::Node> keep(bird);
    for (int i = 0; i < 300; ++i) {
        frame();
    }
    // 300 frames of 1/60 s are 5 s, and the bird covers 680 px in 10 s, so it should be at 310. It
    // moves a little over 1 px per frame, so the tolerance of 2 allows for about one frame of
    // shift. The next 310 frames pass the 10 s mark.
    EXPECT_NEAR(bird->getPositionX(), 650.0f - 680.0f * 0.5f, 2.0f); // half way after 5 s
    EXPECT_EQ(bird->getPositionY(), y);
    for (int i = 0; i < 310; ++i) {
        frame();
    }
    EXPECT_EQ(bird->getParent(), nullptr);
}

// What the level scene was asked to do by the set pieces.
struct SceneCalls {
    int pauses = 0;
    int resumes = 0;
    int finishes = 0;
    std::vector<std::string> talks; // story|key|step
    // The end callbacks are stored and not called, so a test decides when a talk closes and can
    // check the state while it is open. A new talk replaces the previous callback.
    std::function<void()> talkEnd;
    std::string questKey;
    std::function<void(int)> questEnd;
    std::vector<engine::Rect> hints;

    // The hooks capture this, so the object must neither move nor be destroyed while the handler
    // can still call them.
    LevelMapHandler::LevelSceneHooks hooks() {
        LevelMapHandler::LevelSceneHooks h;
        h.pause = [this] { ++pauses; };
        h.resume = [this] { ++resumes; };
        h.finish = [this] { ++finishes; };
        h.openTalk = [this](const std::string& story, const std::string& key, const std::string& step,
                            std::function<void()> end) {
            talks.push_back(story + "|" + key + "|" + step);
            talkEnd = std::move(end);
        };
        h.openQuestTalk = [this](const std::string& key, std::function<void(int)> end) {
            questKey = key;
            questEnd = std::move(end);
        };
        h.showHint = [this](const engine::Rect& rect, int) { hints.push_back(rect); };
        // The record key level9-Item7 in the ride test is built from this level key.
        h.levelKey = [] { return std::string("level9"); };
        return h;
    }
};

int jointCount() {
    return KBWorld::getInstance().getB2World()->GetJointCount();
}

// A hub at column 10 and five cabins around it, on a map whose physics runs; the wheel's rectangle is 200-260.
TestMap wheelMap(bool withHub) {
    TestMap map = groundMap(40);
    map.properties = property("speed", "float", "1");
    if (withHub) {
        map.cells.push_back({10, 1, kHubGid});
    }
    // The cabins lie in different columns, all within the part made by loading, so the whole wheel
    // exists before the cat reaches the rectangle.
    for (int column : {7, 8, 12, 13, 14}) {
        map.cells.push_back({column, 2, kCabinGid});
    }
    map.events += customEvent(map, streaming::kCbidFerrisWheel, 200, 60);
    return map;
}

TEST_F(LevelMapStreamingTest, FerrisWheelIsBuiltOnceAndItsCabinsHangFromTheTurningHub) {
    load(wheelMap(true));
    // 230 lies within the rectangle from 200 to 260.
    step(230);
    ASSERT_EQ(jointCount(), 10); // a rim joint and a hanger per cabin
    b2Body* hub = used(kind::kHub).front()->getB2Body();
    // In radians per second, which is ten degrees per second.
    EXPECT_FLOAT_EQ(hub->GetAngularVelocity(), 0.1745329f);
    for (KBObject* cabin : used(kind::kCabin)) {
        // Without a hub the cabins stay kinematic, as the next test shows, so building the wheel
        // is what makes them dynamic and lets joints carry them. Fixed rotation keeps them upright
        // while the hub turns.
        EXPECT_EQ(cabin->getB2Body()->GetType(), b2_dynamicBody);
        EXPECT_TRUE(cabin->getB2Body()->IsFixedRotation());
    }
    // Out of the rectangle and back in: built once.
    step(300);
    step(240);
    EXPECT_EQ(jointCount(), 10);

    for (int i = 0; i < 180; ++i) {
        step(240);
    }
    for (b2Joint* joint = KBWorld::getInstance().getB2World()->GetJointList(); joint; joint = joint->GetNext()) {
        if (joint->GetType() == e_distanceJoint) {
            // The cabin hangs 0.1 m below its pivot.
            EXPECT_NEAR((joint->GetAnchorA() - joint->GetAnchorB()).Length(), 0.1f, 0.05f);
        } else {
            // The pivot rides the rim.
            EXPECT_NEAR((joint->GetAnchorA() - hub->GetPosition()).Length(), 3.125f, 0.05f);
        }
    }
    // 183 level frames have run: three steps above and 180 in the loop, each 1/60 s of physics.
    // That gives 0.1745329 * 3.05 = 0.532 radians.
    EXPECT_NEAR(hub->GetAngle(), 0.1745329f * 183.0f / 60.0f, 0.01f);
}

TEST_F(LevelMapStreamingTest, SetPiecesWithoutTheirPartsDoNothingAndTheLevelGoesOn) {
    // A wheel without a hub, a ride without a dinosaur, a wall counter with no matching wall.
    TestMap map = wheelMap(false);
    map.events += customEvent(map, streaming::kCbidDinosaurRide, 300, 60) +
                  customEvent(map, streaming::kCbidTutorialWall, 400, 60) +
                  objectXml(map, "wall_point", 600, 32, 20, 64, property("WALL_ID", "int", "2"));
    LevelMapHandler& handler = load(map);
    SceneCalls scene;
    handler.setSceneHooks(scene.hooks());
    // The cat visits the wheel at 230, the ride at 330 and the wall trigger at 430, then leaves
    // all of them at 500.
    for (float x : {230.0f, 330.0f, 430.0f, 500.0f}) {
        step(x);
    }
    EXPECT_EQ(jointCount(), 0);
    for (KBObject* cabin : used(kind::kCabin)) {
        EXPECT_EQ(cabin->getB2Body()->GetType(), b2_kinematicBody);
    }
    EXPECT_EQ(scene.pauses, 0);
    EXPECT_TRUE(scene.questKey.empty());
    EXPECT_TRUE(used(kind::kFollower).empty());
    EXPECT_TRUE(scene.talks.empty());
    // The counter looks for wall 1 but the map has only wall 2, so it stays at 1 and wall 2 stays
    // the only area. Counting on regardless would skip a wall.
    EXPECT_EQ(LevelMapHandler::getTutorialWallCounter(), 1);
    EXPECT_EQ(used(kind::kArea).size(), 1u);
    EXPECT_TRUE(used(kind::kOpenWall).empty());
    step(520);
    EXPECT_EQ(handler.getMapOffset(), -220.0f);
}

TEST_F(LevelMapStreamingTest, TutorialWallsOpenInCounterOrderWithTheirTalks) {
    TestMap map = groundMap(40);
    map.events +=
        customEvent(map, streaming::kCbidTutorialWall, 200, 60) +
        customEvent(map, streaming::kCbidTutorialWallIf, 300, 60, property("Condition", "string", "S:never-set:1")) +
        objectXml(map, "wall_point", 500, 32, 20, 64, property("WALL_ID", "int", "1")) +
        objectXml(map, "wall_point", 600, 32, 20, 64, property("WALL_ID", "int", "2"));
    LevelMapHandler& handler = load(map);
    SceneCalls scene;
    handler.setSceneHooks(scene.hooks());

    // The first frame inside opens wall 1. The second must not fire again, or wall 2 would open
    // with it and the counter would reach 3.
    step(230);
    step(240); // still inside: "Done"
    ASSERT_EQ(scene.talks, (std::vector<std::string>{"story/chapter1.json|begin3|9"}));
    EXPECT_EQ(LevelMapHandler::getTutorialWallCounter(), 2);
    EXPECT_EQ(scene.pauses, 1);
    // The level stays paused while the talk is open and resumes only from its end callback.
    EXPECT_EQ(scene.resumes, 0);
    scene.talkEnd();
    EXPECT_EQ(scene.resumes, 1);
    EXPECT_TRUE(scene.hints.empty());
    const auto walls = used(kind::kArea);
    ASSERT_EQ(walls.size(), 1u);
    // Wall 1 has left the areas and an open wall object has taken its place, while wall 2 still
    // blocks.
    EXPECT_EQ(walls.front()->getDialogMeta().at("WALL_ID").asInt(), 2);
    const auto opened = used(kind::kOpenWall);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front()->getLocalZOrder(), 10);

    // The conditional wall waits for its condition.
    step(330);
    EXPECT_EQ(scene.talks.size(), 1u);
    EXPECT_EQ(LevelMapHandler::getTutorialWallCounter(), 2);
}

TEST_F(LevelMapStreamingTest, TheSixthWallsTalkEndsWithTheBagHintAndTheCounterOutlivesTheWalls) {
    TestMap map = groundMap(40);
    for (int id = 1; id <= 6; ++id) {
        map.events += objectXml(map, "wall_point", 300.0f + 40.0f * static_cast<float>(id), 32, 20, 64,
                                property("WALL_ID", "int", std::to_string(id)));
    }
    LevelMapHandler& handler = load(map);
    SceneCalls scene;
    handler.setSceneHooks(scene.hooks());
    for (int id = 1; id <= 6; ++id) {
        // Called directly instead of walking the cat through triggers, so only the counter decides
        // which wall opens. The talk step is the wall id plus 8: wall 1 opens step 9 and wall 6
        // step 14.
        handler.BeginnerShowNext();
        ASSERT_EQ(scene.talks.size(), static_cast<size_t>(id));
        EXPECT_EQ(scene.talks.back(), "story/chapter1.json|begin3|" + std::to_string(id + 8));
        scene.talkEnd();
        EXPECT_EQ(scene.hints.size(), id == 6 ? 1u : 0u) << "wall " << id;
    }
    EXPECT_EQ(scene.hints.front(), (engine::Rect{540.0f, 310.0f, 40.0f, 40.0f}));
    EXPECT_EQ(scene.resumes, 6);
    EXPECT_EQ(used(kind::kOpenWall).size(), 6u);
    // No seventh wall: nothing happens, and the counter waits for one.
    handler.BeginnerShowNext();
    EXPECT_EQ(scene.talks.size(), 6u);
    EXPECT_EQ(LevelMapHandler::getTutorialWallCounter(), 7);
    // Loading the map again brings the walls back but leaves the static counter alone.
    ASSERT_TRUE(handler.LoadTmx(kMapFile));
    EXPECT_EQ(LevelMapHandler::getTutorialWallCounter(), 7);
}

TEST_F(LevelMapStreamingTest, SlideComesAndGoesWithItsTrigger) {
    TestMap map = groundMap(40);
    map.events += customEvent(map, streaming::kCbidSlideTrigger, 200, 60, property("Trigger", "bool", "true")) +
                  customEvent(map, streaming::kCbidSlideTrigger, 300, 60, property("Trigger", "bool", "false"));
    load(map);
    step(230);
    // A second frame inside the rectangle must not make a second slide.
    step(240);
    ASSERT_EQ(used(kind::kSlide).size(), 1u);
    KBObject* slide = used(kind::kSlide).front();
    EXPECT_EQ(LevelMapHandler::getSlideObject(), slide);
    // The place is fixed and not taken from the trigger at 200: lower left corner (2130, 30), plus
    // half of a 32 px tile to reach the centre.
    EXPECT_EQ(slide->getOriPosition(), (engine::Vec2{2130.0f + 16.0f, 30.0f + 16.0f}));
    EXPECT_EQ(slide->getLocalZOrder(), 10000);
    step(330);
    // The static pointer has to be cleared together with the slide, or it would refer to a retired
    // object. The local slide pointer is not used after this step for the same reason.
    EXPECT_TRUE(used(kind::kSlide).empty());
    EXPECT_FALSE(LevelMapHandler::getSlideTrigger());
    EXPECT_EQ(LevelMapHandler::getSlideObject(), nullptr);
}

TEST_F(LevelMapStreamingTest, DinosaurRideAsksItsQuestAndAnUnfinishedTalkFinishesTheLevel) {
    TestMap map = groundMap(40);
    // The map speed the ride's speeds are made for; other speeds scale them (DinosaurRideTest).
    map.properties = property("speed", "float", "2.7");
    map.cells.push_back({12, 2, kDinoGid});
    map.cells.push_back({15, 1, kBubbleGid});
    map.events += customEvent(map, streaming::kCbidDinosaurRide, 200, 60);
    LevelMapHandler& handler = load(map);
    SceneCalls scene;
    handler.setSceneHooks(scene.hooks());
    step(230);
    ASSERT_EQ(scene.pauses, 1);
    ASSERT_TRUE(scene.questEnd);
    // Any of three quests may be asked, so the test accepts each of them instead of relying on
    // one.
    EXPECT_TRUE(scene.questKey == "prairiemission15.1-1" || scene.questKey == "prairiemission15.2-1" ||
                scene.questKey == "prairiemission15.3-1")
        << scene.questKey;
    // Entering the trigger only pauses and asks; the follower and the cat's place on the dinosaur
    // come from the quest's end callback.
    EXPECT_TRUE(used(kind::kFollower).empty());

    scene.questEnd(7);
    EXPECT_EQ(scene.finishes, 1);
    EXPECT_EQ(scene.resumes, 1);
    KBObject* dino = used(kind::kDino).front();
    // The cat's place is relative to the dinosaur, so it holds wherever the map puts the
    // dinosaur's tile.
    EXPECT_EQ(_cat->getPosition(), (dino->getPosition() + engine::Vec2{-65.0f, 16.0f}));
    EXPECT_FLOAT_EQ(dino->getB2Body()->GetLinearVelocity().x, 1.7361111f);
    ASSERT_EQ(used(kind::kFollower).size(), 1u);
    EXPECT_EQ(used(kind::kFollower).front()->getOriPosition(), (engine::Vec2{445.0f + 16.0f, 35.0f + 16.0f}));
    EXPECT_TRUE(used(kind::kBubble).empty());
    EXPECT_EQ(Koboru::GameRecord::getInstance().GetSystemItemCount("level9-Item7"), 1);
}

} // namespace
