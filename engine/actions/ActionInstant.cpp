/*
 * Completes an action in one step; starting it again rearms it.
 */
#include "engine/actions/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float dt) {
    (void)dt;
    // Set first, so isDone() already holds during update().
    done_ = true;
    update(1);
}

}  // namespace engine
