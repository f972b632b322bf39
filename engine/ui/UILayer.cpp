/*
 * Routes each finger to one widget from its first contact to its end. ccTouchBegan() searches the
 * tree with topmostAt() and records the hit in held_ under the touch id; later events go to that
 * widget without another search, even when the finger has left it. Ending, cancelling or leaving
 * the scene removes the entry before the widget is told, so a widget gets one final event per
 * touch. Handlers run listeners that may release the layer or the widget, hence the local
 * references around them.
 */
#include "engine/ui/UILayer.h"

#include <vector>

#include "engine/input/Touch.h"
#include "engine/scene/Director.h"

namespace engine {

UILayer* UILayer::create() {
    auto* layer = new UILayer();
    return createAutoreleased(layer, layer->init());
}

bool UILayer::init() {
    if (!Layer::init()) return false;
    root_ = Widget::create();
    if (!root_) return false;
    // Widget::init() centres the anchor; the root needs its corner at the layer's origin so that
    // widget positions count from there.
    root_->setAnchorPoint(Vec2());
    root_->setSize(Director::getInstance().getWinSize());
    root_->setName("__ui_root");
    addChild(root_.get());
    setTouchEnabled(true);
    return true;
}

void UILayer::addWidget(Widget* widget) {
    if (widget) root_->addChild(widget);
}

void UILayer::removeWidget(Widget* widget) {
    // Acts only on direct children of the root; a widget nested deeper stays. One held by a finger
    // still receives the rest of its touch through held_.
    if (widget && widget->getParent() == root_.get()) root_->removeChild(widget);
}

void UILayer::clear() {
    root_->removeAllChildren();
}

Widget* UILayer::getWidgetByName(const std::string& name) const {
    for (Node* child : root_->getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (!widget) continue;
        if (Widget* found = widget->findByName(name)) return found;
    }
    return nullptr;
}

Widget* UILayer::getWidgetByTag(int tag) const {
    for (Node* child : root_->getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (!widget) continue;
        if (Widget* found = widget->findByTag(tag)) return found;
    }
    return nullptr;
}

// An invisible or disabled widget hides its whole subtree from touches. For children with z-orders
// -1, 0 and 2 the search goes 2, 0, the widget itself, then -1.
Widget* UILayer::topmostAt(Widget* widget, const Vec2& worldPoint) {
    if (!widget->isVisible() || !widget->isEnabled()) return nullptr;
    const std::vector<Node*>& children = widget->getChildren();
    // Reverse drawing order: children above the widget, the widget, then children below it.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* child = dynamic_cast<Widget*>(*it);
        // A child that is no widget is passed over together with anything below it.
        if (!child || child->getZOrder() < 0) continue;
        if (Widget* found = topmostAt(child, worldPoint)) return found;
    }
    if (widget->isTouchEnabled() && widget->hitTest(worldPoint)) return widget;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* child = dynamic_cast<Widget*>(*it);
        if (!child || child->getZOrder() >= 0) continue;
        if (Widget* found = topmostAt(child, worldPoint)) return found;
    }
    return nullptr;
}

Widget* UILayer::widgetAt(const Vec2& worldPoint) const {
    // topmostAt() checks visibility only from the root down, so the layer and its ancestors are
    // checked here.
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return nullptr;
    return topmostAt(root_.get(), worldPoint);
}

bool UILayer::isHeld(const Widget* widget) const {
    for (const auto& entry : held_)
        if (entry.second.get() == widget) return true;
    return false;
}

RefPtr<Widget> UILayer::takeHeld(const Touch* touch) {
    auto it = held_.find(touch->getId());
    if (it == held_.end()) return nullptr;
    RefPtr<Widget> widget = it->second;
    held_.erase(it);
    return widget;
}

bool UILayer::ccTouchBegan(Touch* touch) {
    // Returning false leaves the touch to later handlers; that also happens when another finger
    // already holds the widget.
    if (held_.count(touch->getId())) return false;
    Widget* widget = widgetAt(touch->getLocation());
    if (!widget || isHeld(widget)) return false;
    RefPtr<UILayer> keep(this);
    RefPtr<Widget> target(widget);
    // Recorded before the handler runs, so that if a listener takes the layer off the scene,
    // onExit() finds the touch and cancels it.
    held_[touch->getId()] = target;
    target->handleTouchBegan(touch);
    return true;
}

void UILayer::ccTouchMoved(Touch* touch) {
    auto it = held_.find(touch->getId());
    if (it == held_.end()) return;
    RefPtr<UILayer> keep(this);
    // A copy, because the handler may lead to the map entry being erased.
    RefPtr<Widget> widget = it->second;
    widget->handleTouchMoved(touch);
}

void UILayer::ccTouchEnded(Touch* touch) {
    RefPtr<UILayer> keep(this);
    if (RefPtr<Widget> widget = takeHeld(touch)) widget->handleTouchEnded(touch);
}

void UILayer::ccTouchCancelled(Touch* touch) {
    RefPtr<UILayer> keep(this);
    if (RefPtr<Widget> widget = takeHeld(touch)) widget->handleTouchCancelled(touch);
}

void UILayer::onExit() {
    // The dispatcher forgets this layer on exit: the held touches will never end here.
    RefPtr<UILayer> keep(this);
    std::map<int, RefPtr<Widget>> held;
    // Emptying held_ first lets the listeners called below change it without disturbing this loop.
    held.swap(held_);
    for (auto& entry : held) {
        // No real touch is at hand, so one is made with the finger's id at the widget's own
        // position.
        RefPtr<Touch> touch(Touch::create(entry.first, entry.second->getWorldPosition()));
        entry.second->handleTouchCancelled(touch.get());
    }
    Layer::onExit();
}

}  // namespace engine
