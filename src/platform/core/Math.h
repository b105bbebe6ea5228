/*
 * Supplies small value types for vectors, colours and rectangles, plus rotation by degrees.
 * Arithmetic operators return new values, while the compound assignments change the left side and
 * return it. Equality is exact, component by component, so values that differ only by rounding
 * compare unequal.
 */
#pragma once
#include <cmath>

namespace Brackenholt {

/// A 2D vector in world units or pixels.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root where lengths are only compared; the limit must then be squared too.
    // (3, 4) gives 25 here and 5 from Length.
    constexpr float SqrLength() const { return x * x + y * y; }
    constexpr float Dot(Vec2 o) const { return x * o.x + y * o.y; }
    /// Unit vector, or zero when the length is not above 1e-5.
    Vec2 Normalized() const {
        float len = Length();
        // The threshold avoids dividing by zero or by a tiny length. (3, 4) has length 5 and gives
        // (0.6, 0.8).
        return len > 1e-5f ? Vec2{x / len, y / len} : Vec2{};
    }
};

/// A 3D vector; z is depth only, the game plays in x and y.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed where a Vec3 is expected and gets depth 0; the way
    // back has to be asked for with XY().
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 XY() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 Normalized() const {
        float len = Length();
        return len > 1e-5f ? Vec3{x / len, y / len, z / len} : Vec3{};
    }
    // Depth counts: (0, 0, 0) and (3, 4, 12) are 13 apart, though only 5 apart in x and y.
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
};

/// An RGBA colour with components in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
};

/// An axis-aligned rectangle given by its minimum corner and size.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // All four edges are inside, so a point on the border shared by two adjacent rectangles is in
    // both.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    constexpr bool Overlaps(const Rect& o) const {
        // On each axis, two spans meet when each starts no later than the other ends. Touching
        // counts: 0 to 2 overlaps 2 to 5.
        return x <= o.x + o.w && o.x <= x + w && y <= o.y + o.h && o.y <= y + h;
    }
    constexpr bool operator==(const Rect&) const = default;

    /// The smallest rectangle holding the four corners of a turned quad.
    static constexpr Rect AroundCorners(const Vec2 corners[4]) {
        // Starts from a real corner, because starting from zero would stretch the box to the
        // origin. Corners (1, 0), (0, 1), (-1, 0) and (0, -1) give {-1, -1, 2, 2}.
        float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
        for (int i = 1; i < 4; ++i) {
            minX = corners[i].x < minX ? corners[i].x : minX;
            maxX = corners[i].x > maxX ? corners[i].x : maxX;
            minY = corners[i].y < minY ? corners[i].y : minY;
            maxY = corners[i].y > maxY ? corners[i].y : maxY;
        }
        return Rect{minX, minY, maxX - minX, maxY - minY};
    }
};

inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
inline constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

inline Vec2 Rotate(Vec2 v, float degrees) {
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    // A positive angle turns the x axis towards the y axis: (1, 0) by 90 degrees gives about (0,
    // 1).
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace Brackenholt
