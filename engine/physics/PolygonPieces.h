#pragma once

#include <box2d/box2d.h>

#include <string>
#include <vector>

namespace engine {

// Turns an outline read from content into convex polygons that b2PolygonShape::Set accepts without tripping one
// of its asserts (this Box2D build keeps them, and they abort the process). Points closer than the weld distance
// are merged, the outline becomes its convex hull (as Set would make it), nearly collinear vertices are dropped,
// and a hull with more vertices than Box2D holds is split into a fan of pieces sharing its first vertex. Every
// piece returned has 3 to b2_maxPolygonVertices well-separated, strictly convex vertices in counter-clockwise
// order and an area no smaller than kMinArea. Units are metres.
class PolygonPieces {
public:
    // Wider than the half linear slop Box2D welds at, so rounding can never make Set see fewer points than here.
    static constexpr double kWeldDistance = b2_linearSlop;
    // A vertex whose turn has a sine below this is treated as collinear; far above float rounding, so Box2D's
    // own orientation tests agree with ours.
    static constexpr double kMinTurnSine = 1e-5;
    static constexpr double kMinArea = b2_linearSlop * b2_linearSlop;
    // Points farther than this from the body origin are rejected (they would only come from broken content).
    static constexpr float kMaxCoordinate = 1.0e4f;

    // Empty when nothing valid can be made; reason then says why.
    static std::vector<std::vector<b2Vec2>> fromOutline(const std::vector<b2Vec2>& points, std::string* reason);

    // Exporters write at most 8; a longer outline is split, and one longer than this is taken for broken content.
    static constexpr size_t kMaxOutlinePoints = 256;

    // Signed area (square metres, positive when counter-clockwise) and area centroid, in double precision.
    static double area(const std::vector<b2Vec2>& polygon);
    static b2Vec2 centroid(const std::vector<b2Vec2>& polygon);
};

} // namespace engine
