#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// One finger (or the mouse as touch 0). Locations are design points in the scene's space
// (origin bottom left); the director converts the backend's frame pixels before they get here.
class Touch : public Ref {
  public:
    static Touch* create(int id, Vec2 location);

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    // Moves the touch; the old location becomes the previous one.
    void moveTo(Vec2 location);

  private:
    Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}

    int id_;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace engine
