#pragma once

#include <box2d/box2d.h>

#include <unordered_set>

// The world's contact filter: bodies that leave the world again before they can touch anything
// (the bodies the end of the opening scroll makes for one step) get no contacts, so the step does
// not build and collide contacts that are destroyed with them. Every other pair is filtered as
// Box2D does by default. A body leaves the set when the world destroys it.
class PassingBodies : public b2ContactFilter {
  public:
    void add(const b2Body* body) { bodies_.insert(body); }
    void forget(const b2Body* body) {
        if (!bodies_.empty()) bodies_.erase(body);
    }
    bool holds(const b2Body* body) const { return bodies_.count(body) > 0; }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

  private:
    std::unordered_set<const b2Body*> bodies_;
};
