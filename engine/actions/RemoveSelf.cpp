/*
 * Detaches the target through its parent when applied, passing on the cleanup choice; without a
 * target it does nothing.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->cleanup_ = cleanup;
    return createAutoreleased(action, true);
}

void RemoveSelf::update(float t) {
    (void)t;
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace engine
