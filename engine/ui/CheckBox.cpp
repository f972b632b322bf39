/*
 * Loads the pictures of a check box, flips its state on a tap and picks what to draw. loadTextures
 * fills five slots, and those with an empty name stay null. boxTexture and crossTexture choose
 * among the slots anew at each draw from the enabled, bright, highlighted and selected states, so
 * a change of state needs no reload.
 */
#include "engine/ui/CheckBox.h"

#include "engine/render/TextureCache.h"

namespace engine {

namespace {
constexpr float kDisabledShade = 0.5f;

// An empty name clears the slot and counts as success; false means a named picture gave no
// texture.
bool loadLook(const std::string& name, RefPtr<Texture2D>& out) {
    out = name.empty() ? nullptr : TextureCache::getInstance().addImage(name);
    return name.empty() || out;
}
}  // namespace

CheckBox* CheckBox::create() {
    auto* box = new CheckBox();
    return createAutoreleased(box, box->init());
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

bool CheckBox::loadTextures(const std::string& box, const std::string& boxPressed,
                            const std::string& boxDisabled, const std::string& cross,
                            const std::string& crossDisabled) {
    bool ok = loadLook(box, box_);
    // The load stands left of && so that it still runs after an earlier picture has failed.
    ok = loadLook(boxPressed, boxPressed_) && ok;
    ok = loadLook(boxDisabled, boxDisabled_) && ok;
    ok = loadLook(cross, cross_) && ok;
    ok = loadLook(crossDisabled, crossDisabled_) && ok;
    if (box_) adoptSize(box_->getContentSize());
    return ok;
}

void CheckBox::onReleasedInside() {
    selected_ = !selected_;
    if (!selectionListener_) return;
    // The listener may release this box or set another listener, so both are held until it
    // returns.
    RefPtr<CheckBox> keep(this);
    SelectionListener listener = selectionListener_;
    listener(this, selected_);
}

const Texture2D* CheckBox::boxTexture() const {
    if (disabledLook() && boxDisabled_) return boxDisabled_.get();
    if (isHighlighted() && boxPressed_) return boxPressed_.get();
    return box_.get();
}

const Texture2D* CheckBox::crossTexture() const {
    if (!selected_) return nullptr;
    if (disabledLook() && crossDisabled_) return crossDisabled_.get();
    return cross_.get();
}

void CheckBox::draw(Renderer& renderer, const AffineTransform& world) {
    const Size& size = getContentSize();
    // Shading stands in for a missing disabled box picture, and it darkens the cross as well.
    const bool dimmed = disabledLook() && !boxDisabled_;
    const Color4B look = dimmed ? tint(kDisabledShade) : tint();
    drawPicture(renderer, boxTexture(), size, world, look);
    drawPicture(renderer, crossTexture(), size, world, look);
}

}  // namespace engine
