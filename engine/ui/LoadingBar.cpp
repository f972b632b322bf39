/*
 * Draws a picture cropped to a percentage of its width. The percentage is applied twice, to the
 * bar's own rectangle in filledRect() and to the texture's pixels in draw(), so the visible part
 * keeps its scale instead of being squeezed. Loading a picture also gives the bar its size.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

#include "engine/render/TextureCache.h"
#include "engine/scene/Renderer.h"

namespace engine {

LoadingBar* LoadingBar::create() {
    auto* bar = new LoadingBar();
    return createAutoreleased(bar, bar->init());
}

bool LoadingBar::loadTexture(const std::string& picture) {
    texture_ = picture.empty() ? nullptr : TextureCache::getInstance().addImage(picture);
    if (texture_) adoptSize(texture_->getContentSize());
    // An empty name clears the picture and counts as success; a failed load also leaves no
    // texture, but returns false and keeps the old size.
    return picture.empty() || texture_;
}

void LoadingBar::setPercent(int percent) {
    percent_ = std::clamp(percent, 0, 100);
}

Rect LoadingBar::filledRect() const {
    const Size& size = getContentSize();
    const float width = size.width * static_cast<float>(percent_) / 100;
    // A bar 200 wide at 25 percent filled from the right gives width 50 and x 150.
    const float x = direction_ == Direction::LeftToRight ? 0 : size.width - width;
    return Rect(x, 0, width, size.height);
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& world) {
    const Rect filled = filledRect();
    if (!texture_ || filled.size.width <= 0 || filled.size.height <= 0) return;
    const float texWidth = static_cast<float>(texture_->getPixelsWide());
    const float fraction = static_cast<float>(percent_) / 100;
    const float sourceWidth = texWidth * fraction;
    const float sourceX = direction_ == Direction::LeftToRight ? 0 : texWidth - sourceWidth;
    const Rect source(sourceX, 0, sourceWidth, static_cast<float>(texture_->getPixelsHigh()));
    renderer.drawTexture(texture_.get(), source, filled.size,
                         world.concat(AffineTransform::translation(filled.origin.x, 0)), tint(), false,
                         false);
}

}  // namespace engine
