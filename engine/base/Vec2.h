/*
 * Provides 2D vector arithmetic on plain float pairs, one type serving for both points and
 * displacements. The arithmetic operators return new values except the compound ones, which change
 * the vector in place. Comparison with == is exact, so computed results are better compared with
 * fuzzyEquals().
 */
#pragma once

#include <cmath>

namespace engine {

// A point or a displacement in a 2D space (design units unless stated otherwise).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise of this vector with y pointing up: (1, 0) cross (0,
    // 1) is 1.
    constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    Vec2 getNormalized() const {
        const float len = length();
        // A zero vector has no direction; returning zero avoids dividing by its length.
        return len > 0.0f ? *this / len : Vec2{};
    }
    // Angle from the positive x axis, radians.
    float getAngle() const { return std::atan2(y, x); }
    Vec2 rotateByAngle(const Vec2& pivot, float radians) const {
        const float c = std::cos(radians), s = std::sin(radians);
        const Vec2 d = *this - pivot;
        // Turning (2, 0) by a quarter turn about (1, 0): d is (1, 0), becomes (0, 1), and the
        // result is (1, 1), up to rounding.
        return pivot + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
    }
    // t is not clamped: 0.5 gives the midpoint, and 2 goes as far again beyond the target.
    constexpr Vec2 lerp(const Vec2& to, float t) const { return *this + (to - *this) * t; }
    // Each axis is tested alone, so the tolerance is a square, edges included.
    bool fuzzyEquals(const Vec2& o, float eps) const { return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps; }

    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
};

constexpr Vec2 operator*(float s, const Vec2& v) {
    return v * s;
}

inline const Vec2 Vec2::ZERO{0.0f, 0.0f};
inline const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};

} // namespace engine
