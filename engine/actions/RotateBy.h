#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns the target by an angle (degrees, clockwise).
class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    RotateBy() = default;

    float delta_ = 0;
    float start_ = 0;
};

}  // namespace engine
