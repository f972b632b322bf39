#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

// Fades the target to full opacity.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);

  private:
    FadeIn() = default;
};

}  // namespace engine
