/*
 * Combines ActionInterval's timing with Action's empty update(), so the target stays untouched.
 */
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Waits.
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);

  private:
    DelayTime() = default;
};

}  // namespace engine
