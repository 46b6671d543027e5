#pragma once

#include "engine/base/Vec2.h"

#include <variant>

namespace engine {

// Three and four floats, as vec3 and vec4 uniforms take them (colours 0..1, sizes in texels...).
struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    constexpr Vec3() = default;
    constexpr Vec3(float px, float py, float pz) : x(px), y(py), z(pz) {}
    constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct Vec4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    constexpr Vec4() = default;
    constexpr Vec4(float px, float py, float pz, float pw) : x(px), y(py), z(pz), w(pw) {}
    constexpr bool operator==(const Vec4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

// The value of one uniform of a program state.
using UniformValue = std::variant<float, Vec2, Vec3, Vec4>;

} // namespace engine
