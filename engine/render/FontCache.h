#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Open TrueType fonts, one per (file, point size). A font name is either an asset name ending in
// ".ttf" or a family name such as "Arial"; family names, and font files that are missing or
// unreadable, fall back to DejaVu Sans (DejaVu Sans Bold when the name asks for bold).
class FontCache {
  public:
    static constexpr int kMinPointSize = 1;
    static constexpr int kMaxPointSize = 512;

    static FontCache& getInstance();
    // Closes every font; the next getInstance() starts empty.
    static void destroyInstance();

    // Null only when no font at all can be opened. A size outside [kMinPointSize, kMaxPointSize] is
    // clamped. Each kind of problem with a name is logged once.
    TTF_Font* getFont(const std::string& name, int pointSize);
    // The file a font name stands for (before any fallback for unreadable files).
    static std::string pathForName(const std::string& name);
    static std::string fallbackPath(bool bold);
    // The files and sizes opened (or tried) so far.
    std::size_t size() const { return fonts_.size(); }

  private:
    FontCache();
    ~FontCache();
    // Opens a file once per size; a failure is remembered as null.
    TTF_Font* fontForPath(const std::string& path, int pointSize);
    // Logs a problem with a font name only the first time it is seen.
    void reportOnce(const std::string& name, const char* problem);

    bool ready_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::set<std::string> reported_;
};

}  // namespace engine
