/*
 * Computes each position from the recorded start instead of adding to the last one, so rounding
 * does not build up and other moves made meanwhile are overwritten.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    bool ok = action->initWithDuration(duration);
    action->delta_ = delta;
    return createAutoreleased(action, ok);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

}  // namespace engine
