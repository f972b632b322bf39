/*
 * Maps total progress onto rounds of the inner action, restarting it between rounds.
 */
#include "engine/actions/Repeat.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action || times == 0) return nullptr;
    auto* repeat = new Repeat();
    repeat->inner_ = action;
    repeat->times_ = times;
    return createAutoreleased(repeat,
                              repeat->initWithDuration(action->getDuration() * static_cast<float>(times)));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last round update() has already stopped the inner action, so it is not stopped
    // twice.
    if (completed_ < times_) inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const float rounds = t * static_cast<float>(times_);
    const float inner = inner_->getDuration();
    // The round's end, within the time epsilon.
    const float slack = inner > 0 ? kTimeEpsilon / inner : 1;
    // One long frame can end several rounds: 3 rounds at t = 0.5 make 1.5, so the first is
    // finished and the second updated to 0.5.
    while (completed_ < times_) {
        const bool finishing = t >= 1 || rounds + slack >= static_cast<float>(completed_ + 1);
        inner_->update(finishing ? 1 : rounds - static_cast<float>(completed_));
        // The inner update may have removed this action, which clears target_; no further round
        // may start then.
        if (!target_) return;
        if (!finishing) return;
        inner_->stop();
        ++completed_;
        if (completed_ < times_) inner_->startWithTarget(target_);
    }
}

}  // namespace engine
