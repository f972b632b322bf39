#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

// One fixture of a body outline, already in metres and checked: a polygon fixture becomes one Box2D
// fixture per convex piece, a circle fixture exactly one.
struct ShapeFixture {
    // Density, friction, restitution, filter and sensor flag; its shape is set when a body is built.
    b2FixtureDef settings;
    std::vector<b2PolygonShape> polygons;
    bool isCircle = false;
    b2CircleShape circle;
};

// A named body outline from a shape file. Vertices are relative to the body's origin, which is the
// picture's anchor point (normalised, 0..1 across the picture).
struct ShapeBody {
    Vec2 anchorPoint{0.5f, 0.5f};
    std::vector<ShapeFixture> fixtures;

    // Creates every fixture on the body; the world must not be in the middle of a step.
    void createFixtures(b2Body* body) const;
};

}  // namespace engine
