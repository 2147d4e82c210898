// Small value types of the game world: vectors, quaternions, colours, rectangles.
#pragma once
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Exact comparison without a tolerance: two results of different arithmetic may differ in the
    // last bit and count as unequal.
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    // Multiplies axis by axis, which is how a parent's scale combines with a child's; (2, 1, 1)
    // and (3, 4, 5) give (6, 4, 5).
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
};

// A rotation: x, y, z hold the axis times the sine of half the angle, w the cosine of that half.
// The default is no rotation, not all zeros.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    static Quat AxisAngle(Vec3 axis, float degrees);
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    Quat Normalized() const;
    Quat Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only
    Quat operator*(const Quat& o) const;
    Vec3 Rotate(Vec3 v) const;
    // Rotation about the view axis in degrees (0..360).
    float AngleZ() const;
    // Compares the components, not the rotations: q and the same four values negated turn a vector
    // alike but are unequal here.
    constexpr bool operator==(const Quat&) const = default;
};

// Defaults to opaque white, and three values alone give alpha 1. Components are stored as given,
// without clamping.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    constexpr bool operator==(const Color&) const = default;
};

// An axis-aligned rectangle: x min, y min, width, height.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    // All four edges count as inside, so neighbours sharing an edge both contain a point on it. A
    // negative width or height contains nothing.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool operator==(const Rect&) const = default;
    // The overlap of two rectangles; width and height are 0 when they do not meet.
    static constexpr Rect Intersect(Rect a, Rect b) {
        // Takes the larger minimum and the smaller maximum on each axis: 0..10 and 6..20 overlap
        // at x 6 with width 4. For 0..10 and 15..20 the result has x 15 and width 0. Contains
        // still accepts the corner of such an empty result, so check the size first.
        float x0 = a.x > b.x ? a.x : b.x, y0 = a.y > b.y ? a.y : b.y;
        float x1 = a.xMax() < b.xMax() ? a.xMax() : b.xMax(), y1 = a.yMax() < b.yMax() ? a.yMax() : b.yMax();
        return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
    }
};

// Holds t within 0 and 1, so the result stays between the ends: from 10 to 20 with t 1.5 gives 20.
// The ends may be in falling order.
inline float Lerp(float a, float b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
}

}  // namespace engine
