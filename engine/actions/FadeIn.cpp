/*
 * Sets 255 as the end value; FadeTo starts from the target's current opacity.
 */
#include "engine/actions/FadeIn.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    bool ok = action->initWithDuration(duration);
    action->to_ = 255;
    return createAutoreleased(action, ok);
}

}  // namespace engine
