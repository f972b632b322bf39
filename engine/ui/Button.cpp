/*
 * Draws one of three pictures chosen from the widget's state, then a title centred over it. The
 * look is worked out afresh on each draw, so no state change has to swap pictures. Missing pressed
 * or disabled pictures fall back to the normal one with a darker tint.
 */
#include "engine/ui/Button.h"

#include "engine/render/TextureCache.h"

namespace engine {

namespace {
constexpr float kPressedShade = 0.8f;
constexpr float kDisabledShade = 0.5f;

// Loads one look; an empty name clears it. False when a named picture is not there.
bool loadLook(const std::string& name, RefPtr<Texture2D>& out) {
    out = name.empty() ? nullptr : TextureCache::getInstance().addImage(name);
    return name.empty() || out;
}
}  // namespace

Button* Button::create() {
    auto* button = new Button();
    return createAutoreleased(button, button->init());
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    bool ok = loadLook(normal, normal_);
    // The load stands before `&& ok` so that a failed picture does not keep the later ones from
    // being loaded.
    ok = loadLook(pressed, pressed_) && ok;
    ok = loadLook(disabled, disabled_) && ok;
    if (normal_) adoptSize(normal_->getContentSize());
    return ok;
}

void Button::setTitleText(const std::string& text) {
    if (!title_) {
        title_ = LabelTTF::create(text, "Arial", 24);
    } else {
        title_->setString(text);
    }
}

const std::string& Button::getTitleText() const {
    // Static because a reference is returned, which must outlive the call when there is no title.
    static const std::string none;
    return title_ ? title_->getString() : none;
}

void Button::setTitleFont(const std::string& fontName, float fontSize) {
    if (!title_) {
        // An empty title holds the font until a text arrives, so font and text may be set in
        // either order; draw() skips it meanwhile.
        title_ = LabelTTF::create("", fontName, fontSize);
    } else {
        title_->setFontName(fontName);
        title_->setFontSize(fontSize);
    }
}

Button::Look Button::getLook() const {
    // Tested first, so a disabled or dimmed button never looks pressed, even while highlighted.
    if (!isEnabled() || !isBright()) return Look::Disabled;
    return isHighlighted() ? Look::Pressed : Look::Normal;
}

void Button::draw(Renderer& renderer, const AffineTransform& world) {
    const Size& size = getContentSize();
    switch (getLook()) {
        case Look::Normal:
            drawPicture(renderer, normal_.get(), size, world, tint());
            break;
        case Look::Pressed:
            if (pressed_) {
                drawPicture(renderer, pressed_.get(), size, world, tint());
            } else {
                drawPicture(renderer, normal_.get(), size, world, tint(kPressedShade));
            }
            break;
        case Look::Disabled:
            if (disabled_) {
                drawPicture(renderer, disabled_.get(), size, world, tint());
            } else {
                drawPicture(renderer, normal_.get(), size, world, tint(kDisabledShade));
            }
            break;
    }
    if (!title_ || title_->getString().empty()) return;
    // Taken without a shade: the title keeps its full colour even when the picture behind it is
    // darkened.
    const Color4B base = tint();
    // Multiplies channels on a 0 to 255 scale, rounding down: 200 with 128 gives 25600 / 255, so
    // 100, while 255 leaves the other value unchanged.
    title_->setColor(Color3B(static_cast<uint8_t>(base.r * titleColor_.r / 255),
                             static_cast<uint8_t>(base.g * titleColor_.g / 255),
                             static_cast<uint8_t>(base.b * titleColor_.b / 255)));
    title_->setOpacity(base.a);
    const Size& text = title_->getContentSize();
    // Half the spare room on each side: a 100 x 30 text on a 200 x 80 button moves by (50, 25). A
    // text larger than the button gets a negative offset and sticks out equally on both sides.
    const AffineTransform centred = world.concat(
        AffineTransform::translation((size.width - text.width) / 2, (size.height - text.height) / 2));
    title_->draw(renderer, centred);
}

}  // namespace engine
