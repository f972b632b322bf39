#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a screen: as large as the director's window, its position its bottom-left corner.
class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;

  protected:
    Scene() = default;
};

}  // namespace engine
