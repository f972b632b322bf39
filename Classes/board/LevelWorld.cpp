/*
 * Builds a level's Box2D world and advances it by the caller's dt with fixed solver iteration
 * counts.
 */
#include "board/LevelWorld.h"

std::unique_ptr<b2World> LevelWorld::create() {
    auto world = std::make_unique<b2World>(b2Vec2(0.f, kGravityY));
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);
    return world;
}

void LevelWorld::step(b2World& world, float dt) {
    world.Step(dt, kVelocityIterations, kPositionIterations);
}
