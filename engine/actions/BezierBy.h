#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace engine {

// The points of a cubic Bezier curve that starts at the target's position.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// Moves the target along a cubic Bezier curve whose points are offsets from its start.
class BezierBy : public ActionInterval {
  public:
    static BezierBy* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    BezierBy() = default;

    BezierConfig config_;
    Vec2 start_;
};

}  // namespace engine
