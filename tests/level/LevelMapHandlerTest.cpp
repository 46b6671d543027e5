/*
 * Writes small TMX maps as text, loads them through LevelMapHandler and checks what it made of
 * them: queued cells and event areas, behaviours, map properties and the start point. String
 * helpers build the XML from a TestMap, and the fixture's load() writes it, creates the handler
 * and refills the cell queue. Results are mostly read by draining the queues, which empties them.
 * The tests share the Director's scale factor, the physical catalogue, the KBWorld singleton and
 * the log sink, which the fixture sets up before each test.
 */
#include "level/LevelMapHandler.h"

#include "../data/DataTestSupport.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "level/KBWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using Koboru::LevelMapHandler;
namespace config = Koboru::LevelMapConfig;

namespace {

// Must agree with the tile size of 32 written into the tileset and the map header, because
// objectXml() uses it to turn y upside down.
constexpr int kTile = 32;
constexpr const char* kMapFile = "level/mirrowen/test.tmx";
// TMX keeps the flip flags in the top bits of the cell value, above the gid, so a flipped cell is
// written as flag | gid.
constexpr uint32_t kFlipX = 0x80000000u;
constexpr uint32_t kFlipY = 0x40000000u;
constexpr uint32_t kFlipDiagonal = 0x20000000u;

// gid 1 -> kind 101, gid 2 -> kind 102, gid 3 has properties but no kind, gid 4 -> kind 999 (not catalogued),
// gid 5 has no properties at all.
constexpr const char* kTileset = R"(
 <tileset firstgid="1" name="ground" tilewidth="32" tileheight="32" tilecount="8" columns="4">
  <image source="ground.png" width="128" height="64"/>
  <tile id="0"><properties><property name="KBID" type="int" value="101"/></properties></tile>
  <tile id="1"><properties><property name="KBID" type="int" value="102"/></properties></tile>
  <tile id="2"><properties><property name="label" value="grass"/></properties></tile>
  <tile id="3"><properties><property name="KBID" type="int" value="999"/></properties></tile>
 </tileset>)";

// Holds kinds 101 and 102, so the tileset's kind 999 finds no entry here.
constexpr const char* kCatalogue = R"({"info": [
  {"kbid": 101, "picture": "rock.png", "physics_category_bits": 1, "physics_mask_bits": 65535},
  {"kbid": 102, "picture": "coin-g-1.png", "physics_category_bits": 4, "physics_mask_bits": 65535}
]})";

// Values are printed as unsigned decimals, so a flipped cell such as kFlipX | 1 becomes 2147483649
// and keeps its top bit. No comma follows the last value.
std::string cellsCsv(const std::vector<uint32_t>& cells) {
    std::string text;
    for (size_t i = 0; i < cells.size(); ++i) {
        text += (i ? "," : "") + std::to_string(cells[i]);
    }
    return text;
}

// A tile layer; cells row by row from the top-left.
std::string layerXml(const std::string& name, int width, int height, const std::vector<uint32_t>& cells,
                     const std::string& properties = "") {
    std::string xml = "<layer name=\"" + name + "\" width=\"" + std::to_string(width) + "\" height=\"" +
                      std::to_string(height) + "\">";
    if (!properties.empty()) {
        xml += "<properties>" + properties + "</properties>";
    }
    return xml + "<data encoding=\"csv\">" + cellsCsv(cells) + "</data></layer>\n";
}

// A layer of the test map's size (4 x 3) with one cell set.
std::string oneCellLayer(const std::string& name, int column, int row, uint32_t value,
                         const std::string& properties = "") {
    std::vector<uint32_t> cells(12, 0);
    // Cells are stored row by row, so column 2 of row 1 is index 1 * 4 + 2 = 6. The factor 4 and
    // the 12 cells fit the default map size; a wider map needs layerXml() directly.
    cells[static_cast<size_t>(row * 4 + column)] = value;
    return layerXml(name, 4, 3, cells, properties);
}

// The strings go in unescaped, so a value with a double quote or an ampersand would make the map
// unreadable.
std::string property(const std::string& name, const std::string& type, const std::string& value) {
    return "<property name=\"" + name + "\" type=\"" + type + "\" value=\"" + value + "\"/>";
}

// The string members hold finished XML fragments, joined by +, and may stay empty. Changing width
// or height does not resize the layers: those have to be built at the same size, as the handler
// leaves out a layer that differs from the map.
struct TestMap {
    int width = 4;
    int height = 3;
    std::string properties;
    std::string layers;
    std::string events; // objects of the "event" group
    std::string extra;  // more groups or layers after it
};

std::string mapXml(const TestMap& map) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
                      "width=\"" +
                      std::to_string(map.width) + "\" height=\"" + std::to_string(map.height) +
                      "\" tilewidth=\"32\" tileheight=\"32\">";
    // The element is left out when there are no properties, while the "event" group further down
    // is written even when it is empty.
    if (!map.properties.empty()) {
        xml += "<properties>" + map.properties + "</properties>";
    }
    xml += kTileset;
    xml += map.layers;
    xml += "<objectgroup name=\"event\">" + map.events + "</objectgroup>";
    return xml + map.extra + "</map>\n";
}

// A rectangle object given by its bottom-left corner and size in map pixels, on a map `mapHeight` tiles high
// (the file keeps the top-left corner, y down).
std::string objectXml(const std::string& name, float left, float bottom, float width, float height,
                      const std::string& properties = "", int mapHeight = 3) {
    // The file counts y down from the top edge to the object's upper side. On three rows, 96
    // pixels, an object with bottom 32 and height 16 gets y = 96 - 32 - 16 = 48. mapHeight must
    // match the map the object is placed in, or it lands at another height.
    const float top = static_cast<float>(mapHeight * kTile) - bottom - height;
    std::string xml = "<object name=\"" + name + "\" x=\"" + std::to_string(left) + "\" y=\"" + std::to_string(top) +
                      "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
    if (properties.empty()) {
        return xml + "/>";
    }
    return xml + "><properties>" + properties + "</properties></object>";
}

// The object's name is "mover" whatever the BID, so tests tell behaviours apart by the two
// properties. Further properties, such as "Period", are passed ready-made in more.
std::string behaviourXml(int kbid, int bid, float left, float bottom, float width, float height,
                         const std::string& more = "") {
    return objectXml("mover", left, bottom, width, height,
                     property("KBID", "int", std::to_string(kbid)) + property("BID", "int", std::to_string(bid)) +
                         more);
}

// Works on the handler's own queue and leaves it empty, so a second call after the same load
// returns nothing. Elements are copied before the pop and stay valid afterwards, in priority
// order.
std::vector<LevelMapHandler::mapdata> drain(LevelMapHandler::MapDataQueue& queue) {
    std::vector<LevelMapHandler::mapdata> out;
    for (; !queue.empty(); queue.pop()) {
        out.push_back(queue.top());
    }
    return out;
}

std::vector<LevelMapHandler::eventdata> drain(LevelMapHandler::EventDataQueue& queue) {
    std::vector<LevelMapHandler::eventdata> out;
    for (; !queue.empty(); queue.pop()) {
        out.push_back(queue.top());
    }
    return out;
}

// The layer kind of the cell queued at this column, or -1 when none is.
int kindAtColumn(LevelMapHandler& map, int column) {
    int kind = -1;
    // This consumes the whole queue, so the function can answer for one column per load. If
    // several cells share the column, the last one popped, from the lowest row on the map, decides
    // the result.
    for (const auto& cell : drain(map.getMapDataQueue())) {
        if (cell.column == column) {
            kind = cell.layerKind;
        }
    }
    return kind;
}

class LevelMapHandlerTest : public data_test::RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        Koboru::KBWorld::destroyInstance();
        _content = std::make_unique<data_test::ContentDirectory>();
        engine::Director::getInstance().setContentScaleFactor(2.0f);
        // The catalogue has to be in place before a map is loaded, because tiles whose kind has no
        // entry are dropped from the gid mapping.
        ASSERT_TRUE(PhysicalHelper::LoadFromString(kCatalogue));
        engine::setLogSink([this](engine::LogLevel, const std::string& line) { _log.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this and writes to _log, so it is removed before the rest is taken
        // down and before the fixture itself is destroyed.
        engine::setLogSink({});
        // The handler is released while the world and the content directory still stand; the base
        // class is torn down last, the reverse of SetUp().
        _handler.reset();
        Koboru::KBWorld::destroyInstance();
        _content.reset();
        RecordTest::TearDown();
    }

    // Writes the map and loads it into a new handler, kept by the test.
    LevelMapHandler& load(const TestMap& map, const std::string& npcId = "") {
        write(map);
        // Assigning here drops the fixture's hold on the previous handler. A reference returned by
        // an earlier load() must therefore not be used after the next one.
        _handler = LevelMapHandler::create(kMapFile, npcId);
        if (!_handler) {
            // An ASSERT macro returns without a value and so cannot be used in a function that
            // returns a reference. The exception ends the test as a failure instead.
            throw std::runtime_error("the test map did not load");
        }
        // Loading also streams the first screen in; these tests look at what loading queued.
        _handler->LoadMapData();
        return *_handler;
    }
    void write(const TestMap& map, const std::string& file = kMapFile) { _content->write(file, mapXml(map)); }

    // Searches the lines collected since SetUp(), over all loads of the test, so a fragment should
    // name something particular to the load it is meant for.
    bool logged(const std::string& fragment) const {
        return std::any_of(_log.begin(), _log.end(),
                           [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
    }

    std::unique_ptr<data_test::ContentDirectory> _content;
    engine::RefPtr<LevelMapHandler> _handler;
    std::vector<std::string> _log;
};

TEST_F(LevelMapHandlerTest, CellsQueueByColumnThenRowWithTheirLayerKinds) {
    TestMap map;
    // Cells are spread over layers so that each (column, row) is used once; "decor" is not a map layer.
    map.layers = layerXml("default", 4, 3, {0, 0, 0, 1, 0, 2, 0, 0, 1, 0, 0, 1}) +
                 layerXml("decor", 4, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}) +
                 layerXml("object", 4, 3, {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}) +
                 layerXml("object2", 4, 3, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) +
                 layerXml("front", 4, 3, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
    LevelMapHandler& handler = load(map);

    using Cell = std::tuple<int, int, int, int>; // column, row, gid, kind
    std::vector<Cell> cells;
    for (const auto& c : drain(handler.getMapDataQueue())) {
        cells.emplace_back(c.column, c.row, c.gid, c.layerKind);
    }
    // The index in a layer's list gives the place: entry 10 of "front" is 2 * 4 + 2, hence column
    // 2, row 2. Empty cells are not queued, and the filled "decor" layer contributes nothing.
    const std::vector<Cell> expected = {
        {0, 0, 2, config::kKindObject2}, {0, 1, 1, config::kKindFront},   {0, 2, 1, config::kKindDefault},
        {1, 1, 2, config::kKindDefault}, {2, 0, 2, config::kKindObject},  {2, 2, 1, config::kKindFront},
        {3, 0, 1, config::kKindDefault}, {3, 2, 1, config::kKindDefault},
    };
    EXPECT_EQ(cells, expected);

    // Where an object of a queued cell stands and how it is drawn: row 0 is the top row of the 3-row map.
    LevelMapHandler::mapdata topFront{2, 0, 1, config::kKindFront, false};
    // x is 2 * 32 = 64. Row 0 has two rows below it on a map of three, so its bottom edge is at y
    // = 2 * 32 = 64.
    EXPECT_EQ(handler.getCellPosition(topFront), (engine::Vec2{64.0f, 64.0f}));
    // The order is the kind times the number of rows plus the row, here 15, so lower rows are
    // drawn over higher ones and kinds do not mix. The dialog cell below, in the bottom row, gets
    // 3 * 3 + 2 = 11.
    EXPECT_EQ(handler.getCellZOrder(topFront), 5 * 3 + 0);
    EXPECT_LT(handler.getCellZOrder({0, 2, 1, config::kKindDialog, false}), config::kKindCat * 3 + 1);
    EXPECT_EQ(handler.getTileSize(), (engine::Size{32.0f, 32.0f}));
    EXPECT_EQ(handler.getMapSize(), (engine::Size{4.0f, 3.0f}));
}

TEST_F(LevelMapHandlerTest, EventAreasQueueByXThenYWithCategoriesAndWholeSizes) {
    TestMap map;
    // Twenty tiles are 640 pixels, enough for the object that ends at x = 340; the default four
    // tiles end at 128.
    map.width = 20;
    map.events = objectXml("finish_point", 300, 0, 40, 96) + objectXml("wall_point", 100, 64, 20.75f, 30.5f) +
                 objectXml("check_point", 50, 32, 16, 16, property("BID", "int", "4")) +
                 objectXml("click_event", 100, 0, 10, 10, property("BID", "int", "3"));
    map.extra = "<objectgroup name=\"decor\">" + objectXml("finish_point", 10, 10, 10, 10) + "</objectgroup>" +
                "<objectgroup name=\"event\">" + objectXml("check_point", 100, 32, 8, 8) + "</objectgroup>";
    LevelMapHandler& handler = load(map);

    const auto areas = drain(handler.getEventDataQueue());
    ASSERT_EQ(areas.size(), 5u) << "every group named \"event\" is read, and only those";
    struct Expected {
        float x, y, width, height;
        int category;
    };
    // Three areas share x = 100 and are ordered by y: 0, 32, 64. The wall's size of 20.75 by 30.5
    // is cut down to 20 by 30, while its position is kept. The category follows from the object's
    // name.
    const Expected expected[] = {
        {50, 32, 16, 16, config::kCheckPointCategory}, {100, 0, 10, 10, config::kClickCategory},
        {100, 32, 8, 8, config::kCheckPointCategory},  {100, 64, 20, 30, config::kWallCategory},
        {300, 0, 40, 96, config::kFinishCategory},
    };
    for (size_t i = 0; i < areas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(areas[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(areas[i].y, expected[i].y);
        EXPECT_EQ(areas[i].width, expected[i].width);
        EXPECT_EQ(areas[i].height, expected[i].height);
        EXPECT_EQ(areas[i].categoryBits, expected[i].category);
        EXPECT_EQ(areas[i].maskBits, 0xFFFF);
    }
    // The indices refer to the sorted order: area 0 is the check point at x = 50 and area 1 the
    // click event at (100, 0), although both come later in the file.
    EXPECT_EQ(engine::tmx::findProperty(areas[0].properties, "BID").asInt(), 4);
    EXPECT_EQ(engine::tmx::findProperty(areas[1].properties, "BID").asInt(), 3);
    // The object's name attribute can be looked up like a property, though the map defines no
    // property called "name".
    EXPECT_EQ(engine::tmx::findProperty(areas[1].properties, "name").asString(), "click_event");
}

TEST_F(LevelMapHandlerTest, ObjectCoordinatesAreReaderPointsTimesTheWholeContentScaleFactor) {
    // The reader reports file pixels divided by the factor; only its whole part multiplies them back.
    struct Case {
        float factor;
        float back; // map pixels per file pixel
    };
    // With 2, x = 90 is read as 45 and doubled back to 90. With 1.5 it is read as 60 and
    // multiplied by 1, so it stays 60, which is 90 / 1.5. This is the one case here that does not
    // return to file pixels.
    for (const Case c : {Case{1.0f, 1.0f}, Case{2.0f, 1.0f}, Case{1.5f, 1.0f / 1.5f}, Case{3.0f, 1.0f}}) {
        SCOPED_TRACE(c.factor);
        engine::Director::getInstance().setContentScaleFactor(c.factor);
        TestMap map;
        map.width = 20;
        map.events = objectXml("start_point", 90, 30, 32, 32) + objectXml("wall_point", 120, 0, 31, 45) +
                     behaviourXml(101, 1, 60, 6, 300, 90);
        LevelMapHandler& handler = load(map);

        EXPECT_FLOAT_EQ(handler.getPlayerStartPoint().x, 90 * c.back);
        EXPECT_FLOAT_EQ(handler.getPlayerStartPoint().y, 30 * c.back);
        ASSERT_EQ(handler.getEventDataQueue().size(), 1u);
        const auto& wall = handler.getEventDataQueue().top();
        EXPECT_FLOAT_EQ(wall.x, 120 * c.back);
        // Event sizes are whole numbers: at factor 1.5 a width of 31 becomes 20.67 and is stored
        // as 20. The behaviour rectangle further down keeps its fraction, so it is compared
        // without trunc.
        EXPECT_EQ(wall.width, std::trunc(31 * c.back));
        EXPECT_EQ(wall.height, std::trunc(45 * c.back));
        ASSERT_EQ(handler.getBehaviors()[101].size(), 1u);
        const engine::Rect& rect = handler.getBehaviors()[101][0].rect;
        EXPECT_FLOAT_EQ(rect.origin.x, 60 * c.back);
        EXPECT_FLOAT_EQ(rect.origin.y, 6 * c.back);
        EXPECT_FLOAT_EQ(rect.size.width, 300 * c.back);
        EXPECT_FLOAT_EQ(rect.size.height, 90 * c.back);
    }
}

TEST_F(LevelMapHandlerTest, StartPointIsTheLastStartPointOrTheOrigin) {
    struct Case {
        const char* name;
        std::string events;
        engine::Vec2 expected;
    };
    // Other event objects do not set the start, so the first case stays at the origin. In the last
    // case (10, 20) replaces (64, 32) because it comes later in the file.
    const Case cases[] = {
        {"none", objectXml("check_point", 64, 0, 32, 32), {0, 0}},
        {"one", objectXml("start_point", 64, 32, 32, 32), {64, 32}},
        {"two, later wins",
         objectXml("start_point", 64, 32, 32, 32) + objectXml("start_point", 10, 20, 32, 32),
         {10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMap map;
        map.events = c.events;
        EXPECT_EQ(load(map).getPlayerStartPoint(), c.expected);
    }

    // Loading a map without one after a map with one starts at the origin again.
    TestMap with;
    with.events = objectXml("start_point", 64, 32, 32, 32);
    LevelMapHandler& handler = load(with);
    TestMap without;
    // Uses a second file name because the handler is kept and loads another map itself, instead of
    // being replaced through load().
    write(without, "level/mirrowen/other.tmx");
    ASSERT_TRUE(handler.LoadTmx("level/mirrowen/other.tmx"));
    EXPECT_EQ(handler.getPlayerStartPoint(), (engine::Vec2{0, 0}));
}

TEST_F(LevelMapHandlerTest, DialogLayerIsTheNpcsLayerOrNoneAndWinsOverObject2AndFront) {
    ASSERT_TRUE(PlotDialogHelper::LoadFromString(R"({
      "npc-room": {"tmx_layer": "room-layer"}, "npc-object2": {"tmx_layer": "object2"},
      "npc-front": {"tmx_layer": "front"}, "npc-default": {"tmx_layer": "default"}, "npc-plain": {}
    })"));
    // One layer per column: default, object2, front, "room-layer" and "none" would otherwise all be possible.
    TestMap map;
    map.width = 5;
    auto layer = [](const std::string& name, int column) {
        std::vector<uint32_t> cells(15, 0);
        // The column alone is the index, so the cell lies in the top row.
        cells[static_cast<size_t>(column)] = 1;
        return layerXml(name, 5, 3, cells);
    };
    map.layers =
        layer("default", 0) + layer("object2", 1) + layer("front", 2) + layer("room-layer", 3) + layer("none", 4);
    struct Case {
        const char* npc;
        const char* dialogLayer;
        std::vector<int> kinds; // by column; -1: not read
    };
    // In the first case column 3 is read at the dialog kind, 3, and column 4 is skipped. An npc
    // without "tmx_layer", or an unknown one, gets the name "none", and as this map has a layer
    // called that, it is read. Naming "object2" or "front" turns that layer's kind into 3, but
    // "default" keeps kind 0.
    const Case cases[] = {
        {"npc-room", "room-layer", {0, 2, 5, 3, -1}}, {"npc-plain", "none", {0, 2, 5, -1, 3}},
        {"unknown", "none", {0, 2, 5, -1, 3}},        {"npc-object2", "object2", {0, 3, 5, -1, -1}},
        {"npc-front", "front", {0, 2, 3, -1, -1}},    {"npc-default", "default", {0, 2, 5, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.npc);
        LevelMapHandler& handler = load(map, c.npc);
        EXPECT_EQ(handler.getNpcId(), c.npc);
        EXPECT_EQ(handler.getDialogLayerName(), c.dialogLayer);
        // Columns whose layer is not read keep -1, so the vector shows missing cells as well as
        // kinds.
        std::vector<int> kinds(5, -1);
        for (const auto& cell : drain(handler.getMapDataQueue())) {
            kinds[static_cast<size_t>(cell.column)] = cell.layerKind;
        }
        EXPECT_EQ(kinds, c.kinds);
    }
}

TEST_F(LevelMapHandlerTest, DialogConditionLayerIsReadAtDialogKindOnlyWhileItsConditionHolds) {
    struct Case {
        const char* properties;
        int flag; // system item "bridge-open"
        bool read;
    };
    const Case cases[] = {
        {R"(<property name="condition" value="S:bridge-open:1"/>)", 1, true},
        {R"(<property name="condition" value="S:bridge-open:1"/>)", 0, false},
        {R"(<property name="condition" value="S:bridge-open:0"/>)", 0, true},
        {R"(<property name="condition" value="S:bridge-open"/>)", 1, false}, // malformed keeps it out
        {"", 0, true},                                                       // no condition holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.properties) + " flag " + std::to_string(c.flag));
        // The item is set before the load because the condition decides what is queued while
        // loading.
        record().SetSystemItemCount("bridge-open", c.flag);
        TestMap map;
        map.layers = oneCellLayer("default", 0, 2, 1) + oneCellLayer("dialogCondition", 2, 1, 2, c.properties);
        LevelMapHandler& handler = load(map);
        const auto cells = drain(handler.getMapDataQueue());
        // The "default" cell is there in each case, so a count of 1 means that the conditional
        // layer was left out and not that loading failed. It is in column 0 and therefore comes
        // first.
        ASSERT_EQ(cells.size(), c.read ? 2u : 1u);
        EXPECT_EQ(cells[0].layerKind, config::kKindDefault);
        if (c.read) {
            EXPECT_EQ(cells[1].column, 2);
            EXPECT_EQ(cells[1].layerKind, config::kKindDialog);
        }
    }
}

TEST_F(LevelMapHandlerTest, HorizontalFlipIsClearedFromTheGidWhileOtherFlipsKeepItsKindAway) {
    TestMap map;
    map.layers = layerXml("default", 4, 3,
                          {1, kFlipX | 1, kFlipY | 1, kFlipDiagonal | 2, //
                           kFlipX | kFlipY | 2, 0, 0, 0,                 //
                           0, 0, 0, 0});
    LevelMapHandler& handler = load(map);

    struct Expected {
        int column, row;
        uint32_t gid;
        bool flippedX;
        int kbid;
    };
    // kFlipX | 1 is queued as gid 1 with flippedX set, so its kind 101 is found. kFlipX | kFlipY |
    // 2 loses just the horizontal flag; the remaining kFlipY | 2 matches no tile in the mapping
    // and gives kind 0.
    const Expected expected[] = {
        {0, 0, 1, false, 101},        {0, 1, kFlipY | 2, true, 0},         {1, 0, 1, true, 101},
        {2, 0, kFlipY | 1, false, 0}, {3, 0, kFlipDiagonal | 2, false, 0},
    };
    const auto cells = drain(handler.getMapDataQueue());
    ASSERT_EQ(cells.size(), std::size(expected));
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[i].column, expected[i].column);
        EXPECT_EQ(cells[i].row, expected[i].row);
        EXPECT_EQ(static_cast<uint32_t>(cells[i].gid), expected[i].gid);
        EXPECT_EQ(cells[i].flippedX, expected[i].flippedX);
        EXPECT_EQ(handler.getKBID(cells[i].gid), expected[i].kbid);
    }
}

TEST_F(LevelMapHandlerTest, MapPropertiesReadWithTheirDefaults) {
    TestMap bare;
    // Takes a copy, because the handler this comes from is released by the next load().
    const LevelMapHandler::MapProperties none = load(bare).getMapProperties();
    EXPECT_EQ(none.speed, 0.0f) << "a map without speed never advances its world";
    EXPECT_FALSE(none.initAllAtFirst || none.ghost || none.sakura || none.bird || none.dinosaur);
    EXPECT_TRUE(none.bgNear.empty() && none.bgMid.empty() && none.bgFar.empty() && none.mask.empty());

    TestMap full;
    full.properties = property("speed", "float", "1.5") + property("init_all_at_first", "bool", "true") +
                      property("ghost", "bool", "true") + property("bg-near", "string", "bg/near.png") +
                      property("bg-mid", "string", "bg/mid.png") + property("bg-far", "string", "bg/far.png") +
                      property("sakura", "bool", "true") + property("mask", "string", "bg/mask.png") +
                      property("bird", "bool", "true") + property("dinosaur", "bool", "true");
    LevelMapHandler& handler = load(full);
    // This reference points into the current handler, so both it and handler are finished with
    // before the loop below loads further maps.
    const LevelMapHandler::MapProperties& p = handler.getMapProperties();
    EXPECT_EQ(handler.getSpeed(), 1.5f);
    EXPECT_TRUE(handler.getInitAllAtFirst());
    EXPECT_TRUE(p.ghost && p.sakura && p.bird && p.dinosaur);
    EXPECT_EQ(p.bgNear, "bg/near.png");
    EXPECT_EQ(p.bgMid, "bg/mid.png");
    EXPECT_EQ(p.bgFar, "bg/far.png");
    EXPECT_EQ(p.mask, "bg/mask.png");

    // A text "nan" or "inf" would freeze the streaming frontier rather than the world: it reads as 0 too.
    for (const auto& [type, speed] :
         {std::pair{"float", "0"}, std::pair{"string", "nan"}, std::pair{"string", "inf"}}) {
        SCOPED_TRACE(speed);
        TestMap still;
        // "nan" and "inf" are passed as string properties, so the test covers text that is
        // converted to a number, next to an ordinary float of 0.
        still.properties = property("speed", type, speed);
        EXPECT_EQ(load(still).getSpeed(), 0.0f);
    }
}

TEST_F(LevelMapHandlerTest, BehavioursAreFiledByKindInOrderAndTheFirstHoldingRectangleWins) {
    TestMap map;
    map.width = 40;
    // The two rectangles for kind 101 span x 0 to 200 and 100 to 400, so they overlap between 100
    // and 200. The second custom event has no "BID" and lies further left than the first, which
    // shows that custom events keep file order.
    map.events =
        behaviourXml(101, 1, 0, 0, 200, 96, property("V", "float", "60") + property("A", "float", "90")) +
        behaviourXml(101, 4, 100, 0, 300, 96) + behaviourXml(102, 3, 0, 0, 64, 64) +
        objectXml("custom_event", 500, 0, 64, 96,
                  property("BID", "int", "7") + property("CBID", "int", "3") + property("Done", "bool", "false")) +
        objectXml("custom_event", 10, 0, 20, 20, property("CBID", "int", "1"));
    LevelMapHandler& handler = load(map);

    // The size is checked before indexing, since [] on a map adds an empty entry for a missing
    // key. Custom events have no "KBID" and add no kind here.
    ASSERT_EQ(handler.getBehaviors().size(), 2u);
    const auto& rocks = handler.getBehaviors()[101];
    ASSERT_EQ(rocks.size(), 2u);
    EXPECT_EQ(rocks[0].BID, 1);
    EXPECT_EQ(rocks[1].BID, 4);
    EXPECT_EQ(engine::tmx::findProperty(rocks[0].properties, "V").asFloat(), 60.0f);
    EXPECT_EQ(engine::tmx::findProperty(rocks[0].properties, "A").asFloat(), 90.0f);

    // Edges count; where the two rock rectangles overlap the first one filed wins.
    struct Probe {
        int kbid;
        engine::Vec2 point;
        int bid; // 0: none applies
    };
    // (150, 32) lies in both rectangles and gives BID 1. (200, 96) is the top right corner of the
    // first and still belongs to it. x = 250 is in the second alone, 450 is beyond both, and kind
    // 103 has no behaviours.
    const Probe probes[] = {{101, {150, 32}, 1}, {101, {200, 96}, 1}, {101, {250, 32}, 4},
                            {101, {450, 32}, 0}, {102, {32, 32}, 3},  {103, {32, 32}, 0}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.kbid) + " at " + std::to_string(p.point.x));
        const LevelMapHandler::behavior* found = handler.FindBehavior(p.kbid, p.point);
        EXPECT_EQ(found ? found->BID : 0, p.bid);
    }

    const auto& custom = handler.getCustomBehaviors();
    ASSERT_EQ(custom.size(), 2u);
    EXPECT_EQ(custom[0].BID, 7);
    EXPECT_EQ(custom[0].rect, (engine::Rect{500, 0, 64, 96}));
    EXPECT_EQ(engine::tmx::findProperty(custom[0].properties, "CBID").asInt(), 3);
    EXPECT_EQ(engine::tmx::findProperty(custom[1].properties, "CBID").asInt(), 1);
    EXPECT_EQ(custom[1].BID, 0);
}

TEST_F(LevelMapHandlerTest, PatrolWithoutPositivePeriodIsLeftOutAndTheNextBehaviourApplies) {
    TestMap map;
    map.width = 20;
    // The five behaviours cover the same rectangle, so an invalid one that was kept in front would
    // hide those behind it. BIDs 2 and 5 need a positive "Period"; BID 1 is kept without one.
    map.events = behaviourXml(101, 2, 0, 0, 200, 96, property("Period", "int", "0")) +
                 behaviourXml(101, 5, 0, 0, 200, 96, property("Period", "int", "-4")) +
                 behaviourXml(101, 2, 0, 0, 200, 96) + // no Period at all
                 behaviourXml(101, 5, 0, 0, 200, 96, property("Period", "int", "120")) +
                 behaviourXml(101, 1, 0, 0, 200, 96); // a mover has no period
    LevelMapHandler& handler = load(map);

    const auto& rocks = handler.getBehaviors()[101];
    ASSERT_EQ(rocks.size(), 2u);
    EXPECT_EQ(rocks[0].BID, 5);
    EXPECT_EQ(engine::tmx::findProperty(rocks[0].properties, "Period").asInt(), 120);
    EXPECT_EQ(rocks[1].BID, 1);
    // Compares addresses: the result points into the handler's stored list, so it stays valid no
    // longer than that list does.
    EXPECT_EQ(handler.FindBehavior(101, {10, 10}), &rocks[0]);
    EXPECT_TRUE(logged("Period 0"));
    EXPECT_TRUE(logged("Period -4"));
}

TEST_F(LevelMapHandlerTest, UnreadableMapGivesNoHandler) {
    EXPECT_EQ(LevelMapHandler::create("level/mirrowen/missing.tmx", ""), nullptr);
    // Written directly as text that breaks off inside a tag, since mapXml() closes its elements.
    _content->write("level/mirrowen/broken.tmx", "<map width=\"4\" height=\"3\"><layer");
    EXPECT_EQ(LevelMapHandler::create("level/mirrowen/broken.tmx", ""), nullptr);
    EXPECT_TRUE(logged("missing.tmx cannot be read"));
    EXPECT_TRUE(logged("broken.tmx cannot be read"));
}

TEST_F(LevelMapHandlerTest, FailedReloadKeepsTheLoadedMapAndAGoodOneRewindsTheLevel) {
    TestMap map;
    map.layers = oneCellLayer("default", 1, 1, 1);
    map.events = objectXml("start_point", 64, 32, 32, 32);
    LevelMapHandler& handler = load(map);
    // The level has scrolled and scored since.
    auto& world = Koboru::KBWorld::getInstance();
    engine::RefPtr<engine::Node> worldNode = engine::Node::create();
    world.setWorldNode(worldNode.get());
    // The handler's offset and the node's position are moved together, as after scrolling 120
    // pixels. The score is set too, so that a load that resets any of the three can be noticed.
    handler.setMapOffset(-120.0f);
    worldNode->setPosition(-120.0f, 0.0f);
    world.setScore(7);

    // The checks that follow show that a failed read touches neither the old map's data nor the
    // state of the world. The single queued cell is still there because nothing has drained it.
    EXPECT_FALSE(handler.LoadTmx("level/mirrowen/missing.tmx"));
    EXPECT_EQ(handler.getMapInfo()->getTMXFileName(), kMapFile);
    EXPECT_EQ(handler.getMapDataQueue().size(), 1u);
    EXPECT_EQ(handler.getPlayerStartPoint(), (engine::Vec2{64, 32}));
    EXPECT_EQ(handler.getMapOffset(), -120.0f);
    EXPECT_EQ(world.getScore(), 7);
    EXPECT_EQ(worldNode->getPosition(), (engine::Vec2{-120.0f, 0.0f}));

    // A readable one replaces everything and scrolls back to the start.
    TestMap next;
    next.properties = property("speed", "float", "1");
    next.layers = layerXml("object", 4, 3, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    next.events = behaviourXml(102, 1, 0, 0, 10, 10);
    write(next, "level/mirrowen/next.tmx");
    // Set after the failed load, so the later check for 0 concerns the successful one.
    handler.setElapsedTime(3.0f);
    ASSERT_TRUE(handler.LoadTmx("level/mirrowen/next.tmx"));
    EXPECT_EQ(handler.getMapOffset(), 0.0f);
    EXPECT_EQ(worldNode->getPosition(), (engine::Vec2{0.0f, 0.0f}));
    EXPECT_EQ(world.getScore(), 0);
    EXPECT_EQ(handler.getElapsedTime(), 0.0f);
    EXPECT_EQ(handler.getSpeed(), 1.0f);
    // Fills the queue again, as load() does, because loading has already begun to take cells from
    // it.
    handler.LoadMapData();
    EXPECT_EQ(kindAtColumn(handler, 0), config::kKindObject);
    // Uses count() because [] would create the entry it is looking for. Kind 101 has none in
    // either map.
    EXPECT_EQ(handler.getBehaviors().count(102), 1u);
    EXPECT_EQ(handler.getBehaviors().count(101), 0u);
    // The singleton lives on until TearDown(), while worldNode is released at the end of this
    // function, so the world gives up the node first.
    world.setWorldNode(nullptr);
}

TEST_F(LevelMapHandlerTest, BadLayersAndUncataloguedKindsAreLeftOutAndTheRestLoads) {
    TestMap map;
    // Three columns do not fit the map's four. The layer is left out whole instead of being read
    // with shifted columns, so none of its nine cells appears below.
    map.layers = layerXml("object", 3, 3, {1, 1, 1, 1, 1, 1, 1, 1, 1}) + // not the map's 4 x 3
                 layerXml("default", 4, 3, {1, 4, 3, 5, 0, 0, 0, 0, 0, 0, 0, 0});
    map.events = objectXml("finish_point", 96, 0, 32, 96);
    LevelMapHandler& handler = load(map);

    // Kind 999 has no catalogue entry: its tile maps to no kind, like tiles without "KBID", and is never made.
    EXPECT_EQ(handler.getKBID(1), 101);
    EXPECT_EQ(handler.getKBID(2), 102);
    EXPECT_EQ(handler.getKBID(3), 0);
    EXPECT_EQ(handler.getKBID(4), 0);
    EXPECT_EQ(handler.getKBID(5), 0);
    // Tile 4 has no entry in the mapping, as opposed to an entry with the value 0.
    EXPECT_EQ(handler.getTilesMapping().count(4), 0u);
    EXPECT_TRUE(logged("kind 999"));

    std::vector<int> kinds;
    for (const auto& cell : drain(handler.getMapDataQueue())) {
        EXPECT_EQ(cell.layerKind, config::kKindDefault);
        kinds.push_back(handler.getKBID(cell.gid));
    }
    // The four cells are queued regardless of their kinds. Gids 1, 4, 3, 5 in columns 0 to 3 look
    // up as 101, 0, 0, 0, so a user of the queue has to expect 0.
    EXPECT_EQ(kinds, (std::vector<int>{101, 0, 0, 0}));
    EXPECT_TRUE(logged("layer \"object\" left out"));
    EXPECT_EQ(handler.getEventDataQueue().size(), 1u);
}

TEST_F(LevelMapHandlerTest, CreateLoadsThePhysicalCatalogueWhenItIsEmpty) {
    // Undoes the catalogue load from SetUp(), as create() reads "misc/physical.json" when the
    // catalogue is empty. The file must be written before load() for the same reason.
    PhysicalHelper::Reset();
    _content->write("misc/physical.json", R"({"info": [{"kbid": 102, "picture": "coin-g-1.png"}]})");
    TestMap map;
    map.layers = oneCellLayer("default", 0, 0, 2);
    LevelMapHandler& handler = load(map);
    EXPECT_EQ(PhysicalHelper::getPhysicalSetting(102).picture, "coin-g-1.png");
    EXPECT_EQ(handler.getKBID(2), 102);
    EXPECT_EQ(handler.getKBID(1), 0) << "kind 101 is not in this catalogue";
}

} // namespace
