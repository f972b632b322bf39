#pragma once

#include <box2d/box2d.h>

// Box2D 2.4 in the terms the game's physics is written in (the 2.2 interface): springs given by
// frequency and damping ratio, distance joints that stretch, and user data as plain pointers.
namespace engine {

// How far a spring made here may stretch, as a multiple of its rest length. Box2D 2.2 springs had no
// limit; 2.4 needs one, and this is far beyond what a spring of a few hertz reaches in a game.
constexpr float kSpringMaxLengthFactor = 10.0f;

// Stiffness (N/m) and damping (N s/m) of a 2.2 spring: k = m (2 pi f)^2, c = 2 m zeta (2 pi f), with m
// the reduced mass of the two bodies. The masses must be known: call this after both bodies have
// their fixtures (a dynamic body without fixtures is logged, as Box2D would take it for 1 kg).
void setSpringFrequency(b2DistanceJointDef& def, float frequencyHz, float dampingRatio);
// The same for the angle of a weld joint, with the bodies' rotational inertia. 0 Hz keeps it rigid.
void setSpringFrequency(b2WeldJointDef& def, float frequencyHz, float dampingRatio);

// A distance joint made by Initialize is a rigid rod whatever its stiffness (its minimum and maximum
// lengths equal the rest length). This lets it act as a spring from 0 up to `maxLengthFactor` times
// the rest length.
void allowSpringStretch(b2DistanceJointDef& def, float maxLengthFactor = kSpringMaxLengthFactor);

// A distance joint as 2.2 made it: rest length = the distance of the world anchors; with a frequency
// above 0 a spring (allowed to stretch), with 0 a rigid rod. Bodies need their fixtures already.
b2DistanceJointDef springJointDef(b2Body* bodyA, b2Body* bodyB, const b2Vec2& anchorA, const b2Vec2& anchorB,
                                  float frequencyHz, float dampingRatio);

// A dynamic body whose fixtures all have density 0 weighed 1 kg in 2.2, centred on the body; 2.4
// leaves it massless, so nothing can push it and springs on it have no stiffness. Gives such a body
// that kilogram (no rotational inertia) and leaves every other body as it is. Call it after the
// fixtures are added and before joints are sized.
void giveLegacyMass(b2Body* body);

// User data lives in the `pointer` field of Box2D's user-data structs.
inline void setUserData(b2BodyDef& def, void* data) {
    def.userData.pointer = reinterpret_cast<uintptr_t>(data);
}
inline void setUserData(b2Body* body, void* data) {
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(data);
}
inline void setUserData(b2FixtureDef& def, void* data) {
    def.userData.pointer = reinterpret_cast<uintptr_t>(data);
}
inline void setUserData(b2Fixture* fixture, void* data) {
    fixture->GetUserData().pointer = reinterpret_cast<uintptr_t>(data);
}

template <class T>
T* userData(b2Body* body) {
    return reinterpret_cast<T*>(body->GetUserData().pointer);
}
template <class T>
T* userData(b2Fixture* fixture) {
    return reinterpret_cast<T*>(fixture->GetUserData().pointer);
}

}  // namespace engine
