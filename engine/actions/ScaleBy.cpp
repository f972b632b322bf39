/*
 * Reuses ScaleTo's update but treats the stored end values as factors, so the change in scale is
 * known only once startWithTarget has read the target's scale.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new ScaleBy();
    bool ok = action->initWithDuration(duration);
    action->endX_ = factorX;
    action->endY_ = factorY;
    return createAutoreleased(action, ok);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // Here the end values are factors of the start.
    deltaX_ = startX_ * endX_ - startX_;
    // A start of 2 with a factor of 1.5 gives a change of 1, ending at 3.
    deltaY_ = startY_ * endY_ - startY_;
}

}  // namespace engine
