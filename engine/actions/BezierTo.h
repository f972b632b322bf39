#pragma once

#include "engine/actions/BezierBy.h"

namespace engine {

// Moves the target along a cubic Bezier curve given in the parent's space.
class BezierTo : public BezierBy {
  public:
    static BezierTo* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    // Lands exactly on the end position.
    void update(float t) override;

  private:
    BezierTo() = default;

    BezierConfig absolute_;
};

}  // namespace engine
