/*
 * Follows a quarter of a cosine wave, slow at first: halfway through the time, progress is about
 * 0.29.
 */
#include "engine/actions/EaseSineIn.h"

#include <cmath>

namespace engine {

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    auto* ease = new EaseSineIn();
    return createAutoreleased(ease, ease->initWithAction(action));
}

float EaseSineIn::ease(float t) const {
    return 1 - std::cos(t * static_cast<float>(M_PI_2));
}

}  // namespace engine
