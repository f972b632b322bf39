/*
 * Declares the curve that undoes EaseIn at the same rate, since the two exponents are reciprocals.
 */
#pragma once

#include "engine/actions/EaseRateAction.h"

namespace engine {

// Ends slowly: t ^ (1 / rate).
class EaseOut : public EaseRateAction {
  public:
    static EaseOut* create(ActionInterval* action, float rate);

  protected:
    float ease(float t) const override;

  private:
    EaseOut() = default;
};

}  // namespace engine
