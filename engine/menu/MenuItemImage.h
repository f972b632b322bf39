#pragma once

#include <string>

#include "engine/menu/MenuItemSprite.h"

namespace engine {

// A sprite menu item made from asset pictures.
class MenuItemImage : public MenuItemSprite {
  public:
    // Null when the normal picture cannot be loaded. An empty selected or disabled file name means
    // no such image; a picture that cannot be loaded is logged by the texture cache and left out.
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 MenuCallback callback);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, MenuCallback callback);
    virtual bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                               const std::string& disabledFile, MenuCallback callback);

  protected:
    MenuItemImage() = default;
};

}  // namespace engine
