/*
 * Adds up frame times and turns them into the progress passed to update().
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool ActionInterval::initWithDuration(float seconds) {
    duration_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += std::isfinite(dt) && dt > 0 ? dt : 0;
    // A zero duration already counts as done, so the division never has a zero divisor.
    update(isDone() ? 1.0f : elapsed_ / duration_);
}

}  // namespace engine
