/*
 * Hides the target when applied, and does nothing if no target is set.
 */
#include "engine/actions/Hide.h"

#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() {
    return createAutoreleased(new Hide(), true);
}

void Hide::update(float t) {
    (void)t;
    if (target_) target_->setVisible(false);
}

}  // namespace engine
