#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// Removes the target from its parent (with cleanup by default, which also ends this action).
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;

  private:
    RemoveSelf() = default;

    bool cleanup_ = true;
};

}  // namespace engine
