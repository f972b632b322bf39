#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Turns the target to an angle (degrees, clockwise) the short way round.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    RotateTo() = default;

    float end_ = 0;
    float start_ = 0;
    float delta_ = 0;
};

}  // namespace engine
