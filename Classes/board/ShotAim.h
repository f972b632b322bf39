#pragma once

#include <box2d/box2d.h>

#include "engine/base/Geometry.h"

// The geometry of an aim from the bubble at the launcher (`from`) towards the touch (`to`), both
// in points.
class ShotAim {
  public:
    // Above this share of the distance along x the direction is within about 14 degrees of
    // horizontal.
    static constexpr float kFlatLimit = 0.97f;
    static constexpr float kShotSpeed = 50.f;  // m/s

    // Too flat, or below the bubble; a touch on the bubble's centre has no direction at all.
    static bool isInvalid(const engine::Vec2& from, const engine::Vec2& to);
    // Steep enough and upward: a release here may fire.
    static bool canFire(const engine::Vec2& from, const engine::Vec2& to);
    // Straight towards `to` at `speed` metres per second.
    static b2Vec2 velocity(const engine::Vec2& from, const engine::Vec2& to, float speed = kShotSpeed);
};
