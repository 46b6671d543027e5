/*
 * Checks how TMX maps become a TMXMapInfo: typed properties, tilesets, layers, object groups, and
 * what happens when the input cannot be used. Maps come either from fixture files through create,
 * which finds them by the FileUtils search path, or from strings that mapXml wraps in a 4 x 3 map
 * and createWithXML parses. Expected positions rest on that map being 96 pixels high, since object
 * y is flipped to count from the bottom. Tests of refusals start a LogCapture before loading,
 * because it collects only the warnings logged while it is alive.
 */
#include "engine/io/TMXMapInfo.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/testing/TestEnvironment.h"

#include "TMXTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

using tmxtest::LogCapture;
using tmxtest::mapXml;

// Ends in a slash so that relative paths can be appended directly.
const std::string kFixtures = std::string(KOBORU_FIXTURES_DIR) + "/";
// Twelve cells fill the 4 x 3 map that mapXml declares. All are gid 0, the TMX mark for an empty
// cell, so the layer needs no tileset.
const std::string kCsvLayer = "<layer name=\"ground\" width=\"4\" height=\"3\"><data encoding=\"csv\">"
                              "0,0,0,0,0,0,0,0,0,0,0,0</data></layer>\n";

class TMXMapInfoTest : public ::testing::Test {
protected:
    // Some tests change the process-wide search paths or the Director's scale factor. GoogleTest
    // calls TearDown even when an ASSERT has ended the test body early.
    void TearDown() override { testing::resetEngine(); }
};

// Covers a property without a type, the typed ones, a number that does not parse, a value given as
// element text instead of an attribute, and a class with properties of its own.
TEST_F(TMXMapInfoTest, PropertiesAreTypedAndMissingOnesReadAsZero) {
    const std::string xml = mapXml(R"(<properties>
  <property name="music" value="level1.ogg"/>
  <property name="speed" type="float" value="1.25"/>
  <property name="lives" type="int" value="-3"/>
  <property name="ghost" type="bool" value="true"/>
  <property name="bird" type="bool" value="false"/>
  <property name="tint" type="color" value="#ff102030"/>
  <property name="mask" type="file" value="../masks/fog.png"/>
  <property name="target" type="object" value="12"/>
  <property name="broken" type="int" value="many"/>
  <property name="note">first line
second line</property>
  <property name="spawn" type="class" propertytype="Spawn">
   <properties><property name="count" type="int" value="4"/><property name="kind" value="bird"/></properties>
  </property>
 </properties>
)" + kCsvLayer);
    RefPtr<TMXMapInfo> map = TMXMapInfo::createWithXML(xml, "");
    ASSERT_TRUE(map);
    // Colours and files stay strings, and the file path is not resolved against the map's
    // directory as a tileset source is. An object reference reads as its integer id, and "many" as
    // an int reads as 0.
    const struct {
        const char* name;
        Value expected;
    } cases[] = {
        {"music", Value("level1.ogg")},
        {"speed", Value(1.25)},
        {"lives", Value(-3)},
        {"ghost", Value(true)},
        {"bird", Value(false)},
        {"tint", Value("#ff102030")},
        {"mask", Value("../masks/fog.png")},
        {"target", Value(12)},
        {"broken", Value(0)},
        {"note", Value("first line\nsecond line")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(map->getProperty(c.name), c.expected) << c.name;
    }
    // A class property holds a nested map, so its members are looked up one level down and carry
    // their own types: count is the integer 4, not text.
    const ValueMap& spawn = map->getProperty("spawn").asValueMap();
    EXPECT_EQ(spawn.at("count"), Value(4));
    EXPECT_EQ(spawn.at("kind"), Value("bird"));
    EXPECT_FLOAT_EQ(map->getProperty("speed").asFloat(), 1.25f);

    // What the game reads from a map that does not set a property.
    EXPECT_EQ(map->getProperty("init_all_at_first").asBool(), false);
    EXPECT_EQ(map->getProperty("missing").asFloat(), 0.0f);
    EXPECT_EQ(map->getProperty("missing").asInt(), 0);
    EXPECT_EQ(map->getProperty("bg-near").asString(), "");
}

// Two relative bases are at work: a tileset source is resolved against the map's directory, an
// image against the file that names it. So props.png lands in tmx/tilesets/, while ground.png,
// named in the map itself, lands in tmx/level/.
TEST_F(TMXMapInfoTest, ExternalTilesetsResolveAgainstTheMapAndOffsetTheirGids) {
    // Lets the short path below be found. The map then reports its name and resource path relative
    // to this directory, not as absolute paths.
    FileUtils::getInstance().setSearchPaths({kFixtures});
    RefPtr<TMXMapInfo> map = TMXMapInfo::create("tmx/level/map.tmx", 1.0f);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getTMXFileName(), "tmx/level/map.tmx");
    EXPECT_EQ(map->getResourcePath(), "tmx/level/");
    EXPECT_EQ(map->getMapWidth(), 4);
    EXPECT_EQ(map->getMapHeight(), 3);
    EXPECT_EQ(map->getTileSize(), Size(32, 32));
    EXPECT_FLOAT_EQ(map->getProperty("speed").asFloat(), 1.5f);

    // Must be an ASSERT, as the next lines index both entries.
    ASSERT_EQ(map->getTilesets().size(), 2u);
    const TMXTilesetInfo& ground = map->getTilesets()[0];
    // An empty source marks a tileset embedded in the map.
    EXPECT_TRUE(ground.source.empty());
    EXPECT_EQ(ground.imageSource, "tmx/level/ground.png");
    const TMXTilesetInfo& props = map->getTilesets()[1];
    EXPECT_EQ(props.firstGid, 9u);
    EXPECT_EQ(props.source, "tmx/tilesets/props.tsx");
    EXPECT_TRUE(ground.readable && props.readable);
    EXPECT_EQ(props.name, "props");
    EXPECT_EQ(props.imageSource, "tmx/tilesets/props.png") << "relative to the tileset file";
    EXPECT_EQ(props.tileWidth, 64);
    EXPECT_EQ(props.tileOffset, Vec2(0, 16));
    EXPECT_EQ(props.getProperty("theme").asString(), "forest");

    // Local tile 5 of "ground" is gid 6; local tile 1 of the external "props" is gid 10.
    ASSERT_EQ(map->getTileProperties().size(), 2u);
    // Properties are keyed by global id, which is the tileset's firstGid plus the local id: 9 + 1
    // = 10 for the tile in "props".
    EXPECT_EQ(map->getTilePropertiesForGid(6).at("KBID"), Value(101));
    EXPECT_EQ(map->getTilePropertiesForGid(10).at("KBID"), Value(202));
    EXPECT_EQ(map->getTilePropertiesForGid(10).at("solid"), Value(true));
    EXPECT_EQ(map->getLayer("default")->getCell(2, 1), 10u);
    // The top bit is the TMX horizontal flip flag and the rest is gid 6. Cells keep the flag,
    // whereas the property lookup above takes the bare gid.
    EXPECT_EQ(map->getLayer("default")->getCell(2, 2), 0x80000006u);

    // A tile object without a size takes its tileset's tile size.
    const TMXObjectInfo& coin = map->getObjectGroup("event")->objects[1];
    EXPECT_EQ(coin.shape, TMXObjectInfo::Shape::Tile);
    EXPECT_EQ(coin.type, "coin");
    EXPECT_FLOAT_EQ(coin.width, 64.0f);
    EXPECT_FLOAT_EQ(coin.height, 48.0f);
    EXPECT_FLOAT_EQ(coin.y, 32.0f);
}

// The directory is passed without a trailing slash and the source climbs out of it with "..", yet
// the reported source is a joined path with the ".." folded away.
TEST_F(TMXMapInfoTest, InMemoryMapsFindTheirTilesetsInTheGivenDirectory) {
    const std::string xml = mapXml("<tileset firstgid=\"1\" source=\"../tilesets/props.tsx\"/>\n" + kCsvLayer);
    RefPtr<TMXMapInfo> map = TMXMapInfo::createWithXML(xml, kFixtures + "tmx/level");
    ASSERT_TRUE(map);
    // The same local tile 1 as in the fixture map, but firstgid is 1 here, so its gid is 1 + 1 = 2
    // instead of 10.
    EXPECT_EQ(map->getTilePropertiesForGid(2).at("KBID"), Value(202));
    EXPECT_EQ(map->getTilesets()[0].source, kFixtures + "tmx/tilesets/props.tsx");
}

TEST_F(TMXMapInfoTest, AnUnreadableTilesetIsLoggedAndTheMapStillLoads) {
    // The first source does not exist. The second exists and is well-formed, but it is a map and
    // not a tileset.
    const std::string cases[] = {"<tileset firstgid=\"1\" source=\"missing.tsx\"/>\n",
                                 "<tileset firstgid=\"1\" source=\"../level/map.tmx\"/>\n"};
    for (const auto& tileset : cases) {
        // A new capture for each case, so a line logged for the first cannot satisfy the check for
        // the second.
        LogCapture log;
        RefPtr<TMXMapInfo> map = TMXMapInfo::createWithXML(mapXml(tileset + kCsvLayer), kFixtures + "tmx/level/");
        ASSERT_TRUE(map) << tileset;
        // The failed tileset keeps its entry and is only marked unreadable.
        ASSERT_EQ(map->getTilesets().size(), 1u);
        EXPECT_FALSE(map->getTilesets()[0].readable) << tileset;
        EXPECT_TRUE(map->getTileProperties().empty());
        EXPECT_EQ(map->getLayers().size(), 1u);
        EXPECT_TRUE(log.contains("tileset")) << tileset;
    }
}

// The group offset is added in pixels first, then y is flipped against the map height, then the
// result is divided by the scale factor. A rectangle also subtracts its height, because its y is
// given at the top: finish_point gets (96 - (40 - 6) - 56) / 2 = 3. Polygons and points have no
// height to subtract: hill gets (96 - (90 - 6)) / 2 = 6.
TEST_F(TMXMapInfoTest, ObjectsAreInPointsFromTheBottomLeft) {
    // 96 pixels high; content scale factor 2, so every reported value is half the pixel value.
    const std::string xml = mapXml(R"(<tileset firstgid="1" name="t" tilewidth="32" tileheight="32"/>
 <objectgroup id="2" name="event" offsetx="4" offsety="-6">
  <properties><property name="kind" value="spawns"/></properties>
  <object id="1" name="start_point" type="player" x="16" y="32" width="32" height="20"/>
  <object id="2" class="coin" gid="2147483650" x="64" y="64" width="40" height="30"/>
  <object id="3" name="hill" x="10" y="90"><polygon points="0,0 20,-10 40,0"/></object>
  <object id="4" name="spot" x="8" y="8"><point/></object>
  <object id="5" name="ring" x="0" y="0" width="12" height="12" rotation="45" visible="0"><ellipse/></object>
  <object id="6" name="finish_point" x="100" y="40" width="24" height="56">
   <properties><property name="BID" type="int" value="4"/><property name="x" value="shadowed"/></properties>
  </object>
 </objectgroup>
)");
    RefPtr<TMXMapInfo> map = TMXMapInfo::createWithXML(xml, "", 2.0f);
    ASSERT_TRUE(map);
    const TMXObjectGroupInfo* group = map->getObjectGroup("event");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getProperty("kind").asString(), "spawns");
    // Unlike the objects, the group's own offset stays as written: in pixels, with y down.
    EXPECT_EQ(group->offset, Vec2(4, -6));
    // The loop below indexes expected by the group's object count, so a different count must stop
    // the test here.
    ASSERT_EQ(group->objects.size(), 6u);
    const struct {
        TMXObjectInfo::Shape shape;
        float x, y, width, height; // points
    } expected[] = {
        // (16 + 4, 96 - (32 - 6) - 20) / 2
        {TMXObjectInfo::Shape::Rectangle, 10, 25, 16, 10},
        // a tile object's y is its bottom: (96 - (64 - 6)) / 2
        {TMXObjectInfo::Shape::Tile, 34, 19, 20, 15},
        {TMXObjectInfo::Shape::Polygon, 7, 6, 0, 0},
        {TMXObjectInfo::Shape::Point, 6, 47, 0, 0},
        {TMXObjectInfo::Shape::Ellipse, 2, 45, 6, 6},
        {TMXObjectInfo::Shape::Rectangle, 52, 3, 12, 28},
    };
    for (size_t i = 0; i < group->objects.size(); ++i) {
        const TMXObjectInfo& o = group->objects[i];
        // Adds the object's id to failure messages from this pass.
        SCOPED_TRACE(o.id);
        EXPECT_EQ(o.shape, expected[i].shape);
        EXPECT_FLOAT_EQ(o.x, expected[i].x);
        EXPECT_FLOAT_EQ(o.y, expected[i].y);
        EXPECT_FLOAT_EQ(o.width, expected[i].width);
        EXPECT_FLOAT_EQ(o.height, expected[i].height);
    }
    const auto& objects = group->objects;
    EXPECT_EQ(objects[0].name, "start_point");
    EXPECT_EQ(objects[0].type, "player");
    EXPECT_EQ(objects[1].type, "coin") << "\"class\" is read when \"type\" is absent";
    // 2147483650 is 0x80000002, the flip flag plus gid 2. It does not fit a signed 32-bit integer.
    EXPECT_EQ(objects[1].gid, 0x80000002u) << "flip bits stay on tile objects";
    ASSERT_EQ(objects[2].points.size(), 3u);
    // Points are relative to the object's position, so only the scale and the flip apply: (20,
    // -10) becomes (10, 5).
    EXPECT_EQ(objects[2].points[1], Vec2(10, 5)) << "relative, y up";
    // The angle is passed on unchanged, neither negated by the y flip nor scaled.
    EXPECT_FLOAT_EQ(objects[4].rotation, 45.0f);
    EXPECT_FALSE(objects[4].visible);

    const TMXObjectInfo& finish = objects[5];
    EXPECT_EQ(finish.getProperty("BID"), Value(4));
    // Merges custom properties and built-in fields into one map. The built-in values are the
    // converted ones in points, so x is (100 + 4) / 2 = 52.
    const ValueMap all = finish.toValueMap();
    EXPECT_EQ(all.at("BID"), Value(4));
    EXPECT_EQ(all.at("name"), Value("finish_point"));
    EXPECT_EQ(all.at("x"), Value(52.0f)) << "the object's own x wins over a property named x";
    EXPECT_EQ(all.at("height"), Value(28.0f));
    EXPECT_EQ(all.at("y"), Value(3.0f));
}

TEST_F(TMXMapInfoTest, DefaultScaleFactorIsTheDirectors) {
    FileUtils::getInstance().setSearchPaths({kFixtures});
    // Set before loading, since no factor is passed to create below.
    Director::getInstance().setContentScaleFactor(2.0f);
    RefPtr<TMXMapInfo> map = TMXMapInfo::create("tmx/level/map.tmx");
    ASSERT_TRUE(map);
    EXPECT_FLOAT_EQ(map->getContentScaleFactor(), 2.0f);
    // "start_point" at x 16, y 32, 32 high in a 96-pixel map.
    const TMXObjectInfo& start = map->getObjectGroup("event")->objects[0];
    EXPECT_FLOAT_EQ(start.x, 8.0f);
    // (96 - 32 - 32) / 2 = 16.
    EXPECT_FLOAT_EQ(start.y, 16.0f);
}

// Groups are flattened depth first: their layers and object groups join the map's lists where they
// occur in the file, and nested offsets add up. The image layer appears in neither list, and
// content inside an unknown element is skipped.
TEST_F(TMXMapInfoTest, LayersAndGroupsKeepFileOrderThroughGroupLayers) {
    const std::string row = "<data encoding=\"csv\">0,0,0,0,0,0,0,0,0,0,0,0</data>";
    const std::string xml = mapXml("<layer name=\"default\" width=\"4\" height=\"3\">"
                                   "<properties><property name=\"condition\" value=\"S:a:1\"/></properties>" +
                                   row +
                                   "</layer>\n"
                                   "<objectgroup name=\"first\"/>\n"
                                   "<imagelayer name=\"sky\"><image source=\"sky.png\"/></imagelayer>\n"
                                   "<group name=\"g\" offsetx=\"10\" offsety=\"20\">"
                                   "<layer name=\"object\" offsetx=\"1\">" +
                                   row +
                                   "</layer>"
                                   "<group offsety=\"5\"><objectgroup name=\"inner\">"
                                   "<object x=\"0\" y=\"0\" width=\"2\" height=\"2\"/></objectgroup></group>"
                                   "</group>\n"
                                   "<layer name=\"front\" width=\"4\" height=\"3\">" +
                                   row +
                                   "</layer>\n"
                                   "<unknown><layer name=\"hidden\"/></unknown>\n");
    RefPtr<TMXMapInfo> map = TMXMapInfo::createWithXML(xml, "");
    ASSERT_TRUE(map);
    std::vector<std::string> layers;
    for (const auto& l : map->getLayers()) {
        layers.push_back(l.name);
    }
    EXPECT_EQ(layers, (std::vector<std::string>{"default", "object", "front"}));
    EXPECT_EQ(map->getLayers()[0].getProperty("condition").asString(), "S:a:1");
    // The group's (10, 20) plus the layer's own x of 1; its absent offsety counts as 0.
    EXPECT_EQ(map->getLayers()[1].offset, Vec2(11, 20));
    ASSERT_EQ(map->getObjectGroups().size(), 2u);
    EXPECT_EQ(map->getObjectGroups()[0].name, "first");
    const TMXObjectGroupInfo& inner = map->getObjectGroups()[1];
    EXPECT_EQ(inner.name, "inner");
    // The unnamed group adds only y: 20 + 5 = 25.
    EXPECT_EQ(inner.offset, Vec2(10, 25));
    EXPECT_FLOAT_EQ(inner.objects[0].x, 10.0f);
    // Gives 69, which holds for a scale factor of 1 because no factor is passed above.
    EXPECT_FLOAT_EQ(inner.objects[0].y, 96.0f - 25.0f - 2.0f);
}

// Each reason is a fragment of the expected log line, so a map refused for a different cause fails
// the test too.
TEST_F(TMXMapInfoTest, UnreadableOrBrokenMapsGiveNoMapAndALogLine) {
    const struct {
        const char* label;
        std::string xml;
        const char* reason;
    } cases[] = {
        {"empty", "", "not XML"},
        {"text", "this is not a map", "not XML"},
        {"unclosed", "<map width=\"4\" height=\"3\" tilewidth=\"32\" tileheight=\"32\"><layer>", "not XML"},
        {"other root", "<tileset name=\"t\"/>", "no <map>"},
        {"no size", "<map tilewidth=\"32\" tileheight=\"32\"/>", "not usable"},
        {"zero tile", "<map width=\"4\" height=\"3\" tilewidth=\"0\" tileheight=\"32\"/>", "not usable"},
        {"negative", "<map width=\"-4\" height=\"3\" tilewidth=\"32\" tileheight=\"32\"/>", "not usable"},
        {"huge", "<map width=\"100000\" height=\"100000\" tilewidth=\"32\" tileheight=\"32\"/>", "too large"},
    };
    // "huge" asks for 100000 x 100000 cells, a count of 10,000,000,000 that overflows 32 bits.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        EXPECT_EQ(TMXMapInfo::createWithXML(c.xml, ""), nullptr);
        // The last line is shown to explain a mismatch. The emptiness check is needed because
        // back() on an empty vector is undefined.
        EXPECT_TRUE(log.contains(c.reason)) << (log.lines().empty() ? "no log line" : log.lines().back());
    }
    // Captures must not overlap, as the destructor of one clears the sink for all. Those from the
    // loop are gone by now.
    LogCapture log;
    EXPECT_EQ(TMXMapInfo::create(kFixtures + "tmx/level/none.tmx", 1.0f), nullptr);
    EXPECT_TRUE(log.contains("cannot read"));
}

// Zero cannot serve as a divisor for pixel values. It costs a warning but not the map, unlike the
// unusable sizes in the test above.
TEST_F(TMXMapInfoTest, ABadScaleFactorFallsBackToOne) {
    LogCapture log;
    RefPtr<TMXMapInfo> map = TMXMapInfo::createWithXML(mapXml(kCsvLayer), "", 0.0f);
    ASSERT_TRUE(map);
    EXPECT_FLOAT_EQ(map->getContentScaleFactor(), 1.0f);
    EXPECT_TRUE(log.contains("scale factor"));
}

} // namespace
} // namespace engine
