#pragma once

#include <box2d/box2d.h>

#include <memory>

// The physics world of one level: how it is set up and how it is stepped. Everything that places
// bodies converts with kPointsPerMetre.
class LevelWorld {
  public:
    static constexpr float kPointsPerMetre = 32.f;
    static constexpr float kGravityY = -15.f;  // m/s^2, straight down
    static constexpr int kVelocityIterations = 12;
    static constexpr int kPositionIterations = 1;

    // A new world with the level's gravity, sleeping allowed and continuous collision on.
    static std::unique_ptr<b2World> create();
    // One step of the frame's elapsed time.
    static void step(b2World& world, float dt);
};
