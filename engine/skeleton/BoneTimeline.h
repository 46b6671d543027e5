#pragma once

#include <vector>

namespace engine {

// The bone value a timeline drives. Rotation and shear are added to the set-up value, translation is added to
// the set-up position, scale multiplies the set-up scale.
enum class BoneProperty { Rotate, TranslateX, TranslateY, ScaleX, ScaleY, ShearX, ShearY };

// A key of one animated value, and the curve from it to the next key. Bézier control points are absolute: x in
// seconds, y in the value's own units.
struct CurveKey {
    enum class Curve { Linear, Stepped, Bezier };

    float time = 0.0f;
    float value = 0.0f;
    Curve curve = Curve::Linear;
    float cx1 = 0.0f, cy1 = 0.0f, cx2 = 0.0f, cy2 = 0.0f;
};

// Keys of one value of one bone, sorted by time.
class BoneTimeline {
public:
    // shortestRotation turns a rotation from one key to the next the short way round (older skeletons).
    BoneTimeline(int bone, BoneProperty property, std::vector<CurveKey> keys, bool shortestRotation = false);

    int getBone() const { return _bone; }
    BoneProperty getProperty() const { return _property; }
    const std::vector<CurveKey>& getKeys() const { return _keys; }
    float getLastTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

    // The keyed value at time (seconds); false before the first key, where the set-up value holds.
    bool valueAt(float time, float& value) const;

private:
    int _bone;
    BoneProperty _property;
    bool _shortestRotation;
    std::vector<CurveKey> _keys;
};

} // namespace engine
