/*
 * Rejects pairs with a held body before Box2D's own category, mask and group test.
 */
#include "board/PassingBodies.h"

bool PassingBodies::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    if (!bodies_.empty() && (holds(a->GetBody()) || holds(b->GetBody()))) return false;
    return b2ContactFilter::ShouldCollide(a, b);
}
