#pragma once

#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"

// Watches the bubbles that fall after leaving the board. Nearly all of them reach a bucket's
// sensor; a few come to rest wedged between a furball and a bucket's rim, jiggling there without
// ever sleeping, and one that got below the floor would fall for good. Either would keep the level
// from ever ending, since the end waits for every falling bubble.
class FallWatch {
  public:
    static constexpr float kRestTime = 1.5f;     // seconds spent within kRestRadius of one point
    static constexpr float kRestRadius = 16.0f;  // points: half a bubble
    static constexpr float kBelowFloor = -64.f;  // points: under the floor at y = 0 by a bubble's width

    enum class Verdict { Falling, Resting, Lost };

    struct Faller {
        const void* id;
        engine::Vec2 at;  // the body's position in points
    };

    // One call a frame with every falling bubble; a verdict for each, in the same order. Bubbles
    // missing from the list are forgotten.
    std::vector<Verdict> update(const std::vector<Faller>& fallers, float dt);
    // Some bubble is being timed.
    bool watching() const { return !rests_.empty(); }

  private:
    struct Rest {
        engine::Vec2 at;
        float time = 0;
    };
    std::unordered_map<const void*, Rest> rests_;
};
