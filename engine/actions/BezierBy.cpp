/*
 * Records the target's position at the start and places the target at that point plus the curve's
 * offset.
 */
#include "engine/actions/BezierBy.h"

#include "engine/scene/Node.h"

namespace engine {

namespace {
// One coordinate of the curve from a to d, pulled by b and c; points 0, 0, 10, 10 at t = 0.5 give
// 3.75 + 1.25 = 5.
float cubic(float a, float b, float c, float d, float t) {
    float u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}
}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* action = new BezierBy();
    bool ok = action->initWithDuration(duration);
    action->config_ = config;
    return createAutoreleased(action, ok);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (!target_) return;
    if (t >= 1) {
        target_->setPosition(start_ + config_.endPosition);
        return;
    }
    const BezierConfig& c = config_;
    // The first point is 0 because the offsets are measured from start_.
    Vec2 offset(cubic(0, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t),
                cubic(0, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t));
    target_->setPosition(start_ + offset);
}

}  // namespace engine
