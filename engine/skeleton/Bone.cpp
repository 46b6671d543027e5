/*
 * Copies set-up values into a bone's local fields and measures its world axes, the columns (a, c)
 * and (b, d) of the transform.
 */
#include "engine/skeleton/Bone.h"

#include "engine/skeleton/SkeletonData.h"

#include <cmath>
#include <numbers>

namespace engine {

// Needs data to be set; the world transform keeps its old values.
void Bone::setToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
    shearX = data->shearX;
    shearY = data->shearY;
}

float Bone::getWorldRotationX() const {
    return std::atan2(c, a) * 180.0f / std::numbers::pi_v<float>;
}

float Bone::getWorldScaleX() const {
    return std::sqrt(a * a + c * c);
}

float Bone::getWorldScaleY() const {
    return std::sqrt(b * b + d * d);
}

} // namespace engine
