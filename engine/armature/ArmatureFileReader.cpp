/*
 * Turns the text of an armature file into ArmatureData objects. Control runs from read() through
 * armatures to bones and animations, then to displays, tracks, keys and events; a reader that
 * returns false makes its caller drop that element and go on with the next. Bones must be read
 * before animations, because tracks and events look bones up by name and keys start from a bone's
 * setup values. The value helpers leave the reason for a failure in `problem`, and the element's
 * reader logs it with the element's place in the file.
 */
#include "engine/armature/ArmatureFileReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JsonFields.h"

namespace engine {

namespace {

using Value = rapidjson::Value;
using namespace json_fields;

// Limits on magnitude: coordinates, scales, rotations and anchors may have either sign, while the
// picture limit bounds a range that starts at 0.
constexpr double kMaxCoordinate = 100000;
constexpr double kMaxScale = 10000;
constexpr double kMaxRotation = 100000;
constexpr double kMaxAnchor = 1000;
constexpr double kMaxPictureSide = 65536;

// Extends the path used in log lines: "armature 0" with "bone" and 3 gives "armature 0 bone 3".
// The number is the zero-based position in the file's list, so skipped elements count too.
std::string indexed(const std::string& where, const char* what, rapidjson::SizeType i) {
    return where + " " + what + " " + std::to_string(i);
}

// A required, non-empty name.
bool readName(const Value& object, std::string& out, std::string& problem) {
    // Absence is tested separately because a missing name must be a fault here, whereas other
    // strings read through readString() are optional.
    if (!member(object, "name")) {
        problem = "no 'name'";
        return false;
    }
    if (!readString(object, "name", out, problem)) return false;
    if (out.empty()) {
        problem = "'name' is empty";
        return false;
    }
    return true;
}

// [a, b, ...] of `count` finite numbers within lo..hi.
bool readNumbers(const Value& object, const char* name, rapidjson::SizeType count, double lo, double hi,
                 float* out, std::string& problem) {
    const Value* v = member(object, name);
    // A missing member is no fault: `out` keeps the defaults the caller put there.
    if (!v) return true;
    if (!v->IsArray() || v->Size() != count) {
        problem = std::string("'") + name + "' is not a list of " + std::to_string(count) + " numbers";
        return false;
    }
    // Values are collected here and copied out only once all have passed, so a bad third number
    // cannot leave `out` half changed. `count` must not exceed 4.
    float read[4] = {};
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        const Value& n = (*v)[i];
        if (!n.IsNumber()) {
            problem = std::string("'") + name + "' is not a list of " + std::to_string(count) + " numbers";
            return false;
        }
        const double d = n.GetDouble();
        // NaN compares false with both limits, so it needs the isfinite() test. The range is
        // checked on the double, before narrowing to float.
        if (!std::isfinite(d) || d < lo || d > hi) {
            problem = std::string("'") + name + "' has a value out of range " + rangeText(lo, hi);
            return false;
        }
        read[i] = static_cast<float>(d);
    }
    std::copy(read, read + count, out);
    return true;
}

// Keeps the trailing slash so that a picture name can simply be appended: "heroes/knight.json"
// gives "heroes/", and "knight.json" gives an empty string.
std::string folderOf(const std::string& fileName) {
    const std::size_t slash = fileName.rfind('/');
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

}  // namespace

// Only a reference to the file name is kept, so the caller's string must outlive the reader. In
// read() the reader is a local and does not outlast the argument.
ArmatureFileReader::ArmatureFileReader(const std::string& fileName)
    : fileName_(fileName), folder_(folderOf(fileName)) {}

void ArmatureFileReader::report(const std::string& where, const std::string& what) const {
    // An empty `where` marks a fault of the file as a whole, which has no element to name.
    if (where.empty()) {
        log("armature file %s: %s", fileName_.c_str(), what.c_str());
    } else {
        log("armature file %s: %s: %s", fileName_.c_str(), where.c_str(), what.c_str());
    }
}

bool ArmatureFileReader::read(const char* data, std::size_t size, const std::string& fileName,
                              Armatures& armatures) {
    // Cleared first, so that no result of an earlier call survives a rejected file.
    armatures.clear();
    ArmatureFileReader reader(fileName);
    rapidjson::Document doc;
    std::string problem;
    if (!parseVersionedObject(data, size, kFormatVersion, doc, problem)) {
        reader.report("", problem + "; file rejected");
        return false;
    }
    const Value* list = member(doc, "armatures");
    if (!list || !list->IsArray()) {
        reader.report("", "no 'armatures' list; file rejected");
        return false;
    }
    std::set<std::string> names;
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        const std::string where = "armature " + std::to_string(i);
        auto armature = std::make_shared<ArmatureData>();
        if (!reader.readArmature(where, (*list)[i], *armature)) continue;
        // A name is claimed only by an armature that was read successfully. If the first of two
        // armatures with the same name has no usable bone, the second is accepted.
        if (!names.insert(armature->name).second) {
            reader.report(where + " (" + quoted(armature->name) + ")",
                          "the name is used twice; armature skipped");
            continue;
        }
        armatures.push_back(std::move(armature));
    }
    if (armatures.empty()) {
        reader.report("", "no usable armature; file rejected");
        return false;
    }
    return true;
}

bool ArmatureFileReader::readArmature(const std::string& where, const Value& value,
                                      ArmatureData& armature) const {
    std::string problem;
    if (!value.IsObject()) {
        report(where, "not an object; armature skipped");
        return false;
    }
    if (!readName(value, armature.name, problem)) {
        report(where, problem + "; armature skipped");
        return false;
    }
    const std::string here = where + " (" + quoted(armature.name) + ")";
    const Value* bones = member(value, "bones");
    if (!bones || !bones->IsArray()) {
        report(here, "no 'bones' list; armature skipped");
        return false;
    }
    for (rapidjson::SizeType i = 0; i < bones->Size(); ++i) {
        const std::string boneWhere = indexed(here, "bone", i);
        // The cap counts accepted bones, not list entries, so skipped ones do not use it up. Bones
        // already read are kept and the armature stays usable.
        if (armature.bones.size() >= static_cast<std::size_t>(kMaxBones)) {
            report(boneWhere, "more than " + std::to_string(kMaxBones) + " bones; the rest are skipped");
            break;
        }
        BoneData bone;
        // Appended only after a successful read, so during readBone() `armature` holds just the
        // earlier bones. Indices therefore refer to accepted bones and may be lower than the
        // positions in the file.
        if (readBone(boneWhere, (*bones)[i], armature, bone)) armature.bones.push_back(std::move(bone));
    }
    if (armature.bones.empty()) {
        report(here, "no usable bone; armature skipped");
        return false;
    }
    const Value* animations = member(value, "animations");
    if (animations && !animations->IsArray()) {
        report(here, "'animations' is not a list; no animations");
        // The bones are still good, so the armature is kept. This early return needs its own
        // measureReach(), since it bypasses the one at the end.
        armature.measureReach();
        return true;
    }
    // A missing list is not a fault and gives an armature without animations, with no log line.
    for (rapidjson::SizeType i = 0; animations && i < animations->Size(); ++i) {
        const std::string animationWhere = indexed(here, "animation", i);
        AnimationData animation;
        if (!readAnimation(animationWhere, (*animations)[i], armature, animation)) continue;
        if (armature.animationIndex.count(animation.name)) {
            report(animationWhere + " (" + quoted(animation.name) + ")",
                   "the name is used twice; animation skipped");
            continue;
        }
        // The size before the push is the index the animation is about to get, so the index must
        // be stored first.
        armature.animationIndex[animation.name] = armature.animations.size();
        armature.animations.push_back(std::move(animation));
    }
    armature.measureReach();
    return true;
}

bool ArmatureFileReader::readPose(const Value& value, BonePose& pose, std::string& problem) {
    // Opacity is a whole number in the file but a float in the pose, so it passes through an int
    // that starts from the current value and survives when the member is missing.
    int opacity = static_cast<int>(pose.opacity);
    // Reading stops at the first bad member, which may leave `pose` partly overwritten; the
    // callers discard the element in that case.
    const bool ok = readNumber(value, "x", -kMaxCoordinate, kMaxCoordinate, pose.position.x, problem) &&
                    readNumber(value, "y", -kMaxCoordinate, kMaxCoordinate, pose.position.y, problem) &&
                    readNumber(value, "rotation", -kMaxRotation, kMaxRotation, pose.rotation, problem) &&
                    readNumber(value, "scaleX", -kMaxScale, kMaxScale, pose.scaleX, problem) &&
                    readNumber(value, "scaleY", -kMaxScale, kMaxScale, pose.scaleY, problem) &&
                    readInt(value, "opacity", 0, 255, opacity, problem);
    pose.opacity = static_cast<float>(opacity);
    return ok;
}

bool ArmatureFileReader::readBone(const std::string& where, const Value& value, const ArmatureData& armature,
                                  BoneData& bone) const {
    std::string problem;
    if (!value.IsObject()) {
        report(where, "not an object; bone skipped");
        return false;
    }
    if (!readName(value, bone.name, problem)) {
        report(where, problem + "; bone skipped");
        return false;
    }
    const std::string here = where + " (" + quoted(bone.name) + ")";
    // Tracks, events and parents refer to bones by name, so a second bone of the same name could
    // not be addressed. The first one wins.
    if (armature.findBone(bone.name) >= 0) {
        report(here, "the name is used twice; bone skipped");
        return false;
    }
    std::string parent;
    // For "z" the full int range is passed: the value only has to fit the type.
    if (!readString(value, "parent", parent, problem) || !readPose(value, bone.setup, problem) ||
        !readInt(value, "z", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), bone.zOrder,
                 problem)) {
        report(here, problem + "; bone skipped");
        return false;
    }
    if (!parent.empty()) {
        // The bone itself is not in the list yet, so it cannot be its own parent, and cycles
        // cannot form. When a bone is skipped, bones naming it as parent fail here and are skipped
        // as well.
        bone.parent = armature.findBone(parent);
        if (bone.parent < 0) {
            report(here, "parent " + quoted(parent) + " is not an earlier bone; bone skipped");
            return false;
        }
    }
    const Value* displays = member(value, "displays");
    if (displays && !displays->IsArray()) {
        report(here, "'displays' is not a list; bone skipped");
        return false;
    }
    if (displays && displays->Size() > static_cast<rapidjson::SizeType>(kMaxDisplays)) {
        report(here, "more than " + std::to_string(kMaxDisplays) + " displays; bone skipped");
        return false;
    }
    for (rapidjson::SizeType i = 0; displays && i < displays->Size(); ++i) {
        // The slot is added before it is read, so a faulty display still takes up its number. With
        // three displays of which the second is bad, slot 1 is empty and index 2 still means the
        // third.
        bone.displays.emplace_back();
        readDisplay(indexed(here, "display", i), (*displays)[i], bone.displays.back());
    }
    const int count = static_cast<int>(bone.displays.size());
    // Without a "display" member the first slot is shown, or none if there are no slots. With two
    // displays the file may give -1, 0 or 1; with none, only -1.
    bone.display = count > 0 ? 0 : -1;
    if (!readInt(value, "display", -1, count - 1, bone.display, problem)) {
        report(here, problem + "; bone skipped");
        return false;
    }
    return true;
}

void ArmatureFileReader::readDisplay(const std::string& where, const Value& value,
                                     DisplayData& display) const {
    std::string problem;
    std::string type;
    if (!value.IsObject()) {
        report(where, "not an object; the slot stays empty");
        return;
    }
    if (!member(value, "type") || !readString(value, "type", type, problem)) {
        // An empty `problem` means the member was absent, as readString() was then not reached.
        report(where, (problem.empty() ? std::string("no 'type'") : problem) + "; the slot stays empty");
        return;
    }
    // The slot passed in is already of type Empty, so there is nothing to fill in and nothing to
    // report.
    if (type == "empty") return;
    if (type != "image") {
        report(where, "unknown type " + quoted(type) + "; the slot stays empty");
        return;
    }
    // Built in a local and moved to `display` only at the end, so each fault on the way leaves the
    // slot empty rather than half filled.
    DisplayData image;
    image.type = DisplayData::Type::Image;
    std::string name;
    float rect[4] = {};
    float anchor[2] = {image.anchor.x, image.anchor.y};
    bool ok = readString(value, "image", name, problem) && readPose(value, image.pose, problem) &&
              readNumbers(value, "anchor", 2, -kMaxAnchor, kMaxAnchor, anchor, problem) &&
              readNumbers(value, "rect", 4, 0, kMaxPictureSide, rect, problem);
    if (ok && name.empty()) {
        problem = "no 'image'";
        ok = false;
    }
    // The check covers the joined name, since that is what gets stored and loaded, not the name as
    // the file spells it.
    if (ok && !FileUtils::isSafeRelativeName(folder_ + name)) {
        problem = "image " + quoted(name) + " is not a safe relative name";
        ok = false;
    }
    // The last two numbers are width and height: [10, 20, 0, 32] is refused for its zero width.
    // Presence is tested as well, because without a "rect" the array holds zeros and the whole
    // picture is meant.
    if (ok && member(value, "rect") && (rect[2] <= 0 || rect[3] <= 0)) {
        problem = "'rect' has no area";
        ok = false;
    }
    if (!ok) {
        report(where, problem + "; the slot stays empty");
        return;
    }
    image.image = folder_ + name;
    image.anchor = Vec2(anchor[0], anchor[1]);
    if (member(value, "rect")) {
        image.hasRect = true;
        image.rect = Rect(rect[0], rect[1], rect[2], rect[3]);
    }
    display = std::move(image);
}

bool ArmatureFileReader::readAnimation(const std::string& where, const Value& value,
                                       const ArmatureData& armature, AnimationData& animation) const {
    std::string problem;
    if (!value.IsObject()) {
        report(where, "not an object; animation skipped");
        return false;
    }
    if (!readName(value, animation.name, problem)) {
        report(where, problem + "; animation skipped");
        return false;
    }
    const std::string here = where + " (" + quoted(animation.name) + ")";
    // Required, or the default length of 1 would silently stand in for it.
    if (!member(value, "frames")) {
        report(here, "no 'frames'; animation skipped");
        return false;
    }
    // The length must be known before tracks and events are read, as it is the upper limit for
    // their frames.
    if (!readInt(value, "frames", 1, kMaxFrames, animation.frames, problem) ||
        !readBool(value, "loop", animation.loop, problem)) {
        report(here, problem + "; animation skipped");
        return false;
    }
    const Value* tracks = member(value, "tracks");
    const Value* events = member(value, "events");
    if ((tracks && !tracks->IsArray()) || (events && !events->IsArray())) {
        report(here, std::string("'") + (tracks && !tracks->IsArray() ? "tracks" : "events") +
                         "' is not a list; animation skipped");
        return false;
    }
    for (rapidjson::SizeType i = 0; tracks && i < tracks->Size(); ++i) {
        BoneTrack track;
        // `animation` is passed along with the tracks accepted so far, which lets readTrack()
        // refuse a second track for the same bone.
        if (readTrack(indexed(here, "track", i), (*tracks)[i], armature, animation, track)) {
            animation.tracks.push_back(std::move(track));
        }
    }
    for (rapidjson::SizeType i = 0; events && i < events->Size(); ++i) {
        FrameEvent event;
        if (readEvent(indexed(here, "event", i), (*events)[i], armature, animation.frames, event)) {
            animation.events.push_back(std::move(event));
        }
    }
    // Events may stand in any order in the file. Stability keeps equal frames in file order:
    // frames 10 (a), 5 (b), 10 (c) become b, a, c.
    std::stable_sort(animation.events.begin(), animation.events.end(),
                     [](const FrameEvent& a, const FrameEvent& b) { return a.frame < b.frame; });
    return true;
}

bool ArmatureFileReader::readTrack(const std::string& where, const Value& value, const ArmatureData& armature,
                                   const AnimationData& animation, BoneTrack& track) const {
    std::string problem;
    std::string boneName;
    if (!value.IsObject()) {
        report(where, "not an object; track skipped");
        return false;
    }
    if (!member(value, "bone") || !readString(value, "bone", boneName, problem)) {
        report(where, (problem.empty() ? std::string("no 'bone'") : problem) + "; track skipped");
        return false;
    }
    track.bone = armature.findBone(boneName);
    if (track.bone < 0) {
        report(where, "no bone " + quoted(boneName) + "; track skipped");
        return false;
    }
    // Only accepted tracks are compared, so a track dropped for having no usable key does not
    // block a later one for the same bone.
    for (const BoneTrack& other : animation.tracks) {
        if (other.bone == track.bone) {
            report(where, "bone " + quoted(boneName) + " has a track already; track skipped");
            return false;
        }
    }
    const std::string here = where + " (" + quoted(boneName) + ")";
    const Value* keys = member(value, "keys");
    if (!keys || !keys->IsArray()) {
        report(here, "no 'keys' list; track skipped");
        return false;
    }
    const BoneData& bone = armature.bones[static_cast<std::size_t>(track.bone)];
    for (rapidjson::SizeType i = 0; i < keys->Size(); ++i) {
        const std::string keyWhere = indexed(here, "key", i);
        KeyFrame key;
        if (!readKey(keyWhere, (*keys)[i], bone, animation.frames, key)) continue;
        // Compared with the last accepted key, not the previous entry: frames 0, 10, 10, 5, 20
        // leave 0, 10, 20. Keys are not sorted, unlike events.
        if (!track.keys.empty() && key.frame <= track.keys.back().frame) {
            report(keyWhere, "frame " + std::to_string(key.frame) + " does not follow frame " +
                                 std::to_string(track.keys.back().frame) + "; key skipped");
            continue;
        }
        // Carries the display forward, so each key holds its own answer and no search backwards is
        // needed. Keys giving nothing, 2, nothing end up as kKeepDisplay, 2, 2.
        if (key.display == KeyFrame::kKeepDisplay && !track.keys.empty())
            key.display = track.keys.back().display;
        track.keys.push_back(key);
    }
    if (track.keys.empty()) {
        report(here, "no usable key; track skipped");
        return false;
    }
    return true;
}

bool ArmatureFileReader::readKey(const std::string& where, const Value& value, const BoneData& bone,
                                 int frames, KeyFrame& key) const {
    std::string problem;
    std::string easing;
    if (!value.IsObject()) {
        report(where, "not an object; key skipped");
        return false;
    }
    if (!member(value, "frame")) {
        report(where, "no 'frame'; key skipped");
        return false;
    }
    // Must come before readPose(), which overwrites only the members present. With a setup scaleX
    // of 2, a key that gives just "x" keeps the scale of 2, not the default 1.
    key.pose = bone.setup;
    const int displays = static_cast<int>(bone.displays.size());
    // The last frame is included: an animation of 60 frames accepts keys at 0 to 60. A display
    // from the file is at least -1, so it cannot be mistaken for kKeepDisplay.
    if (!readInt(value, "frame", 0, frames, key.frame, problem) || !readPose(value, key.pose, problem) ||
        !readInt(value, "display", -1, displays - 1, key.display, problem) ||
        !readString(value, "ease", easing, problem)) {
        report(where, problem + "; key skipped");
        return false;
    }
    // A missing or empty "ease" leaves the key's default, Linear.
    if (!easing.empty() && !easingFromName(easing, key.easing)) {
        report(where, "unknown ease " + quoted(easing) + "; key skipped");
        return false;
    }
    return true;
}

bool ArmatureFileReader::readEvent(const std::string& where, const Value& value, const ArmatureData& armature,
                                   int frames, FrameEvent& event) const {
    std::string problem;
    std::string boneName;
    if (!value.IsObject()) {
        report(where, "not an object; event skipped");
        return false;
    }
    if (!member(value, "frame")) {
        report(where, "no 'frame'; event skipped");
        return false;
    }
    if (!readName(value, event.name, problem) || !readInt(value, "frame", 0, frames, event.frame, problem) ||
        !readString(value, "bone", boneName, problem)) {
        report(where, problem + "; event skipped");
        return false;
    }
    // An event that names no bone keeps index 0, the armature's first bone. That index exists,
    // because animations are read only for armatures with at least one bone.
    if (!boneName.empty()) {
        event.bone = armature.findBone(boneName);
        if (event.bone < 0) {
            report(where, "no bone " + quoted(boneName) + "; event skipped");
            return false;
        }
    }
    return true;
}

}  // namespace engine
