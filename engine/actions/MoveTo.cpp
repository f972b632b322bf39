/*
 * Derives the distance at each start and lets MoveBy do the moving.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    bool ok = action->initWithDuration(duration);
    action->end_ = position;
    return createAutoreleased(action, ok);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - start_;
}

void MoveTo::update(float t) {
    // Sets the stored end itself, since start_ + (end_ - start_) can differ from end_ by float
    // rounding.
    if (t >= 1 && target_) {
        target_->setPosition(end_);
        return;
    }
    MoveBy::update(t);
}

}  // namespace engine
