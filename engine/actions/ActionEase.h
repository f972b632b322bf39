#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Wraps an interval action and reshapes its progress by an easing curve that keeps both ends
// (0 stays 0, 1 stays 1 exactly).
class ActionEase : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

  protected:
    ActionEase() = default;
    bool initWithAction(ActionInterval* action);
    virtual float ease(float t) const = 0;

  private:
    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
