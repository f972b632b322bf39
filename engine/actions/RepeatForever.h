#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs an interval action again and again until removed; the time left over at the end of one
// round goes into the next.
class RepeatForever : public Action {
  public:
    // Null for a null action.
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;

  private:
    RepeatForever() = default;

    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
