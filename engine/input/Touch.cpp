/*
 * Creates autoreleased touches and shifts their locations, so getDelta covers the latest move
 * only.
 */
#include "engine/input/Touch.h"

namespace engine {

Touch* Touch::create(int id, Vec2 location) {
    return createAutoreleased(new Touch(id, location), true);
}

void Touch::moveTo(Vec2 location) {
    previous_ = location_;
    location_ = location;
}

}  // namespace engine
