#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

// Makes the target invisible.
class Hide : public ActionInstant {
  public:
    static Hide* create();
    void update(float t) override;

  private:
    Hide() = default;
};

}  // namespace engine
