#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Widget.h"

namespace engine {

// A container. It may fill its rectangle with a colour and/or a picture; with touch enabled it
// catches the touches that land on it and that no widget above it takes (a modal dialog's
// backdrop). Anchor point (0, 0).
class Panel : public Widget {
  public:
    static Panel* create();
    bool init() override;

    WidgetKind getKind() const override { return WidgetKind::Panel; }

    // The colour's alpha is multiplied by the panel's displayed opacity.
    void setBackgroundColor(const Color4B& color);
    void clearBackgroundColor() { hasBackgroundColor_ = false; }
    bool hasBackgroundColor() const { return hasBackgroundColor_; }
    const Color4B& getBackgroundColor() const { return backgroundColor_; }
    // Stretched over the panel; an empty name removes it. False when the picture cannot be loaded.
    bool setBackgroundPicture(const std::string& picture);
    Texture2D* getBackgroundTexture() const { return background_.get(); }

    void draw(Renderer& renderer, const AffineTransform& world) override;

  protected:
    Panel() = default;

  private:
    Color4B backgroundColor_;
    bool hasBackgroundColor_ = false;
    RefPtr<Texture2D> background_;
};

}  // namespace engine
