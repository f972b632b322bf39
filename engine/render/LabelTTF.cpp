/*
 * Renders a text into a texture of its own and draws that as a node. Setters that affect the
 * measured size call layOut(), which fixes the box and drops the texture; alignment setters only
 * mark it dirty, since the box stays the same. getTexture() later builds the same TextLayout again
 * and renders it into boxWidth_ x boxHeight_, so both places must use the same font, text and wrap
 * width.
 */
#include "engine/render/LabelTTF.h"

#include <SDL.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/FontCache.h"
#include "engine/scene/Renderer.h"

namespace engine {

namespace {
// Far beyond any screen, and small enough that a bad size cannot ask for gigabytes of pixels.
constexpr int kMaxBoxSide = 4096;

// Pixels of a box side; 0 (follow the text) for sides that are not positive.
int boxSide(float side) {
    // Written as a negation so that NaN also gives 0.
    if (!(side > 0)) return 0;
    // Comparing before the cast keeps infinity and huge values out of the int conversion. A side
    // of 100.2 becomes 101.
    return side >= kMaxBoxSide ? kMaxBoxSide : static_cast<int>(std::ceil(side));
}

// Only logs: boxSide() does the limiting, and dimensions_ keeps the values the caller gave.
void reportLargeDimensions(const Size& dimensions) {
    if (dimensions.width > kMaxBoxSide || dimensions.height > kMaxBoxSide)
        log("LabelTTF: dimensions %g x %g are too large, limited to %d", dimensions.width, dimensions.height,
            kMaxBoxSide);
}
}  // namespace

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::Left, TextVAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new LabelTTF();
    return createAutoreleased(
        label, label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment));
}

void LabelTTF::prepare(const std::string& text, const std::string& fontName, float fontSize) {
    // create() only measures, so getTexture() is called to force the rendering as well. The label
    // is dropped afterwards, but the opened font stays in FontCache.
    RefPtr<LabelTTF> label(create(text, fontName, fontSize));
    if (label) label->getTexture();
}

LabelTTF::LabelTTF() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init()) return false;
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    reportLargeDimensions(dimensions);
    layOut();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    // An unchanged text keeps the texture already rendered.
    if (text == text_) return;
    text_ = text;
    layOut();
}

void LabelTTF::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    layOut();
}

void LabelTTF::setFontSize(float fontSize) {
    if (fontSize == fontSize_) return;
    fontSize_ = fontSize;
    layOut();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    reportLargeDimensions(dimensions);
    layOut();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == hAlignment_) return;
    hAlignment_ = alignment;
    textureDirty_ = true;
}

void LabelTTF::setVerticalAlignment(TextVAlignment alignment) {
    if (alignment == vAlignment_) return;
    vAlignment_ = alignment;
    textureDirty_ = true;
}

int LabelTTF::pointSize() const {
    // Bad sizes (negative, NaN, huge) reach the font cache as out-of-range sizes, which it clamps.
    if (!std::isfinite(fontSize_) || fontSize_ < 0) return 0;
    // The cap is applied before rounding so the result fits an int; 12.5 becomes 13.
    return static_cast<int>(std::lround(std::fmin(fontSize_, 1.e6f)));
}

TTF_Font* LabelTTF::font() const {
    // Looked up on every call rather than stored, so the label holds no pointer that
    // FontCache::destroyInstance() would leave dangling.
    return text_.empty() ? nullptr : FontCache::getInstance().getFont(fontName_, pointSize());
}

void LabelTTF::layOut() {
    TextLayout layout(font(), text_, boxSide(dimensions_.width));
    // A given side wins over the measured one: dimensions of 200 x 0 give a box 200 wide and as
    // high as the wrapped text.
    boxWidth_ = boxSide(dimensions_.width) > 0 ? boxSide(dimensions_.width) : layout.width();
    boxHeight_ = boxSide(dimensions_.height) > 0 ? boxSide(dimensions_.height) : layout.height();
    // Taken from the whole-pixel box rather than from dimensions_, so the node has the size that
    // is passed to render().
    setContentSize(Size(static_cast<float>(boxWidth_), static_cast<float>(boxHeight_)));
    texture_.reset();
    textureDirty_ = true;
}

Texture2D* LabelTTF::getTexture() {
    if (!textureDirty_) return texture_.get();
    // Cleared before rendering, so a text that yields no pixels is not tried again each frame;
    // texture_ then stays null until the next change.
    textureDirty_ = false;
    texture_.reset();
    TextLayout layout(font(), text_, boxSide(dimensions_.width));
    SDL_Surface* pixels = layout.render(boxWidth_, boxHeight_, hAlignment_, vAlignment_);
    if (pixels) texture_ = Texture2D::createWithSurface(pixels);
    return texture_.get();
}

void LabelTTF::draw(Renderer& renderer, const AffineTransform& world) {
    Texture2D* texture = getTexture();
    if (!texture) return;
    // The whole texture is stretched over the content size, and the tint is applied here, which is
    // why colour changes never mark the texture dirty.
    renderer.drawTexture(texture, Rect(Vec2(), texture->getContentSize()), getContentSize(), world,
                         Color4B(getDisplayedColor(), getDisplayedOpacity()), false, false);
}

}  // namespace engine
