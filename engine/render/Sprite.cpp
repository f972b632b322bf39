/*
 * Turns a rectangle of a texture into a drawable node. The create functions allocate a sprite, run
 * one of the init methods and hand the object and the outcome to createAutoreleased; the file and
 * whole-texture inits end in the one that takes a rectangle. rect_ is written only in
 * setTextureRect, which sets the content size along with it, and draw passes both to the renderer.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/render/TextureCache.h"
#include "engine/scene/Renderer.h"

namespace engine {

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    return createAutoreleased(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& file) {
    auto* sprite = new Sprite();
    return createAutoreleased(sprite, sprite->initWithFile(file));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* sprite = new Sprite();
    return createAutoreleased(sprite, sprite->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    auto* sprite = new Sprite();
    return createAutoreleased(sprite, sprite->initWithTexture(texture, rect));
}

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    return texture && initWithTexture(texture);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture || !Node::init()) return false;
    texture_ = texture;
    // Needs texture_ set first: without a texture setTextureRect stores an empty rectangle.
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    setTextureRect(texture ? Rect(Vec2(), texture->getContentSize()) : Rect());
}

void Sprite::setTextureRect(const Rect& rect) {
    if (!texture_) {
        rect_ = Rect();
    } else {
        // Never let a backend read outside the picture.
        const Size picture = texture_->getContentSize();
        const float x0 = std::clamp(rect.getMinX(), 0.f, picture.width);
        const float y0 = std::clamp(rect.getMinY(), 0.f, picture.height);
        // The far edges are clamped from x0 and y0, not from 0, so the size cannot go negative. On
        // a picture 100 wide, a rectangle from 120 to 150 gives x0 = 100, x1 = 100 and width 0,
        // which draw skips.
        const float x1 = std::clamp(rect.getMaxX(), x0, picture.width);
        const float y1 = std::clamp(rect.getMaxY(), y0, picture.height);
        rect_ = Rect(x0, y0, x1 - x0, y1 - y0);
    }
    setContentSize(rect_.size);
}

bool Sprite::getVisitBounds(Rect& local) const {
    // Children may reach beyond the picture, so a sprite with children reports no bounds.
    if (getChildrenCount() > 0) return false;
    local = Rect(Vec2(), getContentSize());
    return true;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world) {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    renderer.drawTexture(texture_.get(), rect_, getContentSize(), world,
                         Color4B(getDisplayedColor(), getDisplayedOpacity()), flipX_, flipY_);
}

}  // namespace engine
