/*
 * Turns a line-based shape manifest into property lists of physics fixtures. The text is first
 * read into bodies with their pieces, and a piece is checked as soon as its line is read. Then the
 * bodies are matched with the table kinds that name them, and one document is written per "file"
 * line. The line order carries meaning: a body belongs to the latest file, a piece to the latest
 * body, and it takes the material in force at that point. Problems go to the report and reading
 * goes on, so one run can show several.
 */
#include "BodyShapeWriter.h"

#include "ArtManifest.h"
#include "Plist.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace content {

namespace {

// Shorter edges than this (units) would come within Box2D's weld distance (half of b2_linearSlop, 0.0025 m).
constexpr double kMinEdge = 0.5;
// The message in polygonProblem spells out this limit, so the two must change together.
constexpr int kMaxPolygonPoints = 8;

using Point = std::pair<double, double>;

// Settings that a piece copies when its line is read. A negative category or mask means "not
// given" and is resolved in build, so 0 remains a real value.
struct Material {
    double density = 0;
    double friction = 0.5;
    double restitution = 0;
    bool sensor = false;
    int category = -1; // -1: the kind's own bits
    int mask = -1;
    int group = 0;
};

// Either a circle with radius and centre, or a polygon with points; the flag tells which fields
// count. Coordinates are measured from the middle of the picture.
struct Piece {
    Material material;
    bool circle = false;
    std::vector<Point> points;
    double radius = 0;
    Point centre;
};

// The size serves only to check that polygon points lie inside the picture; it is not written out.
struct Body {
    std::string name;
    std::string file;
    double width = 0;
    double height = 0;
    std::vector<Piece> pieces;
    std::string where;
};

// Reads "12,-3.5" as 12 and -3.5. Both halves must be numbers to their last character, so "12,3x"
// and "12,3,4" fail. After a failure p may already hold a new x.
bool parsePoint(const std::string& text, Point& p) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) {
        return false;
    }
    char* end = nullptr;
    const std::string x = text.substr(0, comma);
    const std::string y = text.substr(comma + 1);
    p.first = std::strtod(x.c_str(), &end);
    // For an empty text strtod stops at once on the terminator, which looks like success; hence
    // the separate test for empty.
    if (*end != '\0' || x.empty()) {
        return false;
    }
    p.second = std::strtod(y.c_str(), &end);
    return *end == '\0' && !y.empty();
}

// Twice the signed area of the triangle o, a, b; the sign tells which way the path turns at a. For
// (0,0), (4,0), (4,3) it is 4 * 3 - 0 * 4 = 12.
double cross(const Point& o, const Point& a, const Point& b) {
    return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
}

// Empty when Box2D would take the polygon as it is.
std::string polygonProblem(const std::vector<Point>& pts, double halfW, double halfH) {
    if (pts.size() < 3 || pts.size() > static_cast<size_t>(kMaxPolygonPoints)) {
        return "a polygon needs 3 to 8 points";
    }
    int sign = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Point& a = pts[i];
        // The indices wrap round so that the closing edge and the last corners are tested too:
        // with four points, i = 3 looks at points 3, 0 and 1.
        const Point& b = pts[(i + 1) % pts.size()];
        const Point& c = pts[(i + 2) % pts.size()];
        if (std::hypot(b.first - a.first, b.second - a.second) < kMinEdge) {
            return "two points are closer than Box2D allows";
        }
        const double turn = cross(a, b, c);
        if (std::abs(turn) < 1e-6) {
            return "three points in a row lie on one line";
        }
        const int s = turn > 0 ? 1 : -1;
        // Either winding is accepted, but every corner must turn the same way as the first.
        if (sign != 0 && s != sign) {
            return "the polygon is not convex";
        }
        sign = s;
        // Each point is a once, so testing a covers them all. The small tolerance lets points
        // exactly on the picture's edge pass.
        if (std::abs(a.first) > halfW + 1e-6 || std::abs(a.second) > halfH + 1e-6) {
            return "a point lies outside the picture";
        }
    }
    return {};
}

// Builds the entry for one piece. Category and mask are passed in already resolved, because the
// piece's own material may still hold -1 for them.
Plist fixture(const Piece& piece, int category, int mask, const std::string& id) {
    Plist f = Plist::dict();
    f.set("density", Plist::real(piece.material.density));
    f.set("friction", Plist::real(piece.material.friction));
    f.set("restitution", Plist::real(piece.material.restitution));
    f.set("filter_categoryBits", Plist::integer(category));
    f.set("filter_groupIndex", Plist::integer(piece.material.group));
    f.set("filter_maskBits", Plist::integer(mask));
    f.set("isSensor", Plist::boolean(piece.material.sensor));
    f.set("id", Plist::string(id));
    f.set("userdataCbValue", Plist::string("0"));
    if (piece.circle) {
        f.set("fixture_type", Plist::string("CIRCLE"));
        Plist c = Plist::dict();
        c.set("radius", Plist::real(piece.radius));
        c.set("position", Plist::string(plistPoint(piece.centre.first, piece.centre.second)));
        f.set("circle", std::move(c));
    } else {
        f.set("fixture_type", Plist::string("POLYGON"));
        Plist polygon = Plist::array();
        for (const Point& p : piece.points) {
            polygon.add(Plist::string(plistPoint(p.first, p.second)));
        }
        // The format takes a list of polygons, each a list of points; a piece fills it with just
        // one.
        Plist polygons = Plist::array();
        polygons.add(std::move(polygon));
        f.set("polygons", std::move(polygons));
    }
    return f;
}

} // namespace

// Reads the whole manifest before writing anything, since bodies of one file may be spread over
// several places. If the manifest cannot be opened, no body file is written.
void BodyShapeWriter::build(const std::string& manifestFile) {
    std::ifstream in(manifestFile);
    if (!in) {
        _report.error("manifest/shapes.txt", "cannot read");
        return;
    }
    std::vector<std::string> files;
    std::vector<Body> bodies;
    std::string file;
    Material material;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::string where = "manifest/shapes.txt:" + std::to_string(lineNumber);
        const std::vector<std::string> words = splitManifestLine(line);
        if (words.empty()) {
            continue;
        }
        if (words[0] == "file" && words.size() == 2) {
            file = words[1];
            files.push_back(file);
        } else if (words[0] == "body" && words.size() == 3) {
            Body body;
            float w = 0, h = 0;
            if (file.empty() || !parseSize(words[2], w, h)) {
                _report.error(where, "\"body\" takes a name and a picture size, after a \"file\" line");
                continue;
            }
            body.name = words[1];
            body.file = file;
            body.width = w;
            body.height = h;
            body.where = where;
            bodies.push_back(body);
            // Every body starts from the defaults: a density of 2 set for one body does not carry
            // over to the next.
            material = Material{};
        } else if (words[0] == "material") {
            // Only the keys on the line change. After "friction=0.2" and a later "density=1", the
            // following pieces have both.
            for (size_t i = 1; i < words.size(); ++i) {
                const size_t eq = words[i].find('=');
                // Without "=" the position is npos, so the whole word becomes the key and the
                // value is empty.
                const std::string k = words[i].substr(0, eq);
                const std::string v = eq == std::string::npos ? "" : words[i].substr(eq + 1);
                if (k == "density") {
                    material.density = std::atof(v.c_str());
                } else if (k == "friction") {
                    material.friction = std::atof(v.c_str());
                } else if (k == "restitution") {
                    material.restitution = std::atof(v.c_str());
                } else if (k == "sensor") {
                    material.sensor = v == "true";
                } else if (k == "category") {
                    material.category = std::atoi(v.c_str());
                } else if (k == "mask") {
                    material.mask = std::atoi(v.c_str());
                } else if (k == "group") {
                    material.group = std::atoi(v.c_str());
                } else {
                    _report.error(where, "unknown material key \"" + k + "\"");
                }
            }
        } else if ((words[0] == "polygon" || words[0] == "circle") && !bodies.empty()) {
            Piece piece;
            // A copy, so a later material line leaves this piece as it is.
            piece.material = material;
            Body& body = bodies.back();
            if (words[0] == "circle") {
                piece.circle = true;
                // The tests run from left to right: the word count protects words[2], and the
                // radius is read last, within the condition. It must be greater than kMinEdge, so
                // a radius of 0.5 is refused.
                if (words.size() != 3 || !parsePoint(words[2], piece.centre) ||
                    (piece.radius = std::atof(words[1].c_str())) <= kMinEdge) {
                    _report.error(where, "\"circle\" takes a radius and a centre x,y");
                    continue;
                }
            } else {
                for (size_t i = 1; i < words.size(); ++i) {
                    Point p;
                    if (!parsePoint(words[i], p)) {
                        _report.error(where, "\"" + words[i] + "\" is not a point x,y");
                    }
                    piece.points.push_back(p);
                }
                const std::string problem = polygonProblem(piece.points, body.width / 2, body.height / 2);
                if (!problem.empty()) {
                    _report.error(where, "body \"" + body.name + "\": " + problem);
                    continue;
                }
            }
            body.pieces.push_back(piece);
        } else {
            _report.error(where, "expected file, body, material, polygon or circle");
        }
    }

    // The kind that names each body gives its default filter.
    std::map<std::string, const TableScan::Kind*> kindOfBody;
    std::set<std::string> wanted;
    for (const auto& [id, kind] : _tables.kinds()) {
        if (kind.customShape) {
            // If several kinds name the same body, emplace keeps the first, and that kind's
            // category bits are the ones used.
            kindOfBody.emplace(kind.physicalName, &kind);
            wanted.insert(kind.physicalName);
        }
    }
    std::set<std::string> defined;
    for (const std::string& f : files) {
        Plist bodiesDict = Plist::dict();
        for (const Body& body : bodies) {
            if (body.file != f) {
                continue;
            }
            // The set spans all files, so a body name must be unique across them. The name is
            // entered before the test for pieces, which keeps an empty body from also being
            // reported as missing at the end.
            if (!defined.insert(body.name).second) {
                _report.error(body.where, "body \"" + body.name + "\" is defined twice");
                continue;
            }
            if (body.pieces.empty()) {
                _report.error(body.where, "body \"" + body.name + "\" has no pieces");
                continue;
            }
            const auto kind = kindOfBody.find(body.name);
            Plist fixtures = Plist::array();
            int index = 0;
            for (const Piece& piece : body.pieces) {
                // The material's own category comes first, then the bits of the kind that names
                // the body, and 1 when no kind does.
                const int category = piece.material.category >= 0 ? piece.material.category
                                     : kind != kindOfBody.end()   ? kind->second->categoryBits
                                                                  : 1;
                // 0xFFFF accepts all 16 category bits.
                const int mask = piece.material.mask >= 0 ? piece.material.mask : 0xFFFF;
                // Numbers the pieces in manifest order, so a body "rock" gets "rock-0", "rock-1"
                // and so on.
                fixtures.add(fixture(piece, category, mask, body.name + "-" + std::to_string(index++)));
            }
            Plist b = Plist::dict();
            b.set("anchorpoint", Plist::string("{ 0.5000,0.5000 }"));
            b.set("fixtures", std::move(fixtures));
            bodiesDict.set(body.name, std::move(b));
        }
        Plist metadata = Plist::dict();
        metadata.set("format", Plist::integer(1));
        metadata.set("ptm_ratio", Plist::real(kPtmRatio));
        Plist root = Plist::dict();
        root.set("bodies", std::move(bodiesDict));
        root.set("metadata", std::move(metadata));
        // Written even when some of its bodies were refused; those are simply absent, and the
        // reported errors mark the build as failed.
        _out.write(f, root.document());
    }
    for (const std::string& name : wanted) {
        if (!defined.count(name)) {
            _report.error("manifest/shapes.txt", "no body \"" + name + "\", which misc/physical.json asks for");
        }
    }
}

} // namespace content
