/*
 * Holds a width and height as a plain value, with uniform scaling and exact comparison.
 */
#pragma once

namespace engine {

// A width and a height (design units unless stated otherwise).
struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    // A zero s gives infinities, or NaN for a zero side, under IEEE floats.
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }

    static const Size ZERO;
};

inline const Size Size::ZERO{0.0f, 0.0f};

} // namespace engine
