/*
 * Takes one picture from the texture cache and draws it over the widget's content area in the
 * widget's tint.
 */
#include "engine/ui/ImageView.h"

#include "engine/render/TextureCache.h"

namespace engine {

ImageView* ImageView::create() {
    auto* view = new ImageView();
    return createAutoreleased(view, view->init());
}

bool ImageView::loadTexture(const std::string& picture) {
    // The name is kept even when the load fails, so getPictureName tells what was asked for.
    picture_ = picture;
    texture_ = picture.empty() ? nullptr : TextureCache::getInstance().addImage(picture);
    if (texture_) adoptSize(texture_->getContentSize());
    return picture.empty() || texture_;
}

void ImageView::draw(Renderer& renderer, const AffineTransform& world) {
    drawPicture(renderer, texture_.get(), getContentSize(), world, tint());
}

}  // namespace engine
