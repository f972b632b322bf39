/*
 * Builds an action that only counts time, with negative or non-finite durations taken as 0.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    return createAutoreleased(action, action->initWithDuration(duration));
}

}  // namespace engine
