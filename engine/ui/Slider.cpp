/*
 * Lets a finger pick a whole percentage from 0 to 100 along a horizontal bar. Touches arrive in
 * world space, percentAt() maps them into the bar's space, and dragTo() stores the result and
 * tells the listener when it changed. Drawing layers the bar, the progress picture cropped to the
 * percentage, and the ball centred on the value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Touch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Renderer.h"

namespace engine {

namespace {
constexpr float kDisabledShade = 0.5f;

bool loadPart(const std::string& name, RefPtr<Texture2D>& out) {
    out = name.empty() ? nullptr : TextureCache::getInstance().addImage(name);
    return name.empty() || out;
}
}  // namespace

Slider* Slider::create() {
    auto* slider = new Slider();
    return createAutoreleased(slider, slider->init());
}

bool Slider::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

bool Slider::loadBarTexture(const std::string& picture) {
    const bool ok = loadPart(picture, bar_);
    // Only the bar picture sets the slider's size; the progress picture is stretched to it and the
    // ball keeps its own.
    if (bar_) adoptSize(bar_->getContentSize());
    return ok;
}

bool Slider::loadProgressTexture(const std::string& picture) {
    return loadPart(picture, progress_);
}

bool Slider::loadBallTextures(const std::string& normal, const std::string& pressed,
                              const std::string& disabled) {
    bool ok = loadPart(normal, ball_);
    // The load stands before `&& ok` so that a failed part does not stop the remaining ones from
    // loading.
    ok = loadPart(pressed, ballPressed_) && ok;
    ok = loadPart(disabled, ballDisabled_) && ok;
    return ok;
}

void Slider::setPercent(int percent) {
    // Setting the value from code does not call the percent listener; only dragTo() does.
    percent_ = std::clamp(percent, 0, 100);
}

int Slider::percentAt(const Vec2& worldPoint) const {
    const float width = getContentSize().width;
    const AffineTransform world = nodeToWorldTransform();
    // A zero determinant, for example from a scale of 0, means the transform has no inverse, and a
    // zero width would divide by zero.
    if (width <= 0 || world.a * world.d - world.b * world.c == 0) return 0;
    const float x = world.inverted().apply(worldPoint).x;
    const float percent = std::round(x / width * 100);
    // Written as a negation so that NaN also ends up as 0. The cast below then sees only values
    // between 0 and 100. With width 200, x 51.5 gives 25.75, rounded to 26.
    if (!(percent > 0)) return 0;
    return percent >= 100 ? 100 : static_cast<int>(percent);
}

Vec2 Slider::ballPosition() const {
    const Size& size = getContentSize();
    return Vec2(size.width * static_cast<float>(percent_) / 100, size.height / 2);
}

Slider::BallLook Slider::getBallLook() const {
    if (!isEnabled() || !isBright()) return BallLook::Disabled;
    return isHighlighted() ? BallLook::Pressed : BallLook::Normal;
}

const Texture2D* Slider::ballTexture() const {
    switch (getBallLook()) {
        case BallLook::Pressed:
            // A missing pressed or disabled picture falls back to the normal ball.
            return ballPressed_ ? ballPressed_.get() : ball_.get();
        case BallLook::Disabled:
            return ballDisabled_ ? ballDisabled_.get() : ball_.get();
        case BallLook::Normal:
            break;
    }
    return ball_.get();
}

bool Slider::hitTest(const Vec2& worldPoint) const {
    const AffineTransform world = nodeToWorldTransform();
    if (world.a * world.d - world.b * world.c == 0) return false;
    const Size& size = getContentSize();
    const float ballHeight = ball_ ? static_cast<float>(ball_->getPixelsHigh()) : 0;
    const float height = std::max(size.height, ballHeight);
    // Grows the touch area evenly above and below a bar thinner than its ball: a bar 10 high with
    // a ball 30 high is hit from y -10 to 20.
    const Rect area(0, (size.height - height) / 2, size.width, height);
    return area.containsPoint(world.inverted().apply(worldPoint));
}

void Slider::dragTo(const Vec2& worldPoint) {
    const int percent = percentAt(worldPoint);
    if (percent == percent_) return;
    percent_ = percent;
    if (!percentListener_) return;
    // The listener may release the slider or set another listener, so both the slider and the
    // function being run are kept alive until the call returns.
    RefPtr<Slider> keep(this);
    PercentListener listener = percentListener_;
    listener(this, percent);
}

void Slider::handleTouchBegan(Touch* touch) {
    // Touch handlers run before dragTo() and may drop the last other reference to the slider.
    RefPtr<Slider> keep(this);
    Widget::handleTouchBegan(touch);
    dragTo(touch->getLocation());
}

void Slider::handleTouchMoved(Touch* touch) {
    RefPtr<Slider> keep(this);
    // The ball stays held while the finger drags, even off the bar.
    emitTouch(TouchEventType::Moved);
    dragTo(touch->getLocation());
}

void Slider::draw(Renderer& renderer, const AffineTransform& world) {
    const Size& size = getContentSize();
    // Without a disabled ball picture, the disabled state is shown by shading all parts; with one,
    // the picture alone shows it.
    const Color4B look =
        getBallLook() == BallLook::Disabled && !ballDisabled_ ? tint(kDisabledShade) : tint();
    drawPicture(renderer, bar_.get(), size, world, look);
    if (progress_ && percent_ > 0) {
        const float fraction = static_cast<float>(percent_) / 100;
        // Source and target are cut by the same fraction, so the progress picture is uncovered
        // from the left rather than squeezed.
        const Rect source(0, 0, progress_->getPixelsWide() * fraction,
                          static_cast<float>(progress_->getPixelsHigh()));
        renderer.drawTexture(progress_.get(), source, Size(size.width * fraction, size.height), world, look,
                             false, false);
    }
    const Texture2D* ball = ballTexture();
    if (!ball) return;
    const Size ballSize = ball->getContentSize();
    const Vec2 centre = ballPosition();
    // Shifts by half the ball's size to centre it on the value: a ball 30 wide at 50 percent of a
    // 200 wide bar starts at x 85. At 0 and 100 percent half of it hangs over the bar's end.
    drawPicture(renderer, ball, ballSize,
                world.concat(AffineTransform::translation(centre.x - ballSize.width / 2,
                                                          centre.y - ballSize.height / 2)),
                look);
}

}  // namespace engine
