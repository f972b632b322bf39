/*
 * Keeps the time for an inner action that is never stepped itself, only updated with the eased
 * progress.
 */
#include "engine/actions/ActionEase.h"

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The ends skip the curve, so rounding in ease() cannot leave the inner action off its final
    // state.
    if (t <= 0) {
        inner_->update(0);
    } else if (t >= 1) {
        inner_->update(1);
    } else {
        inner_->update(ease(t));
    }
}

}  // namespace engine
