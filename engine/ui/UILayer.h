#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {

// A layer that holds widget trees under one window-sized root widget and gives them touches.
// It takes touches at its touch priority (Layer's, default 0; lower values first) but claims, and
// swallows, only those that begin on a widget that accepts them (Widget::acceptsTouchAt); the
// others pass on to the handlers after it. The topmost accepting widget wins: the last drawn
// first, children above their parent before it. Each finger holds at most one widget, and a
// widget is held by one finger at a time.
class UILayer : public Layer {
  public:
    static UILayer* create();
    bool init() override;

    void addWidget(Widget* widget);
    void removeWidget(Widget* widget);
    // Removes every widget.
    void clear();
    Widget* getRootWidget() const { return root_.get(); }
    // Depth first over the widgets, in the order they were added.
    Widget* getWidgetByName(const std::string& name) const;
    Widget* getWidgetByTag(int tag) const;
    // The widget a touch beginning at the world point would go to, or null.
    Widget* widgetAt(const Vec2& worldPoint) const;

    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;

    void onExit() override;

  protected:
    UILayer() = default;

  private:
    static Widget* topmostAt(Widget* widget, const Vec2& worldPoint);
    bool isHeld(const Widget* widget) const;
    // Forgets the finger's widget and returns it (null when it holds none).
    RefPtr<Widget> takeHeld(const Touch* touch);

    RefPtr<Widget> root_;
    std::map<int, RefPtr<Widget>> held_;
};

}  // namespace engine
