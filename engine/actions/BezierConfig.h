#pragma once

#include "engine/base/Vec2.h"

namespace engine {

// The three points of a cubic Bézier path that starts where the node is (design units). BezierBy reads them
// relative to the start, BezierTo as positions in the parent's space.
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

// The point at t of the cubic Bézier curve p0, p1, p2, p3; exactly p0 at 0 and p3 at 1.
inline Vec2 bezierPoint(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float t) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

} // namespace engine
