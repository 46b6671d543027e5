#pragma once

#include "engine/base/Vec2.h"

namespace engine {

struct BoneData;

// A bone of a posed skeleton: its local values (those of the set-up pose until an animation changes them) and
// the world transform worked out from them and its parent's, in skeleton space (y up, skeleton units).
struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;

    float x = 0.0f, y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float shearX = 0.0f, shearY = 0.0f;

    // World transform: p' = (a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY).
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float worldX = 0.0f, worldY = 0.0f;

    void setToSetupPose();
    Vec2 localToWorld(const Vec2& p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
    // Direction of the bone's x axis in skeleton space, degrees counter-clockwise.
    float getWorldRotationX() const;
    float getWorldScaleX() const;
    float getWorldScaleY() const;
};

} // namespace engine
