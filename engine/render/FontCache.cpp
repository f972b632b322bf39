/*
 * Turns a font name and size into an open TTF_Font. getFont() clamps the size, resolves the name
 * to a path and asks fontForPath(), then tries the DejaVu file of the same weight if that gave
 * null. Results are kept per path and size, failures included, so a bad file is not tried again at
 * that size. The cache owns the fonts, so pointers it handed out are invalid after
 * destroyInstance().
 */
#include "engine/render/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
FontCache*& instance() {
    static FontCache* p = nullptr;
    return p;
}

std::string lowered(const std::string& s) {
    std::string out = s;
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // above 127 can be in a plain char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool isFontFileName(const std::string& name) {
    const std::string lower = lowered(name);
    return lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".ttf") == 0;
}
}  // namespace

FontCache& FontCache::getInstance() {
    if (!instance()) instance() = new FontCache();
    return *instance();
}

void FontCache::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

FontCache::FontCache() {
    ready_ = TTF_Init() == 0;
    if (!ready_) log("FontCache: cannot start the font renderer: %s", TTF_GetError());
}

FontCache::~FontCache() {
    // Fonts have to be closed before TTF_Quit(); null entries are remembered failures with nothing
    // to close.
    for (auto& entry : fonts_)
        if (entry.second) TTF_CloseFont(entry.second);
    if (ready_) TTF_Quit();
}

std::string FontCache::fallbackPath(bool bold) {
    return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::string FontCache::pathForName(const std::string& name) {
    if (isFontFileName(name)) return FileUtils::getInstance().fullPathForFilename(name);
    return fallbackPath(lowered(name).find("bold") != std::string::npos);
}

TTF_Font* FontCache::fontForPath(const std::string& path, int pointSize) {
    const auto key = std::make_pair(path, pointSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = ready_ ? TTF_OpenFont(path.c_str(), pointSize) : nullptr;
    fonts_[key] = font;
    return font;
}

void FontCache::reportOnce(const std::string& name, const char* problem) {
    // Name and problem together form the key, so one font can report several different problems,
    // each once, whatever the size asked for.
    if (!reported_.insert(name + '\n' + problem).second) return;
    log("FontCache: font %s %s", name.c_str(), problem);
}

TTF_Font* FontCache::getFont(const std::string& name, int pointSize) {
    const int size = std::clamp(pointSize, kMinPointSize, kMaxPointSize);
    if (size != pointSize) reportOnce(name, "has a size out of range, clamped");
    const bool bold = lowered(name).find("bold") != std::string::npos;
    std::string path = pathForName(name);
    if (path.empty()) {
        reportOnce(name, "not found, using DejaVu Sans");
        path = fallbackPath(bold);
    }
    TTF_Font* font = fontForPath(path, size);
    // When the fallback itself has just failed, a second lookup would only return the same cached
    // null.
    if (!font && path != fallbackPath(bold)) {
        reportOnce(name, "cannot be opened, using DejaVu Sans");
        font = fontForPath(fallbackPath(bold), size);
    }
    if (!font) reportOnce(name, "unavailable: no font can be opened");
    return font;
}

}  // namespace engine
