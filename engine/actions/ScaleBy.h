#pragma once

#include "engine/actions/ScaleTo.h"

namespace engine {

// Multiplies the target's scale by factors (uniform or per axis).
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;

  private:
    ScaleBy() = default;
};

}  // namespace engine
