#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {

// Called with the activated item as the sender.
using MenuCallback = std::function<void(Ref* sender)>;

// Binds a member function of a target to a menu callback. The target is not retained: it must
// outlive the item (the usual case: the item is a child of the target, or of one of its children).
template <class T>
MenuCallback menuCallback(T* target, void (T::*handler)(Ref* sender)) {
    return [target, handler](Ref* sender) { (target->*handler)(sender); };
}

// A tappable node inside a Menu. Its hit area is its content rectangle in its own space. A
// disabled item ignores taps; the menu shows it as selected while a finger holds it.
class MenuItem : public Node {
  public:
    // An item without a look of its own: give it a content size to make an invisible tap area.
    static MenuItem* create(MenuCallback callback = nullptr);
    virtual bool initWithCallback(MenuCallback callback);

    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
    // Runs the callback when enabled. The item and its menu may be removed by the callback.
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // The hit area in the item's own space.
    Rect rect() const;
    // Whether a point in world space lies on the item.
    bool containsWorldPoint(const Vec2& worldPoint) const;

  protected:
    MenuItem() = default;

  private:
    MenuCallback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace engine
