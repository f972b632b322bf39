#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/ui/LayoutData.h"
#include "engine/ui/Widget.h"

namespace engine {

// Builds widget trees from layout files (asset names such as "UI/Game_UI.ExportJson"). Each file
// is read and checked once and kept in a cache until purgeCache(); every tree built from it is
// new. Building a tree also makes the file's layout animations play on that tree (see
// LayoutAnimationManager).
class LayoutReader {
  public:
    static LayoutReader& getInstance();
    // Drops the cache and the singleton; the next getInstance() starts empty.
    static void destroyInstance();

    // A new auto-released tree, or null (with a log line naming the file) when the file is missing
    // or rejected.
    Widget* widgetFromFile(const std::string& fileName);
    // The checked contents of the file, read on first use; null when missing or rejected (tried
    // again on the next call).
    std::shared_ptr<const LayoutData> layoutForFile(const std::string& fileName);
    // Reads the file (as layoutForFile) and decodes every picture its widgets show into the texture
    // cache, so that a tree built from it later decodes nothing. False when the file is missing or
    // rejected.
    bool loadPictures(const std::string& fileName);
    // The same for the texts of its buttons and text labels: opens their fonts at their sizes and
    // draws each text once (see LabelTTF::prepare), so that building a tree opens no font.
    bool loadFonts(const std::string& fileName);
    // Forgets the files read; trees already built are not affected.
    void purgeCache() { cache_.clear(); }
    std::size_t cachedFiles() const { return cache_.size(); }

  private:
    LayoutReader() = default;

    std::map<std::string, std::shared_ptr<const LayoutData>> cache_;
};

}  // namespace engine
