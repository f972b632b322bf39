/*
 * Turns asset file names into sprites and passes them to the inherited image set-up, which does
 * all the checking and showing. Both create overloads end in initWithFiles, the shorter one with
 * an empty name for the disabled picture.
 */
#include "engine/menu/MenuItemImage.h"

#include "engine/render/Sprite.h"

namespace engine {

namespace {
// An empty name gives null without a load attempt. For the selected and disabled pictures that
// means no image; for the normal one it makes initWithImages fail.
Node* spriteOrNull(const std::string& file) {
    return file.empty() ? nullptr : Sprite::create(file);
}
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     MenuCallback callback) {
    return create(normalFile, selectedFile, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, MenuCallback callback) {
    auto* item = new MenuItemImage();
    return createAutoreleased(
        item, item->initWithFiles(normalFile, selectedFile, disabledFile, std::move(callback)));
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, MenuCallback callback) {
    return initWithImages(spriteOrNull(normalFile), spriteOrNull(selectedFile), spriteOrNull(disabledFile),
                          std::move(callback));
}

}  // namespace engine
