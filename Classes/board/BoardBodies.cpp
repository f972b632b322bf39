/*
 * Creates the frame of the board in Box2D: a sensor box to hang things from, a ceiling bar welded
 * to it, and edges for floor and walls. Points are divided by kPtm on the way in, while the bare
 * 0.5 values are already metres. The anchor has to exist before the ceiling, which it then carries
 * along when it moves. The bodies belong to the world passed in.
 */
#include "board/BoardBodies.h"

#include "board/LevelWorld.h"
#include "engine/physics/Box2DCompat.h"

namespace {

constexpr float kPtm = LevelWorld::kPointsPerMetre;

// CreateFixture clones the shape, so the edge may live on the stack. The marker sits on the
// fixture, not the body, which lets one body carry two walls that can be told apart.
void addEdge(b2Body* body, const b2Vec2& from, const b2Vec2& to, engine::Node* marker) {
    b2EdgeShape edge;
    edge.SetTwoSided(from, to);
    b2FixtureDef def;
    def.shape = &edge;
    def.density = 0;
    engine::setUserData(def, marker);
    body->CreateFixture(&def);
}

}  // namespace

b2Body* BoardBodies::createAnchor(b2World& world, const engine::Size& visible) {
    b2BodyDef def;
    def.type = b2_kinematicBody;
    def.position.Set(visible.width / 2 / kPtm, visible.height / 2 / kPtm);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(visible.width / 2 / kPtm, visible.height / 2 / kPtm);
    b2FixtureDef fixture;
    fixture.shape = &box;
    // A sensor reports overlaps but pushes nothing, so the box can cover the visible area without
    // stopping bubbles.
    fixture.isSensor = true;
    fixture.density = 0.1f;
    fixture.friction = 0.9f;
    fixture.restitution = 0.1f;
    fixture.filter.categoryBits = 2;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = -1;
    body->CreateFixture(&fixture);
    return body;
}

b2Body* BoardBodies::createCeiling(b2World& world, b2Body* anchor, engine::Node* picture, float centreX,
                                   float windowHeight, float visibleWidth) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // The box reaches 0.5 m up and down from its centre, so its lower face lies at the window's
    // top: 960 points at 32 a metre give a centre at 30.5 and a face at 30.
    def.position.Set(centreX / kPtm, windowHeight / kPtm + 0.5f);
    engine::setUserData(def, picture);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox((visibleWidth - 10) / 2 / kPtm, 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = 2000;
    fixture.friction = 0;
    fixture.restitution = 0;
    fixture.isSensor = false;
    fixture.filter.categoryBits = 1;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;
    body->CreateFixture(&fixture);
    if (anchor) {
        b2WeldJointDef weld;
        // Initialize takes the weld's offsets from where both bodies stand now, so the bar must
        // already be in place. The bar is dynamic because a joint cannot move a static or
        // kinematic body.
        weld.Initialize(anchor, body, body->GetPosition());
        world.CreateJoint(&weld);
    }
    return body;
}

b2Body* BoardBodies::createWalls(b2World& world, float windowWidth, float windowHeight, float rightX,
                                 engine::Node* leftMarker, engine::Node* rightMarker) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(0, 0);
    b2Body* body = world.CreateBody(&def);
    const float top = windowHeight * 10 / kPtm;
    addEdge(body, b2Vec2(0, 0), b2Vec2(windowWidth / kPtm, 0), nullptr);
    addEdge(body, b2Vec2(0, top), b2Vec2(0, 0), leftMarker);
    addEdge(body, b2Vec2(rightX / kPtm, top), b2Vec2(rightX / kPtm, 0), rightMarker);
    return body;
}
