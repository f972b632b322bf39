#pragma once

#include "engine/actions/MoveBy.h"

namespace engine {

// Moves the target to a position.
class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    // Lands exactly on the end position.
    void update(float t) override;

  private:
    MoveTo() = default;

    Vec2 end_;
};

}  // namespace engine
