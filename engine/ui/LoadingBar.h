#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Widget.h"

namespace engine {

// A progress bar: its picture cropped to `percent` of its width, from the left (or the right).
class LoadingBar : public Widget {
  public:
    enum class Direction { LeftToRight, RightToLeft };

    static LoadingBar* create();

    WidgetKind getKind() const override { return WidgetKind::LoadingBar; }

    // False when the picture cannot be loaded.
    bool loadTexture(const std::string& picture);
    Texture2D* getTexture() const { return texture_.get(); }

    // Clamped to 0..100.
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    // The part of the bar drawn now, in the bar's own space.
    Rect filledRect() const;

    void draw(Renderer& renderer, const AffineTransform& world) override;

  protected:
    LoadingBar() = default;

  private:
    RefPtr<Texture2D> texture_;
    int percent_ = 100;
    Direction direction_ = Direction::LeftToRight;
};

}  // namespace engine
