/*
 * Plays its parts back to back on one target by turning overall progress into seconds and
 * comparing them with cumulative end times. update carries on from the current part and moves
 * through as many as the time covers.
 */
#include "engine/actions/Sequence.h"

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    float total = 0;
    for (FiniteTimeAction* action : actions) {
        // Skipped before either push, so actions_ and ends_ stay parallel.
        if (!action) continue;
        sequence->actions_.emplace_back(action);
        total += action->getDuration();
        // Durations 1, 0.5 and 2 give ends 1, 1.5 and 3.5.
        sequence->ends_.push_back(total);
    }
    return createAutoreleased(sequence, sequence->initWithDuration(total));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const float now = t * duration_;
    while (current_ < actions_.size()) {
        FiniteTimeAction* part = actions_[current_].get();
        if (!currentStarted_) {
            part->startWithTarget(target_);
            currentStarted_ = true;
        }
        const float begin = current_ > 0 ? ends_[current_ - 1] : 0;
        // Full progress finishes each remaining part, even if rounding leaves now short of its
        // end.
        const bool finishing = t >= 1 || now + kTimeEpsilon >= ends_[current_];
        const float duration = part->getDuration();
        part->update(finishing || duration <= 0 ? 1 : (now - begin) / duration);
        // A part may have stopped this sequence (a callback removing the node): go no further.
        if (!target_) return;
        if (!finishing) return;
        part->stop();
        currentStarted_ = false;
        ++current_;
    }
}

}  // namespace engine
