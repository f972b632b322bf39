/*
 * Builds Box2D fixtures from a stored outline, which can serve many bodies because CreateFixture
 * clones the shape it is given.
 */
#include "engine/physics/ShapeBody.h"

namespace engine {

void ShapeBody::createFixtures(b2Body* body) const {
    for (const ShapeFixture& fixture : fixtures) {
        // A copy, so the shape pointer set below stays out of the stored settings.
        b2FixtureDef def = fixture.settings;
        if (fixture.isCircle) {
            def.shape = &fixture.circle;
            body->CreateFixture(&def);
            continue;
        }
        for (const b2PolygonShape& polygon : fixture.polygons) {
            def.shape = &polygon;
            body->CreateFixture(&def);
        }
    }
}

}  // namespace engine
