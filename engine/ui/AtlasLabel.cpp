/*
 * Wraps a LabelAtlas that is not a child node: the widget holds it, copies its size after each
 * text change and draws it by hand with its own transform.
 */
#include "engine/ui/AtlasLabel.h"

namespace engine {

AtlasLabel* AtlasLabel::create() {
    auto* label = new AtlasLabel();
    return createAutoreleased(label, label->init());
}

bool AtlasLabel::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, char startChar) {
    text_ = text;
    // Replaces the old label even on failure; the widget then draws nothing and keeps its previous
    // size.
    label_ = LabelAtlas::create(text, charMapFile, itemWidth, itemHeight, startChar);
    if (label_) adoptSize(label_->getContentSize());
    return static_cast<bool>(label_);
}

void AtlasLabel::setStringValue(const std::string& text) {
    text_ = text;
    if (!label_) return;
    label_->setString(text);
    adoptSize(label_->getContentSize());
}

void AtlasLabel::draw(Renderer& renderer, const AffineTransform& world) {
    if (!label_) return;
    // The inner label knows nothing of the widget's colour, so it is passed on before every draw.
    const Color4B look = tint();
    label_->setColor(look.rgb());
    label_->setOpacity(look.a);
    label_->draw(renderer, world);
}

}  // namespace engine
