/*
 * Computes the curves that the ease actions apply to their progress.
 */
#include "engine/actions/Easing.h"

#include <cmath>
#include <numbers>

namespace engine::easing {

namespace {
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
// Curvature and span of the bounce arcs.
constexpr float kBounceK = 7.5625f;
constexpr float kBounceSpan = 2.75f;
} // namespace

float easeIn(float t, float rate) {
    return std::pow(t, rate);
}

float easeOut(float t, float rate) {
    return std::pow(t, 1.0f / rate);
}

float sineIn(float t) {
    // In float the cosine of kHalfPi is not exactly 0, so the end is returned as an exact 1.
    return t >= 1.0f ? 1.0f : 1.0f - std::cos(t * kHalfPi);
}

float sineOut(float t) {
    return t >= 1.0f ? 1.0f : std::sin(t * kHalfPi);
}

float bounceOut(float t) {
    if (t >= 1.0f) {
        return 1.0f;
    }
    // kBounceK is kBounceSpan squared, so this arc reaches 1 at t = 1 / 2.75. The later arcs shift
    // t to their lowest point and add its height: the second dips to 0.75 and is back at 0.25 +
    // 0.75 = 1.
    if (t < 1.0f / kBounceSpan) {
        return kBounceK * t * t;
    }
    if (t < 2.0f / kBounceSpan) {
        t -= 1.5f / kBounceSpan;
        return kBounceK * t * t + 0.75f;
    }
    if (t < 2.5f / kBounceSpan) {
        t -= 2.25f / kBounceSpan;
        return kBounceK * t * t + 0.9375f;
    }
    t -= 2.625f / kBounceSpan;
    return kBounceK * t * t + 0.984375f;
}

} // namespace engine::easing
