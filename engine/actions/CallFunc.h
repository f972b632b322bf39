/*
 * Wraps a callable without arguments as an instant action, which keeps the callable's captures for
 * as long as it holds it.
 */
#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

// Calls a function once.
class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> function);
    void update(float t) override;

  private:
    CallFunc() = default;

    std::function<void()> function_;
};

}  // namespace engine
