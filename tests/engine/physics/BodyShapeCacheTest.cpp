/*
 * Feeds property lists built as text into a cache of physics shapes, then attaches the cached
 * shapes to bodies in a real Box2D world and checks what Box2D holds. The text builders nest:
 * outlines go into fixtures, fixtures into bodies, and bodies into a whole document, so a test can
 * damage one level and keep the rest sound. Input is in pixels and results are in metres, which is
 * why expected values are divided by a scale. A log capture counts the lines written, because how
 * often a problem is reported is part of what is tested.
 */
#include "engine/physics/BodyShapeCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using engine::BodyShapeCache;

// Matches the default scale written by phy(), so 16 px is expected as 0.5 m. Change both together.
constexpr float kPtm = 32.0f;

// The scale is passed as a whole XML element, not a number, so a test can give it a wrong type
// such as a string.
std::string phy(const std::string& bodies, const std::string& ptm = "<real>32</real>") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
           "<key>metadata</key><dict><key>format</key><integer>1</integer><key>ptm_ratio</key>" +
           ptm + "</dict><key>bodies</key><dict>" + bodies + "</dict></dict></plist>";
}

// Produces a key and its dictionary, so results can be joined with + to put several bodies in one
// document. Names and values go in unescaped, so a name holding < or & would break the XML.
std::string body(const std::string& name, const std::string& fixtures,
                 const std::string& anchor = "{ 0.5000,0.5000 }") {
    return "<key>" + name + "</key><dict><key>anchorpoint</key><string>" + anchor +
           "</string><key>fixtures</key><array>" + fixtures + "</array></dict>";
}

using Outline = std::vector<std::pair<double, double>>; // pixels

// Makes one fixture, with each outline as a separate array inside it. The material is a run of key
// and value elements placed ahead of the fixture type. std::to_string writes six decimals, so a
// coordinate of 0.00001 survives as 0.000010 but one much smaller would become zero.
std::string polygonFixture(const std::vector<Outline>& outlines, const std::string& material = {}) {
    std::string polygons;
    for (const Outline& outline : outlines) {
        polygons += "<array>";
        for (const auto& [x, y] : outline) {
            polygons += "<string>{" + std::to_string(x) + "," + std::to_string(y) + "}</string>";
        }
        polygons += "</array>";
    }
    return "<dict>" + material + "<key>fixture_type</key><string>POLYGON</string><key>polygons</key><array>" +
           polygons + "</array></dict>";
}

// The radius comes as a whole element so that its type can be varied, while the position is bare
// text that is wrapped in a string element here.
std::string circleFixture(const std::string& radius, const std::string& position, const std::string& material = {}) {
    return "<dict>" + material +
           "<key>fixture_type</key><string>CIRCLE</string><key>circle</key><dict><key>radius</key>" + radius +
           "<key>position</key><string>" + position + "</string></dict></dict>";
}

// Corners run counter-clockwise from the lower left, with y pointing up. Half is half the side:
// square(16) is 32 px wide, one square metre at the default scale.
Outline square(double half, double cx = 0, double cy = 0) {
    return {{cx - half, cy - half}, {cx + half, cy - half}, {cx + half, cy + half}, {cx - half, cy + half}};
}

Outline regular(int n, double radius) {
    Outline o;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * i / n;
        o.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return o;
}

// Inserting at the front turns the list back into creation order, so index 0 is the fixture that
// was added first.
std::vector<b2Fixture*> fixturesOf(b2Body* b) {
    std::vector<b2Fixture*> list;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        list.insert(list.begin(), f); // Box2D keeps the newest first
    }
    return list;
}

// Shoelace formula; the modulo joins the last vertex to the first. The result is positive for
// counter-clockwise vertices, the order Box2D stores: a 1 m square sums to 2 and gives 1.
float polygonArea(const b2PolygonShape& p) {
    float twice = 0;
    for (int i = 0; i < p.m_count; ++i) {
        const b2Vec2& a = p.m_vertices[i];
        const b2Vec2& b = p.m_vertices[(i + 1) % p.m_count];
        twice += a.x * b.y - a.y * b.x;
    }
    return twice * 0.5f;
}

// Collects log lines while it lives. The sink points at this object, so it must not be copied or
// moved. The destructor installs an empty sink, not the previous one, so captures must not be
// nested: the end of an inner one would also stop the outer.
class LogCapture {
public:
    LogCapture() {
        engine::setLogSink([this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { engine::setLogSink({}); }
    std::vector<std::string> lines;
};

class BodyShapeCacheTest : public ::testing::Test {
protected:
    void SetUp() override { engine::testing::resetEngine(); }
    // One test uses the shared instance; destroying it here keeps its shapes out of the tests that
    // follow.
    void TearDown() override { BodyShapeCache::destroyInstance(); }

    // The body belongs to the world, which frees it in DestroyBody or when the world itself is
    // destroyed.
    b2Body* makeBody(b2BodyType type = b2_dynamicBody) {
        b2BodyDef def;
        def.type = type;
        return _world.CreateBody(&def);
    }

    b2World _world{b2Vec2(0.0f, -10.0f)};
    BodyShapeCache _cache;
};

TEST_F(BodyShapeCacheTest, FixturesCarryTheirShapeMaterialAndFilterBits) {
    // Two fixtures with different values in each field, so a value read from the wrong fixture
    // shows up. User data is given once as text and once as an integer, and both forms must be
    // read.
    const std::string crate = body(
        "crate",
        polygonFixture({square(16)}, "<key>density</key><real>1</real><key>friction</key><real>0.5</real>"
                                     "<key>restitution</key><real>0</real><key>filter_categoryBits</key>"
                                     "<integer>2</integer><key>filter_groupIndex</key><integer>0</integer>"
                                     "<key>filter_maskBits</key><integer>65535</integer><key>isSensor</key><false/>"
                                     "<key>id</key><string>box</string><key>userdataCbValue</key><string>0</string>") +
            circleFixture("<real>8</real>", "{0,24}",
                          "<key>density</key><real>2</real><key>friction</key><real>0.3</real>"
                          "<key>restitution</key><real>0.7</real><key>filter_categoryBits</key><integer>4</integer>"
                          "<key>filter_groupIndex</key><integer>-3</integer><key>filter_maskBits</key>"
                          "<integer>2</integer><key>isSensor</key><true/><key>id</key><string>top</string>"
                          "<key>userdataCbValue</key><integer>7</integer>"));
    ASSERT_TRUE(_cache.addShapesWithString(phy(crate + body("flag", polygonFixture({square(4)}), "{0.25, 0.75}"))));
    EXPECT_EQ(_cache.size(), 2u);
    EXPECT_EQ(_cache.anchorPointForShape("crate"), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(_cache.anchorPointForShape("flag"), engine::Vec2(0.25f, 0.75f));

    b2Body* b = makeBody();
    ASSERT_EQ(_cache.addFixturesToBody(b, "crate"), 2);
    const auto fixtures = fixturesOf(b);
    ASSERT_EQ(fixtures.size(), 2u);

    b2Fixture* box = fixtures[0];
    ASSERT_EQ(box->GetType(), b2Shape::e_polygon);
    const auto* polygon = static_cast<const b2PolygonShape*>(box->GetShape());
    ASSERT_EQ(polygon->m_count, 4);
    // Box2D may start the vertex list at another corner than the input did, so the size of the
    // coordinates is compared and not their order.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(std::fabs(polygon->m_vertices[i].x), 16 / kPtm);
        EXPECT_FLOAT_EQ(std::fabs(polygon->m_vertices[i].y), 16 / kPtm);
    }
    EXPECT_FLOAT_EQ(box->GetDensity(), 1.0f);
    EXPECT_FLOAT_EQ(box->GetFriction(), 0.5f);
    EXPECT_FLOAT_EQ(box->GetRestitution(), 0.0f);
    EXPECT_FALSE(box->IsSensor());
    EXPECT_EQ(box->GetFilterData().categoryBits, 2);
    EXPECT_EQ(box->GetFilterData().maskBits, 0xFFFF);
    EXPECT_EQ(box->GetFilterData().groupIndex, 0);
    EXPECT_EQ(box->GetUserData().pointer, 0u);

    b2Fixture* top = fixtures[1];
    ASSERT_EQ(top->GetType(), b2Shape::e_circle);
    const auto* circle = static_cast<const b2CircleShape*>(top->GetShape());
    EXPECT_FLOAT_EQ(circle->m_radius, 8 / kPtm);
    EXPECT_FLOAT_EQ(circle->m_p.x, 0.0f);
    EXPECT_FLOAT_EQ(circle->m_p.y, 24 / kPtm);
    EXPECT_FLOAT_EQ(top->GetDensity(), 2.0f);
    EXPECT_FLOAT_EQ(top->GetFriction(), 0.3f);
    EXPECT_FLOAT_EQ(top->GetRestitution(), 0.7f);
    EXPECT_TRUE(top->IsSensor());
    EXPECT_EQ(top->GetFilterData().categoryBits, 4);
    EXPECT_EQ(top->GetFilterData().maskBits, 2);
    EXPECT_EQ(top->GetFilterData().groupIndex, -3);
    EXPECT_EQ(top->GetUserData().pointer, 7u);

    // Mass is the sum over both shapes: a 1 m square at density 1 and a 0.25 m circle at density 2.
    const float circleMass = 2.0f * std::numbers::pi_v<float> * (8 / kPtm) * (8 / kPtm);
    // The circle adds 2 * pi * 0.25 * 0.25, about 0.393, for a total near 1.393. It counts
    // although it is a sensor, since Box2D takes mass from sensors too.
    EXPECT_NEAR(b->GetMass(), 1.0f + circleMass, 1e-4f);
    EXPECT_EQ(_cache.getShape("crate")->fixtures[0].id, "box");
}

TEST_F(BodyShapeCacheTest, SeveralFilesAddUpTheLaterWinsAndResetClears) {
    const std::string dir = engine::testing::makeTempDirectory("shapes");
    auto& files = engine::FileUtils::getInstance();
    ASSERT_TRUE(files.writeStringToFile(
        phy(body("a", polygonFixture({square(16)})) + body("shared", polygonFixture({square(16)}))),
        dir + "one-phy.plist"));
    // The second file uses another scale: its 32 px are one metre at 32 px per metre, half a metre at 64.
    ASSERT_TRUE(files.writeStringToFile(
        phy(body("b", polygonFixture({square(32)})) + body("shared", circleFixture("<integer>32</integer>", "{0,0}")),
            "<integer>64</integer>"),
        dir + "two-phy.plist"));
    files.setSearchPaths({dir});
    BodyShapeCache& cache = BodyShapeCache::getInstance();
    EXPECT_TRUE(cache.addShapesWithFile("one-phy.plist"));
    EXPECT_TRUE(cache.addShapesWithFile("two-phy.plist"));
    {
        // The inner scope ends this capture before the later one in this test starts, as two must
        // not overlap.
        LogCapture capture;
        EXPECT_FALSE(cache.addShapesWithFile("missing-phy.plist"));
        EXPECT_EQ(capture.lines.size(), 1u);
    }
    // Alphabetical order, not load order, which would be a, shared, b.
    EXPECT_EQ(cache.getShapeNames(), (std::vector<std::string>{"a", "b", "shared"}));
    ASSERT_TRUE(cache.hasShape("shared"));
    // The later file replaces the whole body and does not merge into it: one circle remains, and
    // the square from the first file is gone.
    ASSERT_EQ(cache.getShape("shared")->fixtures.size(), 1u);
    EXPECT_EQ(cache.getShape("shared")->fixtures[0].type, b2Shape::e_circle);
    EXPECT_FLOAT_EQ(cache.getShape("shared")->fixtures[0].circle.m_radius, 0.5f);
    // Vertex 0 is read with its sign, so this relies on Box2D starting its hull at the right-most
    // point. The corner lies at 32 / 64 = 0.5 m, doubled to 1.
    EXPECT_FLOAT_EQ(cache.getShape("b")->fixtures[0].polygon.m_vertices[0].x * 2, 1.0f);

    cache.reset();
    EXPECT_EQ(cache.size(), 0u);
    LogCapture capture;
    EXPECT_EQ(cache.addFixturesToBody(makeBody(), "a"), 0);
    EXPECT_EQ(cache.anchorPointForShape("a"), engine::Vec2::ANCHOR_MIDDLE);
    // The two lookups of the unknown name write one line between them.
    EXPECT_EQ(capture.lines.size(), 1u);
    files.setSearchPaths({});
}

// Every outline is added to a dynamic body and stepped; none may abort, and what lands is what Box2D holds.
TEST_F(BodyShapeCacheTest, PolygonsBox2DWouldRejectAreDroppedOrSplit) {
    // Pieces is the number of fixtures expected on the body, since an outline with too many
    // vertices for one Box2D polygon is split.
    struct Case {
        const char* label;
        Outline outline;
        size_t pieces;
        double area; // square metres of what lands, 0 for nothing
    };
    Outline squareWithExtras = square(16);
    squareWithExtras.insert(squareWithExtras.begin() + 1, {0, -16}); // on an edge
    squareWithExtras.push_back({16.01, 16.02});                      // within the weld distance of a corner
    // The point (32, 16) is a notch in a 64 px square. The hull drops it, leaving 2 m by 2 m,
    // hence the area of 4 in the table.
    const Outline concave = {{0, 0}, {64, 0}, {64, 64}, {32, 16}, {0, 64}};
    // A regular n-gon has the area n / 2 * r * r * sin(2 * pi / n). With r = 1 m, twelve corners
    // give 3.0, a little under the circle's pi.
    const double circle12 = 12 * 0.5 * std::sin(2 * std::numbers::pi / 12) * (32 / kPtm) * (32 / kPtm);
    const double circle40 = 40 * 0.5 * std::sin(2 * std::numbers::pi / 40) * (32 / kPtm) * (32 / kPtm);
    // A polygon of at most eight vertices covers at most six triangles. Twelve corners make ten
    // triangles and so two pieces; forty make 38 and so seven. In the far-away case the points lie
    // near 31 million metres, where neighbouring floats are 2 m apart, so offsets of 1 m cannot be
    // represented.
    const Case cases[] = {
        {"two points", {{0, 0}, {32, 0}}, 0, 0},
        {"three points within the weld distance", {{0, 0}, {0.05, 0}, {0, 0.05}}, 0, 0},
        {"collinear", {{0, 0}, {16, 16}, {32, 32}, {64, 64}}, 0, 0},
        {"almost collinear", {{0, 0}, {32, 0.00001}, {64, 0}}, 0, 0},
        {"square with a duplicate and an edge point", squareWithExtras, 1, 1.0},
        {"concave outline becomes its hull", concave, 1, 4.0},
        {"12-gon", regular(12, 32), 2, circle12},
        {"40-gon", regular(40, 32), 7, circle40},
        {"far away", {{1e9, 0}, {1e9 + 32, 0}, {1e9, 32}}, 0, 0},
        {"exactly eight", regular(8, 32), 1, 8 * 0.5 * std::sin(std::numbers::pi / 4)},
    };
    for (const Case& c : cases) {
        BodyShapeCache cache;
        LogCapture capture;
        // Loading succeeds even when the outline is rejected: the body is still registered, with
        // nothing in it to add.
        ASSERT_TRUE(cache.addShapesWithString(
            phy(body("shape", polygonFixture({c.outline}, "<key>density</key><real>1</real>")))))
            << c.label;
        b2Body* b = makeBody();
        EXPECT_EQ(cache.addFixturesToBody(b, "shape"), static_cast<int>(c.pieces)) << c.label;
        // Summing the pieces shows that a split neither loses area nor overlaps.
        double area = 0;
        for (const b2Fixture* f : fixturesOf(b)) {
            const auto* p = static_cast<const b2PolygonShape*>(f->GetShape());
            EXPECT_GE(p->m_count, 3) << c.label;
            EXPECT_LE(p->m_count, b2_maxPolygonVertices) << c.label;
            EXPECT_TRUE(p->Validate()) << c.label;
            area += polygonArea(*p);
        }
        EXPECT_NEAR(area, c.area, 1e-4) << c.label;
        // A rejected outline says so once; anything that lands says nothing.
        EXPECT_EQ(capture.lines.size(), c.pieces == 0 ? 1u : 0u) << c.label;
        // Stepping with the fixtures attached puts them through Box2D's own handling, and
        // destroying the body afterwards keeps it from touching the body of the next case.
        _world.Step(1.0f / 60.0f, 8, 3);
        _world.DestroyBody(b);
    }
}

TEST_F(BodyShapeCacheTest, CirclesWithoutUsableSizeOrPlaceAreSkipped) {
    // Five of the six are unusable: zero, negative and non-numeric radius, unreadable position,
    // and a position far out of range. The last is sound although its radius is text and its
    // position has extra spaces: 16 px becomes 0.5 m, and (32, -32) becomes (1, -1).
    const std::string fixtures =
        circleFixture("<real>0</real>", "{0,0}") + circleFixture("<real>-4</real>", "{0,0}") +
        circleFixture("<string>big</string>", "{0,0}") + circleFixture("<real>8</real>", "{0,nowhere}") +
        circleFixture("<real>8</real>", "{1e12,0}") + circleFixture("<string>16</string>", "{ 32 , -32 }");
    LogCapture capture;
    ASSERT_TRUE(_cache.addShapesWithString(phy(body("c", fixtures))));
    // One line covers the whole load, not one per skipped circle.
    EXPECT_EQ(capture.lines.size(), 1u);
    ASSERT_EQ(_cache.getShape("c")->fixtures.size(), 1u);
    const b2CircleShape& circle = _cache.getShape("c")->fixtures[0].circle;
    EXPECT_FLOAT_EQ(circle.m_radius, 0.5f);
    EXPECT_EQ(circle.m_p, b2Vec2(1.0f, -1.0f));
}

TEST_F(BodyShapeCacheTest, BadMaterialAndFilterValuesReadAsDefaults) {
    struct Case {
        const char* label;
        std::string material;
        float density, friction, restitution;
        uint16_t category, mask;
        int16_t group;
        int userData;
        bool logged;
    };
    // The fallbacks equal Box2D's own fixture defaults, such as friction 0.2 and density 0. Filter
    // bits wrap silently instead of falling back: 65538 is 0x10002 and keeps 2, a mask of -1
    // becomes 0xFFFF, and a group of 65535 read as a signed 16-bit value is -1.
    const Case cases[] = {
        {"nothing given", "", 0.0f, 0.2f, 0.0f, 1, 0xFFFF, 0, 0, false},
        {"numbers as text",
         "<key>density</key><string>2.5</string><key>friction</key><integer>1</integer>"
         "<key>userdataCbValue</key><string>12</string>",
         2.5f, 1.0f, 0.0f, 1, 0xFFFF, 0, 12, false},
        {"negative and not numbers",
         "<key>density</key><real>-1</real><key>friction</key><string>rough</string>"
         "<key>restitution</key><real>nan</real>",
         0.0f, 0.2f, 0.0f, 1, 0xFFFF, 0, 0, true},
        {"absurdly large", "<key>density</key><real>1e300</real>", 0.0f, 0.2f, 0.0f, 1, 0xFFFF, 0, 0, true},
        {"a list where a number belongs", "<key>friction</key><array/>", 0.0f, 0.2f, 0.0f, 1, 0xFFFF, 0, 0, true},
        {"bits beyond 16 keep their low bits",
         "<key>filter_categoryBits</key><integer>65538</integer><key>filter_maskBits</key><integer>-1</integer>"
         "<key>filter_groupIndex</key><integer>65535</integer>",
         0.0f, 0.2f, 0.0f, 2, 0xFFFF, -1, 0, false},
        {"bits that are not numbers", "<key>filter_maskBits</key><string>all</string>", 0.0f, 0.2f, 0.0f, 1, 0xFFFF, 0,
         0, true},
        {"empty user data", "<key>userdataCbValue</key><string></string>", 0.0f, 0.2f, 0.0f, 1, 0xFFFF, 0, 0, false},
    };
    for (const Case& c : cases) {
        BodyShapeCache cache;
        LogCapture capture;
        ASSERT_TRUE(cache.addShapesWithString(phy(body("m", polygonFixture({square(16)}, c.material))))) << c.label;
        EXPECT_EQ(!capture.lines.empty(), c.logged) << c.label;
        // Box2D gives a kinematic body no mass from its fixtures, so density is checked here apart
        // from the special treatment of dynamic bodies tested further down.
        b2Body* b = makeBody(b2_kinematicBody);
        ASSERT_EQ(cache.addFixturesToBody(b, "m"), 1) << c.label;
        const b2Fixture* f = b->GetFixtureList();
        EXPECT_FLOAT_EQ(f->GetDensity(), c.density) << c.label;
        EXPECT_FLOAT_EQ(f->GetFriction(), c.friction) << c.label;
        EXPECT_FLOAT_EQ(f->GetRestitution(), c.restitution) << c.label;
        EXPECT_EQ(f->GetFilterData().categoryBits, c.category) << c.label;
        EXPECT_EQ(f->GetFilterData().maskBits, c.mask) << c.label;
        EXPECT_EQ(f->GetFilterData().groupIndex, c.group) << c.label;
        EXPECT_EQ(cache.getShape("m")->fixtures[0].userData, c.userData) << c.label;
        // Destroying the body frees its fixtures too, so f must not be used after this.
        _world.DestroyBody(b);
    }
}

TEST_F(BodyShapeCacheTest, ScaleAndFileProblems) {
    // A missing or unusable scale falls back to 32 pixels per metre.
    for (const std::string ptm : {"<real>0</real>", "<real>-8</real>", "<string>x</string>", "<real>inf</real>"}) {
        BodyShapeCache cache;
        LogCapture capture;
        ASSERT_TRUE(cache.addShapesWithString(phy(body("s", polygonFixture({square(32)})), ptm))) << ptm;
        EXPECT_EQ(capture.lines.size(), 1u) << ptm;
        // With the fallback scale a half side of 32 px is exactly 1 m. A scale of zero or infinity
        // used as given would produce infinite or zero coordinates.
        EXPECT_FLOAT_EQ(std::fabs(cache.getShape("s")->fixtures[0].polygon.m_vertices[0].x), 1.0f) << ptm;
    }
    // Each of these makes the whole load fail, the last because its bodies dictionary is present
    // but empty.
    const std::vector<std::pair<const char*, std::string>> unreadable = {
        {"not a plist", "{\"bodies\": {}}"},
        {"no bodies", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
        {"bodies not a dictionary", "<plist><dict><key>bodies</key><array/></dict></plist>"},
        {"no body", phy("")},
    };
    for (const auto& [label, text] : unreadable) {
        LogCapture capture;
        EXPECT_FALSE(_cache.addShapesWithString(text)) << label;
        EXPECT_FALSE(capture.lines.empty()) << label;
    }
    // Damaged bodies next to a sound one: the sound one loads, the file logs one line.
    LogCapture capture;
    // Damage is contained at different levels. An unreadable anchor falls back to the middle and
    // keeps the fixture, a body whose fixture entries are all unusable is registered empty, and an
    // entry that is not a dictionary is not registered.
    ASSERT_TRUE(_cache.addShapesWithString(phy("<key>junk</key><string>x</string>" +
                                               body("bad anchor", polygonFixture({square(8)}), "{a,b}") +
                                               "<key>no fixtures</key><dict/>" +
                                               body("odd fixtures", "<string>x</string><dict><key>fixture_type</key>"
                                                                    "<string>POLYGON</string></dict>") +
                                               body("good", polygonFixture({square(8)})))));
    EXPECT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(_cache.getShape("good")->fixtures.size(), 1u);
    EXPECT_EQ(_cache.anchorPointForShape("bad anchor"), engine::Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(_cache.getShape("bad anchor")->fixtures.size(), 1u);
    EXPECT_TRUE(_cache.getShape("odd fixtures")->fixtures.empty());
    EXPECT_FALSE(_cache.hasShape("junk"));
}

// A tiny dense shape far from the origin would make Box2D round a dynamic body's rotational inertia to zero
// and abort; it is added without mass there, and with its density on other bodies.
TEST_F(BodyShapeCacheTest, ShapesThatCannotCarryMassOnADynamicBodyAreAddedWithoutIt) {
    const std::string dense = "<key>density</key><real>1</real>";
    // The square speck is 0.05 m wide at (100, 70) m, with mass 0.0025. Its inertia about the
    // world origin is about 0.0025 * 14900 = 37.25, where floats are about 4e-6 apart, while its
    // own inertia is near 1e-6 and is lost when the offset is subtracted. At (1, 1) m the same sum
    // is about 0.005, so the small part survives.
    ASSERT_TRUE(
        _cache.addShapesWithString(phy(body("speck", polygonFixture({square(0.8, 3200, 2240)}, dense) +
                                                         circleFixture("<real>0.4</real>", "{3200,-2240}", dense)) +
                                       body("near", polygonFixture({square(0.8, 32, 32)}, dense)))));
    {
        LogCapture capture;
        b2Body* dynamic = makeBody();
        ASSERT_EQ(_cache.addFixturesToBody(dynamic, "speck"), 2);
        // One line for each fixture that lost its density, written when it is added and not when
        // the shapes are loaded.
        EXPECT_EQ(capture.lines.size(), 2u);
        for (const b2Fixture* f : fixturesOf(dynamic)) {
            EXPECT_EQ(f->GetDensity(), 0.0f);
        }
    }
    b2Body* kinematic = makeBody(b2_kinematicBody);
    // The same cached shape keeps its density here, so the earlier call on the dynamic body must
    // not have changed the cache.
    ASSERT_EQ(_cache.addFixturesToBody(kinematic, "speck"), 2);
    EXPECT_EQ(kinematic->GetFixtureList()->GetDensity(), 1.0f);

    // The same speck close to the origin keeps its mass.
    b2Body* close = makeBody();
    ASSERT_EQ(_cache.addFixturesToBody(close, "near"), 1);
    EXPECT_EQ(close->GetFixtureList()->GetDensity(), 1.0f);
    EXPECT_GT(close->GetInertia(), 0.0f);
    _world.Step(1.0f / 60.0f, 8, 3);
}

// Box2D asserts when fixtures are created while the world steps (in a contact callback, say).
TEST_F(BodyShapeCacheTest, NothingIsAddedDuringAWorldStepOrToNoBody) {
    ASSERT_TRUE(_cache.addShapesWithString(phy(body("box", polygonFixture({square(16)})))));
    struct Listener : b2ContactListener {
        const BodyShapeCache* cache = nullptr;
        int calls = 0, added = 0;
        void BeginContact(b2Contact* contact) override {
            ++calls;
            // Box2D calls this from inside Step, while the world is locked, so the call has to be
            // refused and return 0.
            added += cache->addFixturesToBody(contact->GetFixtureA()->GetBody(), "box");
        }
    } listener;
    listener.cache = &_cache;
    _world.SetContactListener(&listener);
    // Both bodies sit at the origin, so their boxes overlap and the next step begins a contact.
    ASSERT_EQ(_cache.addFixturesToBody(makeBody(), "box"), 1);
    ASSERT_EQ(_cache.addFixturesToBody(makeBody(), "box"), 1);
    LogCapture capture;
    _world.Step(1.0f / 60.0f, 8, 3);
    // The world keeps a raw pointer to the listener, a local that goes away before the world does.
    _world.SetContactListener(nullptr);
    EXPECT_GE(listener.calls, 1);
    EXPECT_EQ(listener.added, 0);
    EXPECT_EQ(_cache.addFixturesToBody(nullptr, "box"), 0);
    // One line per refused call in the callback, plus one for the null body.
    EXPECT_EQ(capture.lines.size(), static_cast<size_t>(listener.calls) + 1);
}

} // namespace
