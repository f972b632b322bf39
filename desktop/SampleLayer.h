#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Layer.h"

namespace engine {
class LabelAtlas;
class LayerColor;
class Ref;
class Scene;
}  // namespace engine

// The engine's sample screen: generated sprites (one turning, one pulsing, one half transparent),
// text and atlas labels, colour layers and a button. Each tap of the button counts up and flips
// the colour of the indicator below the counter; the back key sets both back.
class SampleLayer : public engine::Layer {
  public:
    static constexpr engine::Color3B kIdleColour{200, 40, 40};
    static constexpr engine::Color3B kTappedColour{40, 200, 40};
    // Design points of the button's centre and of the indicator's centre, above the window's bottom
    // edge and from its horizontal centre.
    static constexpr float kButtonY = 330;
    static constexpr float kIndicatorY = 470;

    static engine::Scene* scene();
    static SampleLayer* create();
    bool init() override;

    void keyBackClicked() override;
    int taps() const { return taps_; }

  protected:
    SampleLayer() = default;

  private:
    void addBubbles(float centreX, float y);
    void addButton(float centreX);
    void onTap(engine::Ref* sender);
    void showTaps();

    int taps_ = 0;
    engine::LabelAtlas* counter_ = nullptr;  // children, owned through the child list
    engine::LayerColor* indicator_ = nullptr;
};
