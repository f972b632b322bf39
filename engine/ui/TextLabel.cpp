/*
 * Wraps a LabelTTF and keeps the widget's size in step with it. Setters that can change the text's
 * extent pass the value on and then call follow(); the label is no child node, so draw() hands it
 * the widget's colour and renders it directly.
 */
#include "engine/ui/TextLabel.h"

namespace engine {

TextLabel* TextLabel::create() {
    auto* label = new TextLabel();
    return createAutoreleased(label, label->init());
}

bool TextLabel::init() {
    if (!Widget::init()) return false;
    label_ = LabelTTF::create("", "Arial", kDefaultFontSize);
    return static_cast<bool>(label_);
}

// adoptSize() ignores the measured size once setSize() has fixed one.
void TextLabel::follow() {
    adoptSize(label_->getContentSize());
}

void TextLabel::setText(const std::string& text) {
    label_->setString(text);
    follow();
}

const std::string& TextLabel::getText() const {
    return label_->getString();
}

void TextLabel::setFontName(const std::string& fontName) {
    label_->setFontName(fontName);
    follow();
}

const std::string& TextLabel::getFontName() const {
    return label_->getFontName();
}

void TextLabel::setFontSize(float fontSize) {
    label_->setFontSize(fontSize);
    follow();
}

float TextLabel::getFontSize() const {
    return label_->getFontSize();
}

void TextLabel::draw(Renderer& renderer, const AffineTransform& world) {
    // Colour and opacity are copied at each draw, so changes inherited from parents show without a
    // notification.
    const Color4B look = tint();
    label_->setColor(look.rgb());
    label_->setOpacity(look.a);
    label_->draw(renderer, world);
}

}  // namespace engine
