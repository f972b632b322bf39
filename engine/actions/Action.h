#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

// Something that changes a node over time. The action manager starts it on a target, steps it
// every frame until it is done, then stops it. stop() also runs when the action is removed early;
// composite actions check their target after each part, so an action removed by one of its own
// parts (a callback that removes the node) goes no further.
class Action : public Ref {
  public:
    virtual void startWithTarget(Node* target);
    // Detaches from the target; the action can be started again.
    virtual void stop();
    virtual bool isDone() const { return true; }
    // Advances by dt seconds.
    virtual void step(float dt);
    // Applies the state at progress t (0 = start, 1 = end).
    virtual void update(float t) { (void)t; }

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Action() = default;

    Node* target_ = nullptr;

  private:
    int tag_ = kInvalidTag;
};

}  // namespace engine
