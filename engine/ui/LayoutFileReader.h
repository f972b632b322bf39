#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <memory>
#include <set>
#include <string>

#include "engine/ui/LayoutData.h"

namespace engine {

// Reads a layout file: JSON holding a widget tree and named layout animations (format:
// docs/formats/layout.md). Every value is checked. A fault in a widget, an animation or a track
// writes one log line naming the file and the place, and only that element is skipped (a widget
// with its subtree); a file that cannot be used as a whole (not JSON, truncated, wrong version, no
// usable root widget) is rejected.
class LayoutFileReader {
  public:
    static constexpr int kFormatVersion = 1;
    // Widgets nest as nodes: the caps keep building and searching shallow and bounded.
    static constexpr int kMaxDepth = 32;
    static constexpr int kMaxWidgets = 4096;
    static constexpr int kMaxAnimations = 256;
    static constexpr int kMaxKeys = 10000;

    // Parses a buffer (need not end in '\0'); `fileName` names the file in log lines, and picture
    // names are taken relative to its folder. Null when the file is rejected.
    static std::shared_ptr<const LayoutData> read(const char* data, std::size_t size,
                                                  const std::string& fileName);

  private:
    using Value = rapidjson::Value;

    explicit LayoutFileReader(const std::string& fileName);

    bool readWidget(const std::string& where, const Value& value, int depth, WidgetData& widget);
    bool readKindMembers(const Value& value, WidgetData& widget, std::string& problem) const;
    bool readPicture(const Value& value, const char* name, std::string& out, std::string& problem) const;
    bool readAnimation(const std::string& where, const Value& value, LayoutAnimationData& animation) const;
    bool readTrack(const std::string& where, const Value& value, AnimationTrack& track) const;
    void report(const std::string& where, const std::string& what) const;

    const std::string& fileName_;
    std::string folder_;
    int widgets_ = 0;
    std::set<std::string> widgetNames_;
};

}  // namespace engine
