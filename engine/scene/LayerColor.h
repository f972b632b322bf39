#pragma once

#include "engine/scene/Layer.h"

namespace engine {

// A layer filled with one colour (its colour and displayed opacity).
class LayerColor : public Layer {
  public:
    // Window-sized.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    static LayerColor* create();
    bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer& renderer, const AffineTransform& world) override;

  protected:
    LayerColor() = default;
};

}  // namespace engine
