/*
 * Adds a fixed angle to whatever rotation the target has when the action starts; update scales
 * that angle by progress, so nothing accumulates between frames.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy();
    bool ok = action->initWithDuration(duration);
    action->delta_ = degrees;
    return createAutoreleased(action, ok);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

}  // namespace engine
