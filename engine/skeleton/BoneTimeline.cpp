/*
 * Evaluates one animated bone value at a given time. The constructor sorts the keys, on which the
 * binary search in valueAt depends; valueAt then holds the earlier key's value, interpolates
 * linearly or hands the segment to bezierValue. Results are the keyed values alone, not yet
 * combined with the set-up ones.
 */
#include "engine/skeleton/BoneTimeline.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Each step halves the parameter range, so 24 leave 2^-24 of it, about the precision of a float.
constexpr int kBezierSteps = 24;

float cubic(float p0, float p1, float p2, float p3, float s) {
    const float r = 1.0f - s;
    return r * r * r * p0 + 3.0f * r * r * s * p1 + 3.0f * r * s * s * p2 + s * s * s * p3;
}

// Solves the curve's x for time by bisection (x rises with the parameter once the control points lie inside the
// segment, which the reader makes sure of), then reads y there.
float bezierValue(const CurveKey& from, float toTime, float toValue, float time) {
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i < kBezierSteps; ++i) {
        const float mid = (lo + hi) * 0.5f;
        if (cubic(from.time, from.cx1, from.cx2, toTime, mid) < time) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return cubic(from.value, from.cy1, from.cy2, toValue, (lo + hi) * 0.5f);
}

} // namespace

BoneTimeline::BoneTimeline(int bone, BoneProperty property, std::vector<CurveKey> keys, bool shortestRotation)
    : _bone(bone), _property(property), _shortestRotation(shortestRotation && property == BoneProperty::Rotate),
      _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

bool BoneTimeline::valueAt(float time, float& value) const {
    if (_keys.empty() || time < _keys.front().time) {
        return false;
    }
    const auto next =
        std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const CurveKey& key) { return t < key.time; });
    // Exists because the front test above guarantees a key at or before time.
    const CurveKey& from = *(next - 1);
    if (next == _keys.end() || from.curve == CurveKey::Curve::Stepped) {
        value = from.value;
        return true;
    }
    float toValue = next->value;
    if (_shortestRotation) {
        // From 350 to 10 degrees, delta is -340 and toValue becomes 370, a turn of 20; results can
        // therefore pass 360.
        const float delta = toValue - from.value;
        toValue = from.value + delta - 360.0f * std::floor((delta + 180.0f) / 360.0f);
    }
    const float span = next->time - from.time;
    if (from.curve == CurveKey::Curve::Bezier) {
        value = bezierValue(from, next->time, toValue, time);
    } else {
        value = span > 0.0f ? from.value + (toValue - from.value) * (time - from.time) / span : toValue;
    }
    return true;
}

} // namespace engine
