/*
 * Joins two mirrored power curves at the middle: with rate 2, t = 0.25 gives 0.125 and t = 0.75
 * gives 0.875.
 */
#include "engine/actions/EaseInOut.h"

#include <cmath>

namespace engine {

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    auto* ease = new EaseInOut();
    return createAutoreleased(ease, ease->initWithAction(action, rate));
}

float EaseInOut::ease(float t) const {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate_);
    return 1 - 0.5f * std::pow(2 - t, rate_);
}

}  // namespace engine
