/*
 * Keeps the target pointer, set from start to stop, that other code reads as the sign of a running
 * action.
 */
#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::step(float dt) {
    (void)dt;
}

}  // namespace engine
