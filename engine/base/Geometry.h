/*
 * Float value types for 2D geometry: vectors, sizes, rectangles and affine transforms. Rect is
 * built from a Vec2 and a Size, and AffineTransform carries points, vectors and rectangles from
 * one space to another. Transforms are chained with concat and undone with inverted. The equality
 * operators compare floats exactly, so computed positions are better compared with
 * Vec2::fuzzyEquals.
 */
#pragma once

#include <cmath>

namespace engine {

// Points: origin bottom left, y up. Angles in degrees, clockwise positive (the node convention).
struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // s must not be 0; normalized tests the length before it divides.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Vec2 o) const { return !(*this == o); }

    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise of this vector: (1, 0) with (0, 1) gives 1.
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    float length() const { return std::sqrt(x * x + y * y); }
    // Enough for comparing lengths, without the square root.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(Vec2 o) const { return (*this - o).length(); }
    Vec2 normalized() const;
    // Angle of the vector in radians, counter-clockwise from +x (atan2).
    float angle() const { return std::atan2(y, x); }
    // Positive angles turn counter-clockwise: (1, 0) by half a pi gives about (0, 1).
    Vec2 rotatedBy(float radians) const;
    // t is not clamped: from x = 0 to x = 10, a t of 1.5 gives 15.
    static Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    // Each axis is tested by itself, so points up to about 1.41 eps apart on the diagonal still
    // match.
    bool fuzzyEquals(Vec2 o, float eps) const {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }
};

struct Size {
    float width = 0, height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(Size o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(Size o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

// The origin is the bottom left corner as long as the size is not negative. Nothing normalises a
// negative size: the maximum then falls below the minimum and containsPoint is false everywhere.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    // Edges count as inside, so a touch on a border still hits.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Looks for a gap on either axis. Touching edges leave none, so (0, 0, 10, 10) and (10, 0, 5,
    // 5) intersect.
    constexpr bool intersectsRect(const Rect& o) const {
        return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
                 o.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    // Smallest rectangle holding both.
    Rect unionWith(const Rect& o) const;
};

// 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    // The defaults form the identity. (a, b) is where the unit x vector lands and (c, d) where the
    // unit y vector does.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise rotation by the given degrees, in a y-up space.
    static AffineTransform rotationDegrees(float degrees);

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Vectors ignore the translation.
    Vec2 applyToVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // Gives the axis-aligned box around the mapped corners, which can exceed the shape itself: a
    // 10 by 10 square turned by 45 degrees yields a box about 14.1 wide.
    Rect applyToRect(const Rect& r) const;
    // this * o: applies o first, then this.
    AffineTransform concat(const AffineTransform& o) const;
    // Returns identity when the determinant is exactly 0.
    AffineTransform inverted() const;
    bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

// The factor is pi / 180, so 90 gives about 1.5708.
constexpr float degreesToRadians(float d) {
    return d * 0.01745329252f;
}
constexpr float radiansToDegrees(float r) {
    return r * 57.29577951f;
}

}  // namespace engine
