/*
 * Turns a layout file name into a live widget tree, or warms the texture and font caches for it
 * beforehand. Both routes go through layoutForFile, which hands out one shared, read-only layout
 * per file name. The preloading calls walk that data without creating widgets, while
 * widgetFromFile builds a new tree from it and binds the tree to the file's animations. Preloading
 * is optional and pays off only when it comes before the build.
 */
#include "engine/ui/LayoutReader.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/LayoutBuilder.h"
#include "engine/ui/LayoutFileReader.h"

namespace engine {

namespace {
LayoutReader* instance = nullptr;
}  // namespace

LayoutReader& LayoutReader::getInstance() {
    if (!instance) instance = new LayoutReader();
    return *instance;
}

void LayoutReader::destroyInstance() {
    // The cached layouts are held by shared_ptr, so one that a caller still holds outlives the
    // reader. References obtained from getInstance() do not.
    delete instance;
    instance = nullptr;
}

std::shared_ptr<const LayoutData> LayoutReader::layoutForFile(const std::string& fileName) {
    auto cached = cache_.find(fileName);
    if (cached != cache_.end()) return cached->second;
    FileUtils& files = FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(fileName);
    std::string text;
    if (path.empty() || !FileUtils::readWholeFile(path, text)) {
        log("layout file %s: not found or unreadable", fileName.c_str());
        return nullptr;
    }
    std::shared_ptr<const LayoutData> layout = LayoutFileReader::read(text.data(), text.size(), fileName);
    // Only a successful read is stored, which is why a missing or rejected file is tried again.
    // The key is the name as passed in, not the resolved path, so two spellings of one file take
    // two entries.
    if (layout) cache_[fileName] = layout;
    return layout;
}

namespace {

void loadPicturesOf(const WidgetData& widget, TextureCache& textures) {
    for (const std::string& picture : widget.pictures) {
        if (!picture.empty()) textures.addImage(picture);
    }
    if (!widget.charMap.empty()) textures.addImage(widget.charMap);
    for (const WidgetData& child : widget.children) loadPicturesOf(child, textures);
}

void loadFontsOf(const WidgetData& widget) {
    const bool hasFont = widget.kind == WidgetKind::Button || widget.kind == WidgetKind::TextLabel;
    if (hasFont && !widget.text.empty()) LabelTTF::prepare(widget.text, widget.fontName, widget.fontSize);
    for (const WidgetData& child : widget.children) loadFontsOf(child);
}

}  // namespace

bool LayoutReader::loadFonts(const std::string& fileName) {
    std::shared_ptr<const LayoutData> layout = layoutForFile(fileName);
    if (!layout) return false;
    loadFontsOf(layout->root);
    return true;
}

bool LayoutReader::loadPictures(const std::string& fileName) {
    std::shared_ptr<const LayoutData> layout = layoutForFile(fileName);
    if (!layout) return false;
    // The results of the single addImage calls are dropped: true means that the layout was
    // readable, not that each picture was decoded.
    loadPicturesOf(layout->root, TextureCache::getInstance());
    return true;
}

Widget* LayoutReader::widgetFromFile(const std::string& fileName) {
    std::shared_ptr<const LayoutData> layout = layoutForFile(fileName);
    if (!layout) return nullptr;
    Widget* root = LayoutBuilder::build(layout->root);
    if (!root) {
        log("layout file %s: the widget tree could not be created", fileName.c_str());
        return nullptr;
    }
    root->setLayoutRoot(true);
    LayoutAnimationManager::getInstance().bind(fileName, layout, root);
    return root;
}

}  // namespace engine
