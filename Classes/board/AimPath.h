#pragma once

#include "engine/base/Geometry.h"

// The path of an aim from the launcher, in board-layer points: a straight line from the ready
// bubble that folds back at the fold lines, one launcher-bubble radius inside each side wall,
// where a shot's circle meets the wall and bounces. The aim line draws its dots along it; the
// autoplay player follows it to foresee where a shot goes.
class AimPath {
  public:
    // The launcher bubble's circle: a shot bounces when its centre is this far from a wall.
    static constexpr float kBubbleRadius = 18;

    // From `from` at `angle` (radians, counter-clockwise from +x), between the left wall at x = 0
    // and the right wall at `wallX`.
    AimPath(const engine::Vec2& from, float angle, float wallX);

    float leftFold() const { return kBubbleRadius; }
    float rightFold() const { return wallX_ - kBubbleRadius; }

    // The point `distance` along the straight line, before any fold.
    engine::Vec2 straightAt(float distance) const;
    // The point `distance` along the path: the straight line's point with x folded back.
    engine::Vec2 pointAt(float distance) const { return fold(straightAt(distance)); }
    engine::Vec2 fold(engine::Vec2 point) const { return engine::Vec2(foldX(point.x), point.y); }
    // x mirrored at the fold lines as often as the line crosses them, so it ends between them.
    float foldX(float x) const;

  private:
    engine::Vec2 from_;
    float cos_;
    float sin_;
    float wallX_;
};
