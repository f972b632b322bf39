/*
 * Keeps up to three image nodes as children and makes at most one of them visible. Every setter
 * and every state change ends in updateLook, which works the choice out afresh from the flags and
 * the filled slots, so images may be set in any order and in any state. Only the normal image is
 * required at initialisation, and only it affects the item's size.
 */
#include "engine/menu/MenuItemSprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, MenuCallback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
    auto* item = new MenuItemSprite();
    return createAutoreleased(item, item->initWithImages(normal, selected, disabled, std::move(callback)));
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
    // The null test comes first, so without a normal image neither the base set-up runs nor any
    // child is added.
    if (!normal || !initWithCallback(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    // Setting the same image again has to stop here: the removal below could drop the last
    // reference to the very node about to be added.
    if (image == slot) return;
    if (slot) removeChild(slot, true);
    // Emptied before the add, so a refused image leaves the slot null and not pointing at the
    // removed node.
    slot = nullptr;
    if (!image) return;
    addChild(image);
    if (image->getParent() != this) return;  // refused (and logged) by addChild: shown elsewhere
    image->setAnchorPoint(Vec2());
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    // The size is copied at this moment only. Clearing the normal image keeps the previous size.
    if (normal_) setContentSize(normal_->getContentSize());
    updateLook();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image);
    updateLook();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image);
    updateLook();
}

void MenuItemSprite::selected() {
    // The base call goes first because updateLook reads the state through isSelected().
    MenuItem::selected();
    updateLook();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateLook();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateLook();
}

// Disabled wins over selected: a disabled item without a disabled image shows the normal one, even
// if it is still selected.
void MenuItemSprite::updateLook() {
    Node* shown = normal_;
    if (!isEnabled() && disabled_) shown = disabled_;
    if (isEnabled() && isSelected() && selectedImage_) shown = selectedImage_;
    for (Node* image : {normal_, selectedImage_, disabled_})
        if (image) image->setVisible(image == shown);
}

}  // namespace engine
