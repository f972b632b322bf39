/*
 * Fills Box2D's stiffness and damping fields from a frequency and a damping ratio, and gives
 * massless dynamic bodies a mass. The order matters: fixtures first, then giveLegacyMass, then the
 * joint definitions, because the conversion reads the body masses once and a definition does not
 * follow later changes.
 */
#include "engine/physics/Box2DCompat.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {
// False when a body is missing; logs a dynamic body whose mass is not known yet.
bool checkBodies(const b2Body* a, const b2Body* b) {
    if (!a || !b) {
        log("physics: spring set on a joint without both bodies; left unchanged");
        return false;
    }
    // This only warns: the result is still true and the spring is computed with whatever Box2D
    // assumes.
    for (const b2Body* body : {a, b}) {
        if (body->GetType() == b2_dynamicBody && !body->GetFixtureList()) {
            log("physics: spring set on a dynamic body without fixtures; its mass is not known yet");
        }
    }
    return true;
}
}  // namespace

void setSpringFrequency(b2DistanceJointDef& def, float frequencyHz, float dampingRatio) {
    if (!checkBodies(def.bodyA, def.bodyB)) return;
    b2LinearStiffness(def.stiffness, def.damping, frequencyHz, dampingRatio, def.bodyA, def.bodyB);
}

void setSpringFrequency(b2WeldJointDef& def, float frequencyHz, float dampingRatio) {
    if (!checkBodies(def.bodyA, def.bodyB)) return;
    b2AngularStiffness(def.stiffness, def.damping, frequencyHz, dampingRatio, def.bodyA, def.bodyB);
}

void allowSpringStretch(b2DistanceJointDef& def, float maxLengthFactor) {
    def.minLength = 0;
    // Needs the rest length to be set already. A factor below 1 cannot push the maximum under it:
    // length 2 with factor 0.5 stays 2, with factor 10 it becomes 20.
    def.maxLength = std::max(def.length, def.length * maxLengthFactor);
}

b2DistanceJointDef springJointDef(b2Body* bodyA, b2Body* bodyB, const b2Vec2& anchorA, const b2Vec2& anchorB,
                                  float frequencyHz, float dampingRatio) {
    b2DistanceJointDef def;
    // Initialize converts the world anchors through both bodies, so neither may be null.
    def.Initialize(bodyA, bodyB, anchorA, anchorB);
    if (frequencyHz > 0) {
        setSpringFrequency(def, frequencyHz, dampingRatio);
        allowSpringStretch(def);
    }
    return def;
}

void giveLegacyMass(b2Body* body) {
    // The mass test also makes a second call harmless, since the body then weighs 1.
    if (!body || body->GetType() != b2_dynamicBody || body->GetMass() > 0) return;
    b2MassData mass;
    mass.mass = 1;
    mass.center = b2Vec2_zero;
    mass.I = 0;
    // Box2D recomputes the mass when a fixture with density is added or a fixture is destroyed,
    // which replaces this value.
    body->SetMassData(&mass);
}

}  // namespace engine
