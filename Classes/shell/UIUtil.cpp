#include "shell/UIUtil.h"

#include <utility>

#include "engine/scene/Director.h"

namespace {

UIUtil*& instance() {
    static UIUtil* p = nullptr;
    return p;
}

}  // namespace

UIUtil* UIUtil::sharedUIUtil() {
    if (!instance()) instance() = new UIUtil();
    return instance();
}

void UIUtil::destroyInstance() {
    if (instance()) std::exchange(instance(), nullptr)->release();
}

UIUtil::UIUtil() : visibleSize_(engine::Director::getInstance().getVisibleSize()) {}

engine::MenuItemSprite* UIUtil::createMenuItemSprite(engine::Sprite* normal, engine::Sprite* pressed,
                                                     engine::MenuCallback callback) {
    if (pressed) {
        // The item puts its pictures at anchor (0, 0): shrinking about that corner and moving in
        // by a twentieth keeps the pressed picture roughly centred over the normal one.
        const engine::Size size = pressed->getContentSize();
        pressed->setScale(kPressedScale);
        pressed->setPosition(kPressedInset * size.width, kPressedInset * size.height);
    }
    return engine::MenuItemSprite::create(normal, pressed, std::move(callback));
}
