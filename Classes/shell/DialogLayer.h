#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class LayerColor;
}

// A dialog over a screen: it dims the window and shields everything under it. Its own touch
// layers (an editor layout's UILayer, a menu) are asked first; then the dialog itself claims every
// touch that they left, anywhere on the window, so nothing below hears a tap. On entering it takes
// its priorities from TouchPriority: kDialog for the first dialog on screen, and a dialog opened
// over another is asked before that one. Subclasses add their touch layers with addTouchLayer.
class DialogLayer : public engine::Layer {
  public:
    static constexpr int kDimOpacity = 200;
    static constexpr int kDimZOrder = -1;

    bool init() override;
    // Adds a child layer that takes touches before the shield (its priority is set on entering).
    void addTouchLayer(engine::Layer* layer, int zOrder = 0);
    // The priority of the touch layers; the shield is one after it. Known once entered.
    int getDialogPriority() const { return dialogPriority_; }
    engine::LayerColor* getDim() const { return dim_; }

    void onEnter() override;
    bool ccTouchBegan(engine::Touch* touch) override;

  protected:
    DialogLayer() = default;
    // Picks the priority below every dialog already up (kDialog when none is).
    static int priorityOverOpenDialogs();

  private:
    engine::LayerColor* dim_ = nullptr;  // a child
    std::vector<engine::RefPtr<engine::Layer>> touchLayers_;
    int dialogPriority_ = 0;
};
