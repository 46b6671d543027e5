/*
 * Loads physics shapes from property lists and puts them on Box2D bodies as fixtures. The file and
 * text loaders both lead to addShapes(), which settles the pixels-per-metre ratio first and then
 * lets readBody() turn each body dictionary into a stored shape. Points and radii are divided by
 * that ratio while reading, so the stored shapes are in world units and addFixturesToBody()
 * applies no scale. Entries that cannot be read are skipped or defaulted and collected in one
 * Problems object, which logs a single line per load.
 */
#include "engine/physics/BodyShapeCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/physics/PolygonPieces.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <strings.h>

namespace engine {

namespace {

std::unique_ptr<BodyShapeCache>& instanceSlot() {
    static std::unique_ptr<BodyShapeCache> instance;
    return instance;
}

// Keeps the first problem of a file and how many there were, so a badly damaged file logs one line.
struct Problems {
    // A view, not a copy: the source name must outlive this object.
    std::string_view source;
    std::string first;
    int count = 0;

    void add(const std::string& body, const std::string& text) {
        // Every problem is counted but only the first is formatted. An empty body name marks a
        // problem of the file as a whole.
        if (count++ == 0) {
            first = body.empty() ? text : "body \"" + body.substr(0, 60) + "\": " + text;
        }
    }
    void report() const {
        if (count > 0) {
            logAt(LogLevel::Warning, "%.*s: %d body-shape entr%s skipped or read as default; first: %s",
                  static_cast<int>(source.size()), source.data(), count, count == 1 ? "y" : "ies", first.c_str());
        }
    }
};

const Value* find(const ValueMap& map, const char* key) {
    // The result points into the map and is valid only while that entry stays; null means the key
    // is missing, which callers treat differently from a bad value.
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// A number written as a real, an integer, a boolean or numeric text; nothing for anything else.
std::optional<double> numberOf(const Value& v) {
    switch (v.getType()) {
    case Value::Type::BOOLEAN:
    case Value::Type::INTEGER:
    case Value::Type::FLOAT:
    case Value::Type::DOUBLE:
        return v.asDouble();
    case Value::Type::STRING: {
        // Locale-independent, and the whole text must be the number (spaces and a leading "+" aside).
        const std::string text = v.asString();
        std::string_view s = text;
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) {
            s.remove_prefix(1);
        }
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) {
            s.remove_suffix(1);
        }
        // from_chars takes no leading plus, so one is dropped; "+-5" keeps its plus and is
        // refused, as is a lone "+".
        if (s.size() > 1 && s.front() == '+' && s[1] != '-') {
            s.remove_prefix(1);
        }
        double d = 0.0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
        // The end check refuses "12px", where parsing stops at the p, while " +1.5 " gives 1.5.
        // The texts "inf" and "nan" do parse, so callers test for finite values themselves.
        if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) {
            return std::nullopt;
        }
        return d;
    }
    default:
        return std::nullopt;
    }
}

std::optional<double> numberOf(const ValueMap& map, const char* key) {
    // A missing key and an unreadable value look the same here; callers that report only the
    // second use find() first.
    const Value* v = find(map, key);
    return v ? numberOf(*v) : std::nullopt;
}

// Beyond this a body's mass or inertia could overflow a float.
constexpr double kMaxMaterial = 1e6;

// A material value: finite and not negative (Box2D mixes friction with a square root and sums densities).
float readMaterial(const ValueMap& m, const char* key, float fallback, const std::string& body, Problems& problems) {
    const Value* v = find(m, key);
    if (!v) {
        return fallback;
    }
    // Unreadable becomes -1, which the range check below refuses along with real negatives.
    const double d = numberOf(*v).value_or(-1.0);
    if (!std::isfinite(d) || d < 0.0 || d > kMaxMaterial) {
        problems.add(body, std::string(key) + " is not a number from 0 to 1e6");
        return fallback;
    }
    return static_cast<float>(d);
}

// Box2D's filter fields are 16 bits; larger values keep their low bits, as a C cast would.
uint16_t bits(const ValueMap& m, const char* key, uint16_t fallback, const std::string& body, Problems& problems) {
    const Value* v = find(m, key);
    if (!v) {
        return fallback;
    }
    const std::optional<double> d = numberOf(*v);
    // The limit lies well inside the int64_t range; converting a double from outside that range
    // would be undefined.
    if (!d || !std::isfinite(*d) || std::fabs(*d) > 9.0e15) {
        problems.add(body, std::string(key) + " is not an integer");
        return fallback;
    }
    // The fraction is dropped and the low 16 bits stay: 65537 gives 1 and -1 gives 65535. The
    // signed step comes first because a negative double cannot be converted straight to an
    // unsigned type.
    return static_cast<uint16_t>(static_cast<uint64_t>(static_cast<int64_t>(*d)) & 0xFFFFu);
}

// A written type decides alone, in any letter case, and anything but CIRCLE means polygon. Without
// one, a fixture is a circle only if it has "circle" and no "polygons"; with both or neither it is
// read as polygons.
bool isCircleFixture(const ValueMap& fixture) {
    if (const Value* type = find(fixture, "fixture_type")) {
        return strcasecmp(type->asString().c_str(), "CIRCLE") == 0;
    }
    return find(fixture, "circle") != nullptr && find(fixture, "polygons") == nullptr;
}

// Box2D sums inertia about the body's origin and then subtracts mass times the squared distance of
// the centre, in floats. For a tiny shape far out the two are nearly equal and rounding can
// swallow the difference, so the squared radius of gyration must be a minimum share of the squared
// distance. Centroid and distance are in metres.
bool massSafe(double area, const b2Vec2& centroid, double gyrationSquared) {
    const double distanceSquared = double(centroid.x) * centroid.x + double(centroid.y) * centroid.y;
    return area > 0.0 && gyrationSquared >= BodyShapeCache::kMinGyrationRatio * distanceSquared;
}

void addPolygons(const ValueMap& fixture, float ptm, const BodyShapeCache::FixtureDef& material,
                 const std::string& body, std::vector<BodyShapeCache::FixtureDef>& out, Problems& problems) {
    const Value* polygons = find(fixture, "polygons");
    if (!polygons || polygons->getType() != Value::Type::VECTOR) {
        problems.add(body, "polygon fixture without \"polygons\"");
        return;
    }
    for (const Value& outline : polygons->asValueVector()) {
        std::vector<b2Vec2> points;
        bool readable = outline.getType() == Value::Type::VECTOR;
        for (const Value& text : outline.asValueVector()) {
            Vec2 p;
            if (!PlistReader::parsePoint(text.asString(), p)) {
                // One bad point drops the whole outline, since the remaining points would describe
                // a different shape.
                readable = false;
                break;
            }
            points.emplace_back(p.x / ptm, p.y / ptm);
        }
        if (!readable) {
            problems.add(body, "a polygon is not a list of point texts");
            continue;
        }
        std::string reason;
        const auto pieces = PolygonPieces::fromOutline(points, &reason);
        // Reason and pieces are handled separately: a reason is reported, and any pieces returned
        // with it are still added.
        if (!reason.empty()) {
            problems.add(body, "polygon: " + reason);
        }
        for (const auto& piece : pieces) {
            // Each piece becomes a fixture of its own with a copy of the material, so one outline
            // can yield several fixtures.
            BodyShapeCache::FixtureDef def = material;
            def.type = b2Shape::e_polygon;
            // Set() accepts at most b2_maxPolygonVertices points, a limit the pieces have to keep.
            def.polygon.Set(piece.data(), static_cast<int32>(piece.size()));
            const double area = PolygonPieces::area(piece);
            // The disc has the least polar moment for its area, so area / 2π bounds any shape's from below.
            def.massSafe = massSafe(area, PolygonPieces::centroid(piece), area / (2.0 * std::numbers::pi));
            out.push_back(std::move(def));
        }
    }
}

void addCircle(const ValueMap& fixture, float ptm, const BodyShapeCache::FixtureDef& material, const std::string& body,
               std::vector<BodyShapeCache::FixtureDef>& out, Problems& problems) {
    const Value* circleValue = find(fixture, "circle");
    if (!circleValue || circleValue->getType() != Value::Type::MAP) {
        problems.add(body, "circle fixture without \"circle\"");
        return;
    }
    const ValueMap& circle = circleValue->asValueMap();
    // A radius of 16 at a ratio of 32 becomes 0.5; a missing or unreadable one becomes 0 and is
    // refused below.
    const double radius = numberOf(circle, "radius").value_or(0.0) / ptm;
    Vec2 position;
    const Value* positionValue = find(circle, "position");
    // A missing position is accepted; only one that is present and unreadable counts against the
    // circle.
    const bool placed = !positionValue || PlistReader::parsePoint(positionValue->asString(), position);
    const b2Vec2 centre(position.x / ptm, position.y / ptm);
    constexpr double kMax = PolygonPieces::kMaxCoordinate;
    // The radius must reach b2_linearSlop, Box2D's own collision tolerance. The centre is tested
    // as "not within the limit" because a NaN fails every comparison and would slip past a plain
    // "greater than".
    if (!placed || !std::isfinite(radius) || radius < b2_linearSlop || radius > kMax ||
        !(std::fabs(centre.x) <= kMax) || !(std::fabs(centre.y) <= kMax)) {
        problems.add(body, "a circle has no usable radius or position");
        return;
    }
    BodyShapeCache::FixtureDef def = material;
    def.type = b2Shape::e_circle;
    def.circle.m_radius = static_cast<float>(radius);
    def.circle.m_p = centre;
    // A solid disc has a squared radius of gyration of r²/2, so a radius of 0.5 gives 0.125; area
    // / 2π yields the same for a disc.
    def.massSafe = massSafe(std::numbers::pi * radius * radius, centre, radius * radius * 0.5);
    out.push_back(std::move(def));
}

BodyShapeCache::BodyShape readBody(const std::string& name, const ValueMap& body, float ptm, Problems& problems) {
    BodyShapeCache::BodyShape shape;
    if (const Value* anchor = find(body, "anchorpoint")) {
        if (!PlistReader::parsePoint(anchor->asString(), shape.anchorPoint)) {
            problems.add(name, "anchorpoint is not a point");
            // Set again, whatever the failed parse may have left in it.
            shape.anchorPoint = Vec2::ANCHOR_MIDDLE;
        }
    }
    const Value* fixtures = find(body, "fixtures");
    if (!fixtures || fixtures->getType() != Value::Type::VECTOR) {
        problems.add(name, "no fixture list");
        // The shape is still returned and stored, so its name is known and its anchor point
        // usable, but it adds no fixtures.
        return shape;
    }
    for (const Value& entry : fixtures->asValueVector()) {
        if (entry.getType() != Value::Type::MAP) {
            problems.add(name, "a fixture is not a dictionary");
            continue;
        }
        const ValueMap& f = entry.asValueMap();
        // Fallbacks come from Box2D's own constructors, so a missing key acts like a field left
        // untouched in a b2FixtureDef.
        const b2FixtureDef defaults;
        const b2Filter defaultFilter;
        BodyShapeCache::FixtureDef material;
        material.density = readMaterial(f, "density", defaults.density, name, problems);
        material.friction = readMaterial(f, "friction", defaults.friction, name, problems);
        material.restitution = readMaterial(f, "restitution", defaults.restitution, name, problems);
        material.filter.categoryBits = bits(f, "filter_categoryBits", defaultFilter.categoryBits, name, problems);
        material.filter.maskBits = bits(f, "filter_maskBits", defaultFilter.maskBits, name, problems);
        // The group is signed: -1 passes through bits() as 65535 and this cast turns it back into
        // -1. Box2D never lets fixtures of the same negative group collide.
        material.filter.groupIndex = static_cast<int16>(bits(f, "filter_groupIndex", 0, name, problems));
        if (const Value* v = find(f, "isSensor")) {
            material.isSensor = v->asBool();
        }
        if (const Value* v = find(f, "id")) {
            material.id = v->asString();
        }
        // Written as a string or an integer depending on the exporter; empty (or not a number) reads as 0.
        const double userData = numberOf(f, "userdataCbValue").value_or(0.0);
        // Clamped before the cast, because converting a double outside the int range is undefined;
        // 3e9 becomes 2000000000.
        material.userData = std::isfinite(userData) ? static_cast<int>(std::clamp(userData, -2.0e9, 2.0e9)) : 0;
        if (isCircleFixture(f)) {
            addCircle(f, ptm, material, name, shape.fixtures, problems);
        } else {
            addPolygons(f, ptm, material, name, shape.fixtures, problems);
        }
    }
    return shape;
}

} // namespace

BodyShapeCache& BodyShapeCache::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        // Made on first use, and again, empty, after destroyInstance().
        slot = std::make_unique<BodyShapeCache>();
    }
    return *slot;
}

void BodyShapeCache::destroyInstance() {
    // Drops all loaded shapes; references from getInstance() and pointers from getShape() are
    // dangling afterwards.
    instanceSlot().reset();
}

bool BodyShapeCache::addShapesWithFile(const std::string& plist) {
    FileUtils& files = FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(plist);
    if (path.empty()) {
        logAt(LogLevel::Warning, "body shapes %s not found", plist.c_str());
        return false;
    }
    // The caller's name goes along instead of the full path, so log lines show what was asked for.
    return addShapesWithString(files.getStringFromFile(path), plist);
}

bool BodyShapeCache::addShapesWithString(std::string_view text, std::string_view sourceName) {
    return addShapes(PlistReader::readMapFromString(text, sourceName), sourceName);
}

// False only when there is no dictionary of bodies or it is empty; skipped entries still give
// true, so success does not mean that every shape was read.
bool BodyShapeCache::addShapes(const ValueMap& root, std::string_view sourceName) {
    const Value* bodiesValue = find(root, "bodies");
    if (!bodiesValue || bodiesValue->getType() != Value::Type::MAP || bodiesValue->asValueMap().empty()) {
        logAt(LogLevel::Warning, "%.*s: no body shapes", static_cast<int>(sourceName.size()), sourceName.data());
        return false;
    }
    Problems problems{sourceName, {}, 0};
    // The format number is not checked: only the keys read below matter here.
    float ptm = kDefaultPtmRatio;
    if (const Value* metadata = find(root, "metadata")) {
        const double r = numberOf(metadata->asValueMap(), "ptm_ratio").value_or(0.0);
        // The lower bound keeps the later divisions from blowing coordinates up. A file without
        // metadata uses the default ratio and reports nothing.
        if (std::isfinite(r) && r >= 1e-3 && r <= 1e6) {
            ptm = static_cast<float>(r);
        } else {
            problems.add({}, "ptm_ratio is not a positive number; using 32");
        }
    }
    for (const auto& [name, body] : bodiesValue->asValueMap()) {
        if (body.getType() != Value::Type::MAP) {
            problems.add(name, "not a dictionary");
            continue;
        }
        // A name loaded before is replaced, not merged. Bodies already built from it keep their
        // fixtures, since Box2D clones each shape.
        _shapes[name] = readBody(name, body.asValueMap(), ptm, problems);
    }
    problems.report();
    return true;
}

int BodyShapeCache::addFixturesToBody(b2Body* body, const std::string& name) const {
    const BodyShape* shape = getShape(name);
    if (!shape || !body) {
        logAt(LogLevel::Warning, "body shape \"%s\" %s", name.c_str(), shape ? "given no body" : "is not loaded");
        return 0;
    }
    // Box2D allows no new fixtures while the world steps, which includes its contact callbacks;
    // callers there must put the call off until the step is over.
    if (body->GetWorld()->IsLocked()) {
        logAt(LogLevel::Error, "body shape \"%s\" cannot be added during a world step", name.c_str());
        return 0;
    }
    const bool dynamic = body->GetType() == b2_dynamicBody;
    int made = 0;
    for (const FixtureDef& def : shape->fixtures) {
        b2FixtureDef fd;
        // Points into the cache, which is enough because CreateFixture() clones the shape during
        // the call.
        fd.shape = &def.shape();
        fd.density = def.density;
        fd.friction = def.friction;
        fd.restitution = def.restitution;
        fd.isSensor = def.isSensor;
        fd.filter = def.filter;
        // Widened through the signed type, so a negative value keeps its sign: casting the pointer
        // value back to int returns -1 for -1.
        fd.userData.pointer = static_cast<uintptr_t>(static_cast<intptr_t>(def.userData));
        // Only dynamic bodies take mass from their fixtures. With density 0 the fixture still
        // collides but stays out of the sums that massSafe() guards.
        if (dynamic && def.density > 0.0f && !def.massSafe) {
            logAt(LogLevel::Warning,
                  "body shape \"%s\": a fixture too small for its distance from the origin is added without mass",
                  name.c_str());
            fd.density = 0.0f;
        }
        if (body->CreateFixture(&fd)) {
            ++made;
        }
    }
    // Counts fixtures, not outlines in the file: a polygon cut into three pieces adds three.
    return made;
}

std::vector<std::string> BodyShapeCache::getShapeNames() const {
    std::vector<std::string> names;
    names.reserve(_shapes.size());
    for (const auto& entry : _shapes) {
        names.push_back(entry.first);
    }
    return names;
}

Vec2 BodyShapeCache::anchorPointForShape(const std::string& name) const {
    const BodyShape* shape = getShape(name);
    // An unknown name gets the middle without a warning, so a caller that must know whether the
    // shape exists asks getShape().
    return shape ? shape->anchorPoint : Vec2::ANCHOR_MIDDLE;
}

// The cache keeps ownership: loading the same name again overwrites the shape behind the pointer,
// so use it at once or copy what is needed.
const BodyShapeCache::BodyShape* BodyShapeCache::getShape(const std::string& name) const {
    const auto it = _shapes.find(name);
    return it == _shapes.end() ? nullptr : &it->second;
}

} // namespace engine
