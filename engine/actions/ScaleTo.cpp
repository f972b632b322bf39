/*
 * Moves the target's scale in a straight line, per axis, from its value at the start to the
 * requested one. startWithTarget fixes start and change, and update only reads them.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    bool ok = action->initWithDuration(duration);
    action->endX_ = scaleX;
    action->endY_ = scaleY;
    return createAutoreleased(action, ok);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // The end values are set exactly, free of rounding.
    if (t >= 1) {
        // Start plus change rather than endX_ and endY_, because ScaleBy shares this method and
        // keeps factors in those.
        target_->setScale(startX_ + deltaX_, startY_ + deltaY_);
        return;
    }
    target_->setScale(startX_ + deltaX_ * t, startY_ + deltaY_ * t);
}

}  // namespace engine
