/*
 * Reads the target's opacity at the start and blends from it to the end value as progress grows.
 */
#include "engine/actions/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    bool ok = action->initWithDuration(duration);
    action->to_ = opacity;
    return createAutoreleased(action, ok);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    float value = from_ + (static_cast<float>(to_) - from_) * t;
    // Rounds to the nearest value where a bare cast would cut off: 255 to 0 at t = 0.5 is 127.5,
    // stored as 128.
    target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

}  // namespace engine
