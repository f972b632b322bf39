/*
 * Computes the longer vector, rectangle and matrix operations, without keeping any state. The two
 * rotations turn opposite ways: Vec2::rotatedBy goes counter-clockwise in radians, rotationDegrees
 * clockwise in degrees.
 */
#include "engine/base/Geometry.h"

#include <algorithm>

namespace engine {

Vec2 Vec2::normalized() const {
    float len = length();
    // A zero vector stays zero instead of being divided by its length.
    return len > 0 ? *this / len : Vec2{};
}

Vec2 Vec2::rotatedBy(float radians) const {
    float c = std::cos(radians), s = std::sin(radians);
    return {x * c - y * s, x * s + y * c};
}

Rect Rect::unionWith(const Rect& o) const {
    // An empty rectangle still counts through its origin: a default one joined with (10, 10, 5, 5)
    // gives (0, 0, 15, 15).
    float minX = std::min(getMinX(), o.getMinX()), minY = std::min(getMinY(), o.getMinY());
    float maxX = std::max(getMaxX(), o.getMaxX()), maxY = std::max(getMaxY(), o.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::rotationDegrees(float degrees) {
    float r = degreesToRadians(degrees);
    float c = std::cos(r), s = std::sin(r);
    // Clockwise in y-up space: (1,0) turns towards (0,-1).
    return {c, -s, s, c, 0, 0};
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    // Under rotation or a negative scale any corner can become the extreme one, so all four are
    // mapped.
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    // A transform that flattens the plane has no inverse; callers get identity and no other sign
    // of it.
    if (det == 0) return identity();
    float id = 1.0f / det;
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
}

}  // namespace engine
