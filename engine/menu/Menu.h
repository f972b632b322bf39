#pragma once

#include "engine/base/Ref.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/Layer.h"

namespace engine {

// A layer of menu items that takes touches at its touch priority (default kDefaultTouchPriority)
// and swallows the touches it claims. A touch that begins on an enabled, visible item selects it;
// while the finger moves, the item under it is selected and the others are not; lifting the finger
// activates the item under it; a cancelled touch activates nothing. Touches that begin beside
// every item are left to the handlers after the menu.
//
// Subclasses may override the touch handlers. They reach the held item through getSelectedItem()
// and end a touch with finishTouch(), which is safe even when the item's callback removes the menu.
class Menu : public Layer {
  public:
    static constexpr int kDefaultTouchPriority = -128;

    static Menu* create();
    bool init() override;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item the finger holds (selected), or null.
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }
    bool isTrackingTouch() const { return tracking_; }

    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;

    void onExit() override;

  protected:
    Menu() = default;

    // The enabled, visible item under the touch, topmost first; null when none.
    MenuItem* itemForTouch(const Touch* touch) const;
    // Makes `item` (may be null) the held item, unselecting the previous one.
    void holdItem(MenuItem* item);
    // Ends the current touch: unselects the held item, returns to waiting, then activates the item
    // when asked and it is still in this menu. Call it last: the callback may destroy the menu.
    void finishTouch(bool activate);

  private:
    // False when this menu or one of its ancestors is hidden.
    bool isShownOnScreen() const;

    bool enabled_ = true;
    bool tracking_ = false;
    RefPtr<MenuItem> selectedItem_;
};

}  // namespace engine
