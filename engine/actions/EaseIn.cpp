/*
 * Raises progress to the power of the rate: with rate 2, half the time gives 0.25 of the change.
 */
#include "engine/actions/EaseIn.h"

#include <cmath>

namespace engine {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* ease = new EaseIn();
    return createAutoreleased(ease, ease->initWithAction(action, rate));
}

float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}

}  // namespace engine
