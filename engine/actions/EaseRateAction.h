#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// An easing with a rate (the exponent of its power curve).
class EaseRateAction : public ActionEase {
  public:
    float getRate() const { return rate_; }

  protected:
    EaseRateAction() = default;
    // Rates that are not positive and finite fall back to 1 (linear).
    bool initWithAction(ActionInterval* action, float rate);

    float rate_ = 1;
};

}  // namespace engine
