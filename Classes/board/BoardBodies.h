#pragma once

#include <box2d/box2d.h>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

// The board's static physics: the anchor bodies the bubbles hang from, the ceiling bar and the
// walls. Sizes and positions come in points and are turned into metres here.
class BoardBodies {
  public:
    // Kinematic, at the centre of the visible area, with a sensor box as large as it.
    static b2Body* createAnchor(b2World& world, const engine::Size& visible);
    // Dynamic, carrying `picture`; a box (width - 10) x 32 points whose centre is half a metre
    // above the window's top, at x = centreX. Welded to `anchor` where it stands.
    static b2Body* createCeiling(b2World& world, b2Body* anchor, engine::Node* picture, float centreX,
                                 float windowHeight, float visibleWidth);
    // One static body with the floor and the two side walls, ten window heights tall; the side
    // walls carry their marker nodes as fixture user data.
    static b2Body* createWalls(b2World& world, float windowWidth, float windowHeight, float rightX,
                               engine::Node* leftMarker, engine::Node* rightMarker);
};
