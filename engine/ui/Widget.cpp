/*
 * Gives nodes a size rule, an enabled and highlighted state, hit testing and touch events. A touch
 * owner calls the handleTouch methods in order: Began, any Moved, then Ended or Cancelled. They
 * update the highlight first and then report through emitTouch(), so a listener sees the new
 * state. Subclasses react through onHighlightChanged() and onReleasedInside().
 */
#include "engine/ui/Widget.h"

#include "engine/input/Touch.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/LayoutAnimationManager.h"

namespace engine {

Widget* Widget::create() {
    auto* widget = new Widget();
    return createAutoreleased(widget, widget->init());
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Makes a fade of the widget reach its children too.
    setCascadeOpacityEnabled(true);
    return true;
}

Widget::~Widget() {
    // Only layout roots are reported, so that the manager keeps no pointer to a dead widget; there
    // may be no manager to tell.
    if (!layoutRoot_) return;
    if (LayoutAnimationManager* animations = LayoutAnimationManager::existingInstance())
        animations->forgetRoot(this);
}

// Fixes the size for good: from now on adoptSize() leaves it alone, whatever picture or text is
// set later.
void Widget::setSize(const Size& size) {
    customSize_ = true;
    setContentSize(size);
}

void Widget::adoptSize(const Size& size) {
    if (!customSize_) setContentSize(size);
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    // A widget disabled under a finger must not stay drawn as pressed.
    if (!enabled) setHighlighted(false);
}

void Widget::setBright(bool bright) {
    bright_ = bright;
}

void Widget::setHighlighted(bool highlighted) {
    // onHighlightChanged() runs only on real changes, although a moving finger sets the same value
    // repeatedly.
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    onHighlightChanged();
}

Vec2 Widget::getWorldPosition() const {
    return convertToWorldSpaceAR(Vec2());
}

// Depth first with the widget itself first, so a parent wins over a descendant of the same name.
// Widgets below a plain node are not found.
Widget* Widget::findByName(const std::string& name) {
    if (getName() == name) return this;
    for (Node* child : getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (!widget) continue;
        if (Widget* found = widget->findByName(name)) return found;
    }
    return nullptr;
}

Widget* Widget::findByTag(int tag) {
    if (getTag() == tag) return this;
    for (Node* child : getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (!widget) continue;
        if (Widget* found = widget->findByTag(tag)) return found;
    }
    return nullptr;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // A widget squashed to nothing (scale 0) covers no point.
    const AffineTransform world = nodeToWorldTransform();
    if (world.a * world.d - world.b * world.c == 0) return false;
    // The point is brought into the widget's own space, so rotation and scale are accounted for.
    return Rect(Vec2(), getContentSize()).containsPoint(world.inverted().apply(worldPoint));
}

bool Widget::isShownOnScreen() const {
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// One disabled ancestor widget disables everything below it; plain nodes in between have no say.
bool Widget::isEnabledInTree() const {
    for (const Node* node = this; node; node = node->getParent()) {
        auto* widget = dynamic_cast<const Widget*>(node);
        if (widget && !widget->enabled_) return false;
    }
    return true;
}

bool Widget::acceptsTouchAt(const Vec2& worldPoint) const {
    return touchEnabled_ && isEnabledInTree() && isShownOnScreen() && hitTest(worldPoint);
}

void Widget::emitTouch(TouchEventType type) {
    if (!touchListener_) return;
    // The listener may drop the last references to this widget and to itself.
    RefPtr<Widget> keep(this);
    TouchListener listener = touchListener_;
    listener(this, type);
}

void Widget::handleTouchBegan(Touch* touch) {
    (void)touch;
    setHighlighted(true);
    emitTouch(TouchEventType::Began);
}

// Sliding off the widget drops the highlight and sliding back restores it, while Moved is reported
// in both cases.
void Widget::handleTouchMoved(Touch* touch) {
    setHighlighted(hitTest(touch->getLocation()));
    emitTouch(TouchEventType::Moved);
}

void Widget::handleTouchEnded(Touch* touch) {
    setHighlighted(false);
    // Lifting outside, or after the widget or an ancestor was disabled during the touch, counts as
    // Cancelled, and onReleasedInside() is not called.
    if (hitTest(touch->getLocation()) && isEnabledInTree()) {
        // Keeps the widget alive between the listener and onReleasedInside().
        RefPtr<Widget> keep(this);
        emitTouch(TouchEventType::Ended);
        onReleasedInside();
    } else {
        emitTouch(TouchEventType::Cancelled);
    }
}

void Widget::handleTouchCancelled(Touch* touch) {
    (void)touch;
    setHighlighted(false);
    emitTouch(TouchEventType::Cancelled);
}

Color4B Widget::tint(float shade) const {
    const Color3B c = getDisplayedColor();
    // Adding 0.5 rounds to nearest: 201 at shade 0.5 becomes 101. The shade must not be negative
    // or push a channel past 255; opacity is not shaded.
    auto scaled = [shade](uint8_t v) { return static_cast<uint8_t>(v * shade + 0.5f); };
    return Color4B(scaled(c.r), scaled(c.g), scaled(c.b), getDisplayedOpacity());
}

void Widget::drawPicture(Renderer& renderer, const Texture2D* texture, const Size& size,
                         const AffineTransform& world, Color4B tint) {
    if (!texture || size.width <= 0 || size.height <= 0) return;
    // The source is the whole texture in pixels, stretched to the given size; a missing texture or
    // empty size draws nothing.
    const Rect source(0, 0, static_cast<float>(texture->getPixelsWide()),
                      static_cast<float>(texture->getPixelsHigh()));
    renderer.drawTexture(texture, source, size, world, tint, false, false);
}

}  // namespace engine
