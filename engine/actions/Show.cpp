/*
 * Makes its target visible on each update, whatever progress is passed in.
 */
#include "engine/actions/Show.h"

#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
    return createAutoreleased(new Show(), true);
}

void Show::update(float t) {
    (void)t;
    if (target_) target_->setVisible(true);
}

}  // namespace engine
