#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// An action spread over its duration: each step moves the elapsed time on by dt and applies the
// progress elapsed / duration, reaching exactly 1 at the end.
class ActionInterval : public FiniteTimeAction {
  public:
    // Frame times add up in float and land a hair short of round durations (60 x 1/60 < 1):
    // a time this close to an end counts as reaching it.
    static constexpr float kTimeEpsilon = 1e-5f;

    void startWithTarget(Node* target) override;
    bool isDone() const override { return elapsed_ + kTimeEpsilon >= duration_; }
    void step(float dt) override;
    float getElapsed() const { return elapsed_; }

  protected:
    ActionInterval() = default;
    // Negative or NaN durations count as 0.
    bool initWithDuration(float seconds);

    float elapsed_ = 0;
};

}  // namespace engine
