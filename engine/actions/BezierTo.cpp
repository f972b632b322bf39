/*
 * Turns absolute points into offsets at each start, then lets BezierBy trace the curve.
 */
#include "engine/actions/BezierTo.h"

#include "engine/scene/Node.h"

namespace engine {

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* action = new BezierTo();
    bool ok = action->initWithDuration(duration);
    action->absolute_ = config;
    return createAutoreleased(action, ok);
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // Needs start_, which the base call has just set. The points come from absolute_, so a restart
    // from another place still works.
    config_ = {absolute_.controlPoint1 - start_, absolute_.controlPoint2 - start_,
               absolute_.endPosition - start_};
}

void BezierTo::update(float t) {
    if (t >= 1 && target_) {
        target_->setPosition(absolute_.endPosition);
        return;
    }
    BezierBy::update(t);
}

}  // namespace engine
