#pragma once

#include "engine/actions/EaseRateAction.h"

namespace engine {

// Starts slowly: t ^ rate.
class EaseIn : public EaseRateAction {
  public:
    static EaseIn* create(ActionInterval* action, float rate);

  protected:
    float ease(float t) const override;

  private:
    EaseIn() = default;
};

}  // namespace engine
