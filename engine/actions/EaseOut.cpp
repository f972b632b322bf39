/*
 * Raises progress to the inverse of the rate, which init keeps above 0: with rate 2, t = 0.25
 * gives 0.5.
 */
#include "engine/actions/EaseOut.h"

#include <cmath>

namespace engine {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* ease = new EaseOut();
    return createAutoreleased(ease, ease->initWithAction(action, rate));
}

float EaseOut::ease(float t) const {
    return std::pow(t, 1 / rate_);
}

}  // namespace engine
