#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

// Calls a function once with the action's target.
class CallFuncN : public ActionInstant {
  public:
    static CallFuncN* create(std::function<void(Node*)> function);
    void update(float t) override;

  private:
    CallFuncN() = default;

    std::function<void(Node*)> function_;
};

}  // namespace engine
