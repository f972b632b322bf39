#pragma once

#include "engine/actions/EaseRateAction.h"

namespace engine {

// Starts and ends slowly: each half is a power curve of the rate.
class EaseInOut : public EaseRateAction {
  public:
    static EaseInOut* create(ActionInterval* action, float rate);

  protected:
    float ease(float t) const override;

  private:
    EaseInOut() = default;
};

}  // namespace engine
