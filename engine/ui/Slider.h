#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Widget.h"

namespace engine {

// A horizontal slider: a bar, the progress part of the bar cropped to the percent, and a ball at
// the percent along the bar. A finger that presses the slider sets the percent to where it is and
// drags it along; each change made by the finger is reported to the percent listener (setting the
// percent in code reports nothing). Touch is enabled from the start; its size is the bar's unless
// set, and it takes touches over the bar and the ball's height.
class Slider : public Widget {
  public:
    using PercentListener = std::function<void(Slider* sender, int percent)>;

    static Slider* create();
    bool init() override;

    WidgetKind getKind() const override { return WidgetKind::Slider; }

    // Empty names leave that part out. False when a named picture cannot be loaded.
    bool loadBarTexture(const std::string& picture);
    bool loadProgressTexture(const std::string& picture);
    bool loadBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);

    // Clamped to 0..100.
    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void setPercentListener(PercentListener listener) { percentListener_ = std::move(listener); }

    // The percent for a world point: its place along the bar, rounded, clamped to 0..100.
    int percentAt(const Vec2& worldPoint) const;
    // Centre of the ball in the slider's own space.
    Vec2 ballPosition() const;
    // Which ball picture is drawn.
    enum class BallLook { Normal, Pressed, Disabled };
    BallLook getBallLook() const;

    bool hitTest(const Vec2& worldPoint) const override;
    void handleTouchBegan(Touch* touch) override;
    void handleTouchMoved(Touch* touch) override;

    void draw(Renderer& renderer, const AffineTransform& world) override;

  protected:
    Slider() = default;

  private:
    void dragTo(const Vec2& worldPoint);
    const Texture2D* ballTexture() const;

    RefPtr<Texture2D> bar_;
    RefPtr<Texture2D> progress_;
    RefPtr<Texture2D> ball_;
    RefPtr<Texture2D> ballPressed_;
    RefPtr<Texture2D> ballDisabled_;
    int percent_ = 0;
    PercentListener percentListener_;
};

}  // namespace engine
