#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Widget.h"

namespace engine {

// A picture. Its size is the picture's unless set, in which case the picture is stretched to it.
class ImageView : public Widget {
  public:
    static ImageView* create();

    WidgetKind getKind() const override { return WidgetKind::ImageView; }

    // An empty name shows nothing. False when the picture cannot be loaded.
    bool loadTexture(const std::string& picture);
    Texture2D* getTexture() const { return texture_.get(); }
    const std::string& getPictureName() const { return picture_; }

    void draw(Renderer& renderer, const AffineTransform& world) override;

  protected:
    ImageView() = default;

  private:
    RefPtr<Texture2D> texture_;
    std::string picture_;
};

}  // namespace engine
