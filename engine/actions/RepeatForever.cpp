/*
 * Steps the inner action with its own clock and restarts it whenever it is done.
 */
#include "engine/actions/RepeatForever.h"

#include <cmath>

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* repeat = new RepeatForever();
    repeat->inner_ = action;
    return createAutoreleased(repeat, true);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    // A callback inside the step may have stopped this action; restarting would then use a null
    // target.
    if (!target_ || !inner_->isDone()) return;
    const float duration = inner_->getDuration();
    // Read before the restart, which sets the elapsed time back to 0.
    float over = inner_->getElapsed() - duration;
    inner_->stop();
    inner_->startWithTarget(target_);
    // Carry the overshoot into the next round (at most one round's worth).
    if (duration > 0 && over > 0) {
        // Whole missed rounds are dropped: with duration 2 and elapsed 5, the excess 3 becomes 1.
        over = std::fmod(over, duration);
        if (over > 0) inner_->step(over);
    }
}

}  // namespace engine
