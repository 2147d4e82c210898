/*
 * Builds, combines and applies the quaternions that object poses are made of. Angles come in and
 * go out in degrees; radians stay inside. Rotate relies on unit length, which AxisAngle supplies
 * and Normalized restores.
 */
#include "engine/math.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

Quat Quat::AxisAngle(Vec3 axis, float degrees) {
    float len = axis.Length();
    if (len == 0) return Identity();
    float half = degrees * kDegToRad * 0.5f;
    // Dividing by the length lets the axis have any size but zero: (0, 0, 2) and 90 degrees give z
    // = w = 0.707.
    float s = std::sin(half) / len;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    // Applied z, then x, then y.
    return AxisAngle({0, 1, 0}, yDeg) * AxisAngle({1, 0, 0}, xDeg) * AxisAngle({0, 0, 1}, zDeg);
}

Quat Quat::Normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len == 0) return Identity();
    return {x / len, y / len, z / len, w / len};
}

// The right-hand rotation is applied first, so the order of the operands matters.
Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w,
            w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::Rotate(Vec3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vec3 q{x, y, z};
    auto cross = [](Vec3 a, Vec3 b) { return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; };
    Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

float Quat::AngleZ() const {
    float siny = 2.0f * (w * z + x * y);
    float cosy = 1.0f - 2.0f * (y * y + z * z);
    float deg = std::atan2(siny, cosy) / kDegToRad;
    // atan2 answers from -180 to 180, so -90 becomes 270.
    return deg < 0 ? deg + 360.0f : deg;
}

}  // namespace engine
