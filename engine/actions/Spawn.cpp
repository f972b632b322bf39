/*
 * Starts its parts together and feeds each its own progress from the shared elapsed time.
 * finished_ records which parts are already stopped, so that update and stop leave those alone.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    float longest = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        spawn->actions_.emplace_back(action);
        longest = std::max(longest, action->getDuration());
    }
    return createAutoreleased(spawn, spawn->initWithDuration(longest));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (auto& part : actions_) part->startWithTarget(target);
}

void Spawn::stop() {
    // finished_ is empty until the first start, so a stop before that touches no part.
    for (size_t i = 0; i < actions_.size() && i < finished_.size(); ++i) {
        if (!finished_[i]) actions_[i]->stop();
    }
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const float now = t * duration_;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* part = actions_[i].get();
        const float duration = part->getDuration();
        // With parts of 1 and 3 seconds, t = 0.5 is 1.5 seconds: the first finishes and the second
        // gets progress 0.5.
        const bool finishing = t >= 1 || now + kTimeEpsilon >= duration;
        part->update(finishing || duration <= 0 ? 1 : now / duration);
        if (!target_) return;
        if (finishing) {
            part->stop();
            finished_[i] = true;
        }
    }
}

}  // namespace engine
