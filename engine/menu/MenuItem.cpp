#include "engine/menu/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(MenuCallback callback) {
    auto* item = new MenuItem();
    return createAutoreleased(item, item->initWithCallback(std::move(callback)));
}

bool MenuItem::initWithCallback(MenuCallback callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may drop the last references to this item and to itself.
    RefPtr<MenuItem> keep(this);
    MenuCallback callback = callback_;
    callback(this);
}

Rect MenuItem::rect() const {
    return Rect(Vec2(), getContentSize());
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    // A node squashed to nothing (scale 0) covers no point; its inverse would not be meaningful.
    const AffineTransform world = nodeToWorldTransform();
    if (world.a * world.d - world.b * world.c == 0) return false;
    return rect().containsPoint(world.inverted().apply(worldPoint));
}

}  // namespace engine
