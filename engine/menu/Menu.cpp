/*
 * Follows one finger at a time. Began sets tracking_ and holds an item, moves change the held
 * item, and end, cancellation and exit all close through finishTouch. While tracking_ is true the
 * held item may be null, when the finger has slid off every item.
 */
#include "engine/menu/Menu.h"

#include "engine/input/Touch.h"

namespace engine {

Menu* Menu::create() {
    auto* menu = new Menu();
    return createAutoreleased(menu, menu->init());
}

bool Menu::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kDefaultTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

bool Menu::isShownOnScreen() const {
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    if (!touch) return nullptr;
    const auto& children = getChildren();
    // Where items overlap, the child later in the list wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(touch->getLocation()))
            return item;
    }
    return nullptr;
}

void Menu::holdItem(MenuItem* item) {
    // Moves within one item stop here, so selected() is not repeated.
    if (item == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (item) item->selected();
}

bool Menu::ccTouchBegan(Touch* touch) {
    if (tracking_ || !enabled_ || !isShownOnScreen()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    tracking_ = true;
    holdItem(item);
    return true;
}

void Menu::ccTouchMoved(Touch* touch) {
    if (tracking_) holdItem(itemForTouch(touch));
}

void Menu::ccTouchEnded(Touch* touch) {
    (void)touch;
    finishTouch(true);
}

void Menu::ccTouchCancelled(Touch* touch) {
    (void)touch;
    finishTouch(false);
}

void Menu::finishTouch(bool activate) {
    RefPtr<MenuItem> item = selectedItem_;
    RefPtr<Menu> keep(this);
    // State is cleared before the item is called, so if its callback removes the menu, onExit
    // finds no touch to finish again.
    tracking_ = false;
    selectedItem_.reset();
    if (!item) return;
    item->unselected();
    // An item taken out of the menu while held is unselected but not activated.
    if (activate && item->getParent() == this) item->activate();
}

void Menu::onExit() {
    // The dispatcher forgets this menu on exit, so the touch it was following will never end here.
    if (tracking_) finishTouch(false);
    Layer::onExit();
}

}  // namespace engine
