/*
 * Turns the JSON text of a layout file into LayoutData, or null when the document or its root
 * widget is bad. read() goes through the widget tree first, and readWidget records the names of
 * the widgets it keeps; animations follow, because readTrack accepts only recorded names. A fault
 * is logged with its place and costs the smallest unit around it: a bad key its track, a bad track
 * or animation only itself, a bad child widget its subtree. The field readers put their message in
 * `problem`, and the caller adds the place and the consequence.
 */
#include "engine/ui/LayoutFileReader.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JsonFields.h"

namespace engine {

namespace {

using Value = rapidjson::Value;
using namespace json_fields;

// Bounds for the field readers. Coordinates, scales, rotations, anchors and z-orders are limited
// on both sides of zero; sizes and times start at 0, font sizes and glyph sides at 1. kMaxTime is
// in seconds.
constexpr double kMaxCoordinate = 100000;
constexpr double kMaxScale = 10000;
constexpr double kMaxRotation = 100000;
constexpr double kMaxAnchor = 100;
constexpr int kMaxZOrder = 100000;
constexpr double kMaxFontSize = 512;
constexpr int kMaxGlyphSide = 4096;
constexpr double kMaxTime = 3600;

struct KindName {
    const char* name;
    WidgetKind kind;
};
// The names as written in 'kind', matched exactly. A widget kind without an entry here cannot be
// used in a file.
constexpr KindName kKinds[] = {
    {"widget", WidgetKind::Widget},          {"panel", WidgetKind::Panel},
    {"button", WidgetKind::Button},          {"image", WidgetKind::ImageView},
    {"atlas_label", WidgetKind::AtlasLabel}, {"text", WidgetKind::TextLabel},
    {"loading_bar", WidgetKind::LoadingBar}, {"slider", WidgetKind::Slider},
    {"check_box", WidgetKind::CheckBox},
};

// [a, b, ...]: `count` finite numbers within lo..hi.
bool readNumbers(const Value& object, const char* name, rapidjson::SizeType count, double lo, double hi,
                 float* out, std::string& problem) {
    const Value* v = member(object, name);
    // A missing member is no fault: `out` keeps the default that the caller put there.
    if (!v) return true;
    const std::string shape =
        std::string("'") + name + "' is not a list of " + std::to_string(count) + " numbers";
    if (!v->IsArray() || v->Size() != count) {
        problem = shape;
        return false;
    }
    // Values are gathered here first, so that a bad later entry leaves `out` untouched: with a
    // limit of 100000, [5, 200000] changes nothing. The array limits `count` to 4.
    float read[4] = {};
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        const Value& n = (*v)[i];
        if (!n.IsNumber()) {
            problem = shape;
            return false;
        }
        const double d = n.GetDouble();
        // NaN compares false with both bounds, so the range test alone would let it through.
        if (!std::isfinite(d) || d < lo || d > hi) {
            problem = std::string("'") + name + "' has a value out of range " + rangeText(lo, hi);
            return false;
        }
        read[i] = static_cast<float>(d);
    }
    for (rapidjson::SizeType i = 0; i < count; ++i) out[i] = read[i];
    return true;
}

// Starts from the current `out`, so a missing member writes the same pair back and a default such
// as the anchor's 0.5, 0.5 survives.
bool readVec2(const Value& object, const char* name, double lo, double hi, Vec2& out, std::string& problem) {
    float xy[2] = {out.x, out.y};
    if (!readNumbers(object, name, 2, lo, hi, xy, problem)) return false;
    out = Vec2(xy[0], xy[1]);
    return true;
}

// A number for both axes, or [x, y].
bool readScale(const Value& object, const char* name, Vec2& out, std::string& problem) {
    const Value* v = member(object, name);
    // One number goes to both axes: 2 gives (2, 2). A list is left to readVec2, and so is a
    // missing member, which leaves `out` as it is.
    if (v && v->IsNumber()) {
        float s = 1;
        if (!readNumber(object, name, -kMaxScale, kMaxScale, s, problem)) return false;
        out = Vec2(s, s);
        return true;
    }
    // Caught here because the message of readNumbers would name a list as the only accepted form.
    if (v && !v->IsArray()) {
        problem = std::string("'") + name + "' is not a number or a list of 2 numbers";
        return false;
    }
    return readVec2(object, name, -kMaxScale, kMaxScale, out, problem);
}

// [r, g, b] or [r, g, b, a] of integers 0..255.
bool readColor(const Value& object, const char* name, rapidjson::SizeType channels, uint8_t* out,
               std::string& problem) {
    const Value* v = member(object, name);
    if (!v) return true;
    const std::string shape =
        std::string("'") + name + "' is not a list of " + std::to_string(channels) + " integers 0..255";
    if (!v->IsArray() || v->Size() != channels) {
        problem = shape;
        return false;
    }
    // Every channel is checked before one is written, so a bad colour leaves `out` whole. IsInt
    // also refuses 128.0, which rapidjson holds as a double.
    for (rapidjson::SizeType i = 0; i < channels; ++i) {
        const Value& c = (*v)[i];
        if (!c.IsInt() || c.GetInt() < 0 || c.GetInt() > 255) {
            problem = shape;
            return false;
        }
    }
    for (rapidjson::SizeType i = 0; i < channels; ++i) out[i] = static_cast<uint8_t>((*v)[i].GetInt());
    return true;
}

// Goes through a byte array because readColor writes channels by index. It is filled with the
// current colour first, so a missing member changes nothing.
bool readColor3(const Value& object, const char* name, Color3B& out, std::string& problem) {
    uint8_t c[3] = {out.r, out.g, out.b};
    if (!readColor(object, name, 3, c, problem)) return false;
    out = Color3B(c[0], c[1], c[2]);
    return true;
}

// The slash is kept so that a picture name can be appended directly: "ui/menu/Main.json" gives
// "ui/menu/". A name without a slash gives an empty folder.
std::string folderOf(const std::string& fileName) {
    const std::size_t slash = fileName.rfind('/');
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

// Looking at the last key is enough because readTrack adds keys in increasing time. Exact float
// comparison works here since the stored time is a copy of the one passed in.
template <class T>
bool hasKeyAt(const AnimationChannel<T>& channel, float time) {
    return !channel.keys.empty() && channel.keys.back().time == time;
}

// Channels of a track may end at different times: position ending at 1.5 and opacity at 2 give 2.
// A track without keys gives 0.
float lastKeyTime(const AnimationTrack& track) {
    float last = 0;
    auto consider = [&last](const auto& channel) {
        if (!channel.keys.empty() && channel.keys.back().time > last) last = channel.keys.back().time;
    };
    consider(track.position);
    consider(track.scale);
    consider(track.rotation);
    consider(track.opacity);
    consider(track.visible);
    return last;
}

}  // namespace

LayoutFileReader::LayoutFileReader(const std::string& fileName)
    : fileName_(fileName), folder_(folderOf(fileName)) {}

// An empty `where` marks a fault of the file as a whole and is left out of the line.
void LayoutFileReader::report(const std::string& where, const std::string& what) const {
    if (where.empty()) {
        log("layout file %s: %s", fileName_.c_str(), what.c_str());
    } else {
        log("layout file %s: %s: %s", fileName_.c_str(), where.c_str(), what.c_str());
    }
}

std::shared_ptr<const LayoutData> LayoutFileReader::read(const char* data, std::size_t size,
                                                         const std::string& fileName) {
    LayoutFileReader reader(fileName);
    rapidjson::Document doc;
    std::string problem;
    if (!parseVersionedObject(data, size, kFormatVersion, doc, problem)) {
        reader.report("", problem + "; file rejected");
        return nullptr;
    }
    const Value* root = member(doc, "root");
    if (!root) {
        reader.report("", "no 'root' widget; file rejected");
        return nullptr;
    }
    auto layout = std::make_shared<LayoutData>();
    layout->fileName = fileName;
    // Depth 0 marks the root, which makes readWidget word its faults as rejecting the file.
    if (!reader.readWidget("root", *root, 0, layout->root)) return nullptr;

    // From here on a fault costs only animations; the widget tree is already read and is returned
    // either way.
    const Value* animations = member(doc, "animations");
    if (!animations) return layout;
    if (!animations->IsArray()) {
        reader.report("", "'animations' is not a list; no animations read");
        return layout;
    }
    for (rapidjson::SizeType i = 0; i < animations->Size(); ++i) {
        const std::string where = "animation " + std::to_string(i);
        // Counts the animations kept, so skipped ones do not use up the limit.
        if (layout->animations.size() >= static_cast<std::size_t>(kMaxAnimations)) {
            reader.report(where,
                          "more than " + std::to_string(kMaxAnimations) + " animations; the rest skipped");
            break;
        }
        LayoutAnimationData animation;
        if (!reader.readAnimation(where, (*animations)[i], animation)) continue;
        // Only kept animations are searched, so the first valid use of a name wins, and a name
        // whose earlier use was skipped is still free. Names must be unique because
        // LayoutAnimationManager finds an animation by name.
        if (layout->findAnimation(animation.name)) {
            reader.report(where + " (" + quoted(animation.name) + ")",
                          "the name is used twice; animation skipped");
            continue;
        }
        layout->animations.push_back(std::move(animation));
    }
    return layout;
}

// On success `out` holds the name with the layout's folder in front: "box.png" beside
// "ui/Main.json" becomes "ui/box.png". An empty name succeeds and leaves `out` alone, which stands
// for no picture.
bool LayoutFileReader::readPicture(const Value& value, const char* name, std::string& out,
                                   std::string& problem) const {
    std::string picture;
    if (!readString(value, name, picture, problem)) return false;
    if (picture.empty()) return true;
    const std::string full = folder_ + picture;
    // The joined name is tested, not just the part from the file, because the joined name is what
    // gets stored and later loaded.
    if (!FileUtils::isSafeRelativeName(full)) {
        problem = std::string("'") + name + "' is not a safe relative picture name";
        return false;
    }
    out = full;
    return true;
}

// Needs widget.kind to be set already. Each case stops at its first fault, so `problem` describes
// that one.
bool LayoutFileReader::readKindMembers(const Value& value, WidgetData& widget, std::string& problem) const {
    // The list gets its full length first, so each picture keeps its index even when others are
    // missing. A button with only 'disabled' has two empty names and its picture at index 2, where
    // LayoutBuilder::create looks for it. Changing the order of names in a call below means
    // changing the indexes there.
    auto pictures = [&](std::initializer_list<const char*> names) {
        widget.pictures.assign(names.size(), std::string());
        std::size_t i = 0;
        for (const char* name : names)
            if (!readPicture(value, name, widget.pictures[i++], problem)) return false;
        return true;
    };
    switch (widget.kind) {
        case WidgetKind::Widget:
            return true;
        case WidgetKind::Panel: {
            uint8_t c[4] = {0, 0, 0, 255};
            if (!readColor(value, "background", 4, c, problem)) return false;
            // The flag tells a given colour from the opaque black set above; without it
            // LayoutBuilder sets no background colour.
            widget.hasBackgroundColor = member(value, "background") != nullptr;
            widget.backgroundColor = Color4B(c[0], c[1], c[2], c[3]);
            return pictures({"backgroundPicture"});
        }
        case WidgetKind::Button:
            return pictures({"normal", "pressed", "disabled"}) &&
                   readString(value, "title", widget.text, problem) &&
                   readString(value, "titleFont", widget.fontName, problem) &&
                   readNumber(value, "titleSize", 1, kMaxFontSize, widget.fontSize, problem) &&
                   readColor3(value, "titleColour", widget.textColor, problem);
        case WidgetKind::ImageView:
            return pictures({"picture"});
        case WidgetKind::AtlasLabel: {
            std::string start = "0";
            if (!readString(value, "text", widget.text, problem) ||
                !readPicture(value, "charMap", widget.charMap, problem) ||
                !readInt(value, "itemWidth", 1, kMaxGlyphSide, widget.itemWidth, problem) ||
                !readInt(value, "itemHeight", 1, kMaxGlyphSide, widget.itemHeight, problem) ||
                !readString(value, "startChar", start, problem)) {
                return false;
            }
            // The reads accept widths and heights from 1 up, so a 0 here is the initial value of
            // WidgetData and means that the member was not given.
            if (widget.charMap.empty() || widget.itemWidth == 0 || widget.itemHeight == 0) {
                problem = "an atlas label needs 'charMap', 'itemWidth' and 'itemHeight'";
                return false;
            }
            // size() counts bytes, so a character that takes several bytes in UTF-8 is refused,
            // and so is an empty string.
            if (start.size() != 1) {
                problem = "'startChar' is not one character";
                return false;
            }
            widget.startChar = start[0];
            return true;
        }
        case WidgetKind::TextLabel:
            return readString(value, "text", widget.text, problem) &&
                   readString(value, "font", widget.fontName, problem) &&
                   readNumber(value, "fontSize", 1, kMaxFontSize, widget.fontSize, problem);
        case WidgetKind::LoadingBar: {
            // Set before the read, so a bar without 'percent' is full, while a slider starts from
            // the 0 in WidgetData.
            widget.percent = 100;
            std::string direction = "leftToRight";
            if (!pictures({"picture"}) || !readInt(value, "percent", 0, 100, widget.percent, problem) ||
                !readString(value, "direction", direction, problem)) {
                return false;
            }
            // Other words are refused instead of being taken for left to right, so a misspelling
            // shows up in the log.
            if (direction != "leftToRight" && direction != "rightToLeft") {
                problem = "'direction' is neither \"leftToRight\" nor \"rightToLeft\"";
                return false;
            }
            widget.rightToLeft = direction == "rightToLeft";
            return true;
        }
        case WidgetKind::Slider:
            return pictures({"bar", "progress", "ball", "ballPressed", "ballDisabled"}) &&
                   readInt(value, "percent", 0, 100, widget.percent, problem);
        case WidgetKind::CheckBox:
            return pictures({"box", "boxPressed", "boxDisabled", "cross", "crossDisabled"}) &&
                   readBool(value, "selected", widget.selected, problem);
    }
    return true;
}

// Reads one widget and then, by recursion, its children. `where` is a path of child positions:
// "root/2/0" is the first child of the root's third child. On false `widget` may be partly filled,
// so the caller must drop it.
bool LayoutFileReader::readWidget(const std::string& where, const Value& value, int depth,
                                  WidgetData& widget) {
    // Only the root's fault rejects the file; any other widget is skipped with its subtree.
    const std::string skipped = depth == 0 ? "; file rejected" : "; widget skipped";
    if (!value.IsObject()) {
        report(where, "not an object" + skipped);
        return false;
    }
    std::string here = where;
    // Taken early only so that the log lines below can name the widget. A name that is not a
    // string is passed over here and left to the readString call further down.
    if (const Value* name = member(value, "name"); name && name->IsString()) {
        widget.name.assign(name->GetString(), name->GetStringLength());
        here += " (" + quoted(widget.name) + ")";
    }
    // Tested before the children are entered, so it also bounds the recursion. The root is at
    // depth 0, so a widget at depth kMaxDepth is still read.
    if (depth > kMaxDepth) {
        report(here, "nested deeper than " + std::to_string(kMaxDepth) + skipped);
        return false;
    }
    // Counts each object that gets this far, even one that is skipped for a later fault, so the
    // limit bounds the work as well as the result.
    if (++widgets_ > kMaxWidgets) {
        report(here, "more than " + std::to_string(kMaxWidgets) + " widgets; widget skipped");
        return false;
    }
    std::string kind;
    std::string problem;
    // 'kind' has no default, so its absence is a fault with a message of its own.
    if (!member(value, "kind")) {
        report(here, "no 'kind'" + skipped);
        return false;
    }
    if (!readString(value, "kind", kind, problem)) {
        report(here, problem + skipped);
        return false;
    }
    bool known = false;
    for (const KindName& entry : kKinds) {
        if (kind == entry.name) {
            widget.kind = entry.kind;
            known = true;
        }
    }
    if (!known) {
        report(here, "unknown kind " + quoted(kind) + skipped);
        return false;
    }
    // Defaults that depend on the kind. They must be set after the kind is known and before the
    // reads below, so that 'anchor' and 'touchEnabled' in the file can still replace them.
    if (widget.kind == WidgetKind::Panel) widget.anchor = Vec2();
    widget.touchEnabled = widget.kind == WidgetKind::Button || widget.kind == WidgetKind::Slider ||
                          widget.kind == WidgetKind::CheckBox;

    // Read into locals because the readers deliver an int and a Vec2, while the widget stores a
    // uint8_t and a Size.
    int opacity = 255;
    Vec2 size;
    // The chain stops at the first fault, so a widget is reported once even when several members
    // are bad.
    const bool ok = readString(value, "name", widget.name, problem) &&
                    readInt(value, "tag", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                            widget.tag, problem) &&
                    readInt(value, "zOrder", -kMaxZOrder, kMaxZOrder, widget.zOrder, problem) &&
                    readVec2(value, "position", -kMaxCoordinate, kMaxCoordinate, widget.position, problem) &&
                    readVec2(value, "anchor", -kMaxAnchor, kMaxAnchor, widget.anchor, problem) &&
                    readVec2(value, "size", 0, kMaxCoordinate, size, problem) &&
                    readScale(value, "scale", widget.scale, problem) &&
                    readNumber(value, "rotation", -kMaxRotation, kMaxRotation, widget.rotation, problem) &&
                    readBool(value, "visible", widget.visible, problem) &&
                    readInt(value, "opacity", 0, 255, opacity, problem) &&
                    readColor3(value, "colour", widget.color, problem) &&
                    readBool(value, "touchEnabled", widget.touchEnabled, problem) &&
                    readBool(value, "enabled", widget.enabled, problem) &&
                    readBool(value, "bright", widget.bright, problem) &&
                    readKindMembers(value, widget, problem);
    if (!ok) {
        report(here, problem + skipped);
        return false;
    }
    // Records whether a size was given at all: [0, 0] is a given size that LayoutBuilder sets,
    // while a missing one leaves the widget's own size alone.
    widget.hasSize = member(value, "size") != nullptr;
    widget.size = Size(size.x, size.y);
    // The cast loses nothing, as the read above allows only 0..255.
    widget.opacity = static_cast<uint8_t>(opacity);

    const Value* children = member(value, "children");
    if (children && !children->IsArray()) {
        report(here, "'children' is not a list" + skipped);
        return false;
    }
    // Recorded only now because nothing below makes this widget fail. Earlier, the name of a
    // skipped widget could slip in, and a track for it would be accepted with no widget to move.
    if (!widget.name.empty()) widgetNames_.insert(widget.name);
    if (!children) return true;
    // A failed child is left out and its siblings are still read. The number in the path is the
    // position in the file, which can differ from the index in widget.children once a child has
    // been skipped.
    for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
        WidgetData child;
        if (readWidget(where + "/" + std::to_string(i), (*children)[i], depth + 1, child))
            widget.children.push_back(std::move(child));
    }
    return true;
}

bool LayoutFileReader::readAnimation(const std::string& where, const Value& value,
                                     LayoutAnimationData& animation) const {
    if (!value.IsObject()) {
        report(where, "not an object; animation skipped");
        return false;
    }
    std::string problem;
    // `problem` tells the cases apart: it is empty when the name is missing or empty, and
    // otherwise holds the message of readString.
    if (!member(value, "name") || !readString(value, "name", animation.name, problem) ||
        animation.name.empty()) {
        report(where, problem.empty() ? "no 'name'; animation skipped" : problem + "; animation skipped");
        return false;
    }
    const std::string here = where + " (" + quoted(animation.name) + ")";
    // -1 is below the accepted range, so a value that is still negative after the read means that
    // no duration was given.
    float duration = -1;
    if (!readNumber(value, "duration", 0, kMaxTime, duration, problem)) {
        report(here, problem + "; animation skipped");
        return false;
    }
    const Value* tracks = member(value, "tracks");
    if (!tracks || !tracks->IsArray()) {
        report(here, "no 'tracks' list; animation skipped");
        return false;
    }
    float last = 0;
    // Bad tracks drop out one by one. An animation left with no tracks is still kept, so it can be
    // played and reach its end.
    for (rapidjson::SizeType i = 0; i < tracks->Size(); ++i) {
        AnimationTrack track;
        if (!readTrack(here + " track " + std::to_string(i), (*tracks)[i], track)) continue;
        // Only kept tracks count: if a skipped one ran to 5 s and the others end at 2 s, `last` is
        // 2.
        last = std::max(last, lastKeyTime(track));
        animation.tracks.push_back(std::move(track));
    }
    // A duration of 1 with a last key at 2 would cut that key off. A longer one is fine: with 3,
    // the last values simply hold for the final second.
    if (duration >= 0 && duration < last) {
        report(here, "'duration' ends before its last key; animation skipped");
        return false;
    }
    animation.duration = duration >= 0 ? duration : last;
    return true;
}

// All or nothing: one bad key rejects the whole track. A key may set several channels, and each
// value goes to its own channel with the key's time and easing. If the key at 0 s sets position
// and opacity and the key at 1 s only position, position gets two keys and opacity one.
bool LayoutFileReader::readTrack(const std::string& where, const Value& value, AnimationTrack& track) const {
    if (!value.IsObject()) {
        report(where, "not an object; track skipped");
        return false;
    }
    std::string problem;
    if (!member(value, "widget") || !readString(value, "widget", track.widget, problem) ||
        track.widget.empty()) {
        report(where, problem.empty() ? "no 'widget'; track skipped" : problem + "; track skipped");
        return false;
    }
    const std::string here = where + " (" + quoted(track.widget) + ")";
    if (!widgetNames_.count(track.widget)) {
        report(here, "no widget of that name in the layout; track skipped");
        return false;
    }
    const Value* keys = member(value, "keys");
    if (!keys || !keys->IsArray() || keys->Empty()) {
        report(here, "no 'keys' list; track skipped");
        return false;
    }
    if (keys->Size() > static_cast<rapidjson::SizeType>(kMaxKeys)) {
        report(here, "more than " + std::to_string(kMaxKeys) + " keys; track skipped");
        return false;
    }
    // Below the smallest accepted time, so a first key at 0 passes the order test.
    float previous = -1;
    for (rapidjson::SizeType i = 0; i < keys->Size(); ++i) {
        const Value& key = (*keys)[i];
        const std::string at = "key " + std::to_string(i);
        if (!key.IsObject()) {
            report(here, at + " is not an object; track skipped");
            return false;
        }
        float time = -1;
        std::string easingName = "linear";
        Easing easing = Easing::Linear;
        // `problem` is empty at the start of each round, since every failure returns. Setting it
        // here makes the next condition fail before anything is read.
        if (!member(key, "time")) problem = "no 'time'";
        if (!problem.empty() || !readNumber(key, "time", 0, kMaxTime, time, problem) ||
            !readString(key, "easing", easingName, problem)) {
            report(here, at + ": " + problem + "; track skipped");
            return false;
        }
        if (!easingFromName(easingName, easing)) {
            report(here, at + ": unknown easing " + quoted(easingName) + "; track skipped");
            return false;
        }
        // Equal times are refused too. The sampling in LayoutAnimationAction walks the keys in
        // order, lastKeyTime trusts the last key to be the latest, and with a repeated time
        // hasKeyAt would mistake the previous key for this one.
        if (time <= previous) {
            report(here, at + ": 'time' does not come after the previous key; track skipped");
            return false;
        }
        previous = time;
        // These starting values never reach the track, because a value is stored below only when
        // the key has that member.
        Vec2 position, scale;
        float rotation = 0, opacity = 0;
        bool visible = true;
        if (!readVec2(key, "position", -kMaxCoordinate, kMaxCoordinate, position, problem) ||
            !readScale(key, "scale", scale, problem) ||
            !readNumber(key, "rotation", -kMaxRotation, kMaxRotation, rotation, problem) ||
            !readNumber(key, "opacity", 0, 255, opacity, problem) ||
            !readBool(key, "visible", visible, problem)) {
            report(here, at + ": " + problem + "; track skipped");
            return false;
        }
        if (member(key, "position")) track.position.keys.push_back({time, position, easing});
        if (member(key, "scale")) track.scale.keys.push_back({time, scale, easing});
        if (member(key, "rotation")) track.rotation.keys.push_back({time, rotation, easing});
        if (member(key, "opacity")) track.opacity.keys.push_back({time, opacity, easing});
        if (member(key, "visible")) track.visible.keys.push_back({time, visible, easing});
        // This time is later than that of each earlier key, so a channel ending at it was extended
        // just now. If none was, the key holds only a time and perhaps an easing, or a misspelt
        // member.
        if (!hasKeyAt(track.position, time) && !hasKeyAt(track.scale, time) &&
            !hasKeyAt(track.rotation, time) && !hasKeyAt(track.opacity, time) &&
            !hasKeyAt(track.visible, time)) {
            report(here, at + ": sets no value; track skipped");
            return false;
        }
    }
    return true;
}

}  // namespace engine
