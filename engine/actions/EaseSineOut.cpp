/*
 * Follows the first quarter of a sine wave, fast at first: halfway through the time, progress is
 * about 0.71.
 */
#include "engine/actions/EaseSineOut.h"

#include <cmath>

namespace engine {

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    auto* ease = new EaseSineOut();
    return createAutoreleased(ease, ease->initWithAction(action));
}

float EaseSineOut::ease(float t) const {
    return std::sin(t * static_cast<float>(M_PI_2));
}

}  // namespace engine
