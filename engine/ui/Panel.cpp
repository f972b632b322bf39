/*
 * Draws a container's optional background, the colour first and the picture over it. The two are
 * set independently, and a panel with neither still works as a container.
 */
#include "engine/ui/Panel.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/Renderer.h"

namespace engine {

Panel* Panel::create() {
    auto* panel = new Panel();
    return createAutoreleased(panel, panel->init());
}

bool Panel::init() {
    if (!Widget::init()) return false;
    // Set after the base init so that nothing done there can replace the (0, 0) anchor.
    setAnchorPoint(Vec2());
    return true;
}

void Panel::setBackgroundColor(const Color4B& color) {
    backgroundColor_ = color;
    hasBackgroundColor_ = true;
}

bool Panel::setBackgroundPicture(const std::string& picture) {
    background_ = picture.empty() ? nullptr : TextureCache::getInstance().addImage(picture);
    return picture.empty() || background_;
}

void Panel::draw(Renderer& renderer, const AffineTransform& world) {
    const Size& size = getContentSize();
    if (hasBackgroundColor_ && size.width > 0 && size.height > 0) {
        Color4B fill = backgroundColor_;
        // Scales alpha by opacity and drops the fraction: alpha 128 at opacity 128 gives 64.
        fill.a = static_cast<uint8_t>(fill.a * getDisplayedOpacity() / 255);
        renderer.fillRect(Rect(Vec2(), size), world, fill);
    }
    drawPicture(renderer, background_.get(), size, world, tint());
}

}  // namespace engine
