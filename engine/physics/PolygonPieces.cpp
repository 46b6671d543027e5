/*
 * Passes a point list through a chain of filters: weld close points, take the hull, prune nearly
 * straight vertices, cut a large hull into a fan, then test each piece. The order matters, since
 * the hull supplies the counter-clockwise order that the turn tests and positive area checks rely
 * on. Coordinates stay float, as Box2D stores them, while differences and products are taken in
 * double. No state is shared between calls.
 */
#include "engine/physics/PolygonPieces.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct P {
    double x, y;
};

// Widening before subtracting keeps small differences intact; a float subtraction would round
// first and could flip the sign of a small cross product.
P sub(const b2Vec2& a, const b2Vec2& b) {
    return {double(a.x) - double(b.x), double(a.y) - double(b.y)};
}
double cross(const P& a, const P& b) {
    return a.x * b.y - a.y * b.x;
}
double length(const P& a) {
    return std::hypot(a.x, a.y);
}

// True when the turn a -> b -> c is counter-clockwise by a clear margin.
bool turnsLeft(const b2Vec2& a, const b2Vec2& b, const b2Vec2& c) {
    // The cross product is the sine of the turn times both lengths, so scaling the limit by the
    // lengths makes the test independent of size: edges of 2 m and 0.5 m need a cross product
    // above 1e-5.
    const P u = sub(b, a), v = sub(c, b);
    return cross(u, v) > PolygonPieces::kMinTurnSine * length(u) * length(v);
}

// Andrew's monotone chain; collinear points are left out. Counter-clockwise.
std::vector<b2Vec2> convexHull(std::vector<b2Vec2> points) {
    std::sort(points.begin(), points.end(),
              [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<b2Vec2> hull(points.size() * 2);
    size_t k = 0;
    const auto keep = [&](const b2Vec2& p, size_t floor) {
        // Zero counts as a reason to pop, which removes collinear points. The floor index stops
        // the upper pass from eating into the finished lower chain.
        while (k >= floor + 2 && cross(sub(hull[k - 1], hull[k - 2]), sub(p, hull[k - 1])) <= 0.0) {
            --k;
        }
        hull[k++] = p;
    };
    for (const b2Vec2& p : points) {
        keep(p, 0);
    }
    // Needs at least one point, or k - 1 would wrap around; fromOutline passes three or more.
    const size_t lower = k - 1;
    // Starts at the next-to-last point because the last one already ends the lower chain; four
    // points are visited as 2, 1, 0.
    for (size_t i = points.size() - 1; i-- > 0;) {
        keep(points[i], lower);
    }
    // The upper pass ends on points[0], which also opens the hull, so the repeated entry is cut
    // off.
    hull.resize(k > 0 ? k - 1 : 0);
    return hull;
}

// Drops vertices whose turn is too slight to be told from a straight line in float arithmetic.
void dropFlatVertices(std::vector<b2Vec2>& hull) {
    // Dropping a vertex changes the edges its neighbours are measured by, so passes repeat until
    // one drops nothing.
    bool changed = true;
    while (changed && hull.size() >= 3) {
        changed = false;
        std::vector<b2Vec2> kept;
        for (size_t i = 0; i < hull.size(); ++i) {
            const b2Vec2& prev = kept.empty() ? hull.back() : kept.back();
            if (turnsLeft(prev, hull[i], hull[(i + 1) % hull.size()])) {
                kept.push_back(hull[i]);
            } else {
                changed = true;
            }
        }
        hull = std::move(kept);
    }
}

// Box2D's hull search compares every pair of candidates from every vertex, not just neighbours, so a piece is
// accepted only if every ordered triple of its vertices turns clearly left.
bool everyTripleTurnsLeft(const std::vector<b2Vec2>& piece) {
    const size_t n = piece.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            for (size_t k = j + 1; k < n; ++k) {
                const P u = sub(piece[j], piece[i]), v = sub(piece[k], piece[i]);
                if (cross(u, v) <= PolygonPieces::kMinTurnSine * length(u) * length(v)) {
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace

double PolygonPieces::area(const std::vector<b2Vec2>& polygon) {
    double twice = 0.0;
    // Each term is twice the area of a triangle of the fan from vertex 0. A counter-clockwise unit
    // square gives 1 + 1, so area 1; fewer than 3 points give 0.
    for (size_t i = 1; i + 1 < polygon.size(); ++i) {
        twice += cross(sub(polygon[i], polygon[0]), sub(polygon[i + 1], polygon[0]));
    }
    return twice * 0.5;
}

b2Vec2 PolygonPieces::centroid(const std::vector<b2Vec2>& polygon) {
    double twice = 0.0, cx = 0.0, cy = 0.0;
    for (size_t i = 1; i + 1 < polygon.size(); ++i) {
        const P a = sub(polygon[i], polygon[0]), b = sub(polygon[i + 1], polygon[0]);
        const double d = cross(a, b);
        twice += d;
        // A triangle's centroid relative to polygon[0] is (a + b) / 3. It is weighted by the
        // doubled area, and dividing by twice at the end cancels the doubling.
        cx += d * (a.x + b.x) / 3.0;
        cy += d * (a.y + b.y) / 3.0;
    }
    if (twice == 0.0) {
        return polygon.empty() ? b2Vec2(0.0f, 0.0f) : polygon[0];
    }
    return {static_cast<float>(polygon[0].x + cx / twice), static_cast<float>(polygon[0].y + cy / twice)};
}

std::vector<std::vector<b2Vec2>> PolygonPieces::fromOutline(const std::vector<b2Vec2>& points, std::string* reason) {
    const auto fail = [reason](const char* why) {
        if (reason) {
            *reason = why;
        }
        return std::vector<std::vector<b2Vec2>>{};
    };
    if (points.size() > kMaxOutlinePoints) {
        return fail("more points than an outline may have");
    }
    std::vector<b2Vec2> welded;
    for (const b2Vec2& p : points) {
        // NaN has to be caught by isfinite, since it passes the range comparison and would break
        // the ordering that the hull's sort needs.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > kMaxCoordinate ||
            std::fabs(p.y) > kMaxCoordinate) {
            return fail("a point is not finite or too far from the origin");
        }
        // Compares with every point kept so far, so a closing point that repeats the first is
        // merged too.
        const bool near = std::any_of(welded.begin(), welded.end(),
                                      [&](const b2Vec2& q) { return length(sub(p, q)) < kWeldDistance; });
        if (!near) {
            welded.push_back(p);
        }
    }
    if (welded.size() < 3) {
        return fail("fewer than 3 distinct points");
    }
    std::vector<b2Vec2> hull = convexHull(std::move(welded));
    dropFlatVertices(hull);
    if (hull.size() < 3 || area(hull) < kMinArea) {
        return fail("the points are collinear or enclose no area");
    }
    std::vector<std::vector<b2Vec2>> pieces;
    constexpr size_t kMax = b2_maxPolygonVertices;
    if (hull.size() <= kMax) {
        pieces.push_back(hull);
    } else {
        // A fan around vertex 0; each piece takes kMax - 1 consecutive vertices, sharing its last with the next.
        for (size_t start = 1; start + 1 < hull.size(); start += kMax - 2) {
            // With a limit of 8, a hull of 10 vertices gives the pieces 0, 1..7 and 0, 7..9. The
            // loop condition leaves at least two vertices beside vertex 0.
            const size_t end = std::min(start + kMax - 2, hull.size() - 1);
            std::vector<b2Vec2> piece{hull[0]};
            piece.insert(piece.end(), hull.begin() + static_cast<long>(start),
                         hull.begin() + static_cast<long>(end) + 1);
            pieces.push_back(std::move(piece));
        }
    }
    std::vector<std::vector<b2Vec2>> valid;
    for (auto& piece : pieces) {
        if (everyTripleTurnsLeft(piece) && area(piece) >= kMinArea) {
            valid.push_back(std::move(piece));
        }
    }
    if (valid.empty()) {
        return fail("no piece of the outline is a sound convex polygon");
    }
    // reason can be set on success too, so callers must judge failure by an empty result.
    if (valid.size() < pieces.size() && reason) {
        *reason = "a thin piece of the outline was left out";
    }
    return valid;
}

} // namespace engine
