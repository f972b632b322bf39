/*
 * Calls the stored function from update() whatever the progress is; an empty function is skipped,
 * as calling it would throw.
 */
#include "engine/actions/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    action->function_ = std::move(function);
    return createAutoreleased(action, true);
}

void CallFunc::update(float t) {
    (void)t;
    if (function_) function_();
}

}  // namespace engine
