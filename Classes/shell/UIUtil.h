#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/render/Sprite.h"

// Small helpers for the level map's buttons. The run-wide object remembers the visible size of
// the view when it was created.
class UIUtil : public engine::Ref {
  public:
    static constexpr float kPressedScale = 0.92f;
    static constexpr float kPressedInset = 0.05f;  // of the pressed picture's size

    static UIUtil* sharedUIUtil();
    static void destroyInstance();

    const engine::Size& getVisibleSize() const { return visibleSize_; }

    // A sprite button whose pressed look is the pressed picture shrunk slightly in place. Null
    // when there is no normal picture.
    engine::MenuItemSprite* createMenuItemSprite(engine::Sprite* normal, engine::Sprite* pressed,
                                                 engine::MenuCallback callback);
    template <class T>
    engine::MenuItemSprite* createMenuItemSprite(engine::Sprite* normal, engine::Sprite* pressed, T* target,
                                                 void (T::*selector)(engine::Ref*)) {
        return createMenuItemSprite(normal, pressed, engine::menuCallback(target, selector));
    }
    // The same button; the level map makes its locked and its open levels with the two names.
    template <class T>
    engine::MenuItemSprite* createMenuItemSpriteBySprite(engine::Sprite* normal, engine::Sprite* pressed,
                                                         T* target, void (T::*selector)(engine::Ref*)) {
        return createMenuItemSprite(normal, pressed, engine::menuCallback(target, selector));
    }

  protected:
    ~UIUtil() override = default;

  private:
    UIUtil();

    engine::Size visibleSize_;
};
