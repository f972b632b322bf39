/*
 * Passes the current target to the stored function, and skips the call if the function is empty or
 * no target is set.
 */
#include "engine/actions/CallFuncN.h"

namespace engine {

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* action = new CallFuncN();
    action->function_ = std::move(function);
    return createAutoreleased(action, true);
}

void CallFuncN::update(float t) {
    (void)t;
    if (function_ && target_) function_(target_);
}

}  // namespace engine
