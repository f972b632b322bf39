/*
 * Sets 0 as the end value; FadeTo starts from the target's current opacity.
 */
#include "engine/actions/FadeOut.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    bool ok = action->initWithDuration(duration);
    action->to_ = 0;
    return createAutoreleased(action, ok);
}

}  // namespace engine
