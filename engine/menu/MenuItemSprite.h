#pragma once

#include "engine/base/Ref.h"
#include "engine/menu/MenuItem.h"

namespace engine {

// A menu item shown by up to three image nodes (usually sprites): the normal one, the one shown
// while selected, and the one shown while disabled. Each falls back to the normal image when
// absent. The images become children with anchor (0, 0); their positions and scales are left as
// the caller set them, so a pressed image can sit slightly inset. The item's content size is the
// normal image's content size.
class MenuItemSprite : public MenuItem {
  public:
    // Null when there is no normal image.
    static MenuItemSprite* create(Node* normal, Node* selected, MenuCallback callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, MenuCallback callback);
    virtual bool initWithImages(Node* normal, Node* selected, Node* disabled, MenuCallback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  protected:
    MenuItemSprite() = default;

  private:
    // Swaps one image slot, keeping the child list in step.
    void replaceImage(Node*& slot, Node* image);
    // Shows exactly the image for the current state.
    void updateLook();

    Node* normal_ = nullptr;  // children of this item, owned through the child list
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

}  // namespace engine
