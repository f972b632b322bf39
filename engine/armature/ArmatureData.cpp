/*
 * Samples keyframed bone tracks and works out in advance how far each bone can move and scale. For
 * a given frame segmentAt picks the key in force, poseAt eases from it towards the next, and
 * displayAt takes its display unblended. measureReach goes over setup poses and keys to fill the
 * table from which Armature derives its visit bounds.
 */
#include "engine/armature/ArmatureData.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

// Beyond the largest value any easing curve gives between two keys.
constexpr float kLargestEase = 1.2f;

// Only ever grows the reach. Absolute scales are used so that a mirrored bone counts by its size.
void widen(BoneReach& reach, const BonePose& pose) {
    reach.offset = std::max(reach.offset, std::hypot(pose.position.x, pose.position.y));
    reach.scale = std::max({reach.scale, std::fabs(pose.scaleX), std::fabs(pose.scaleY)});
}

// Every pose between two keys is a mix of them by an eased t in [0, kLargestEase]; distance and
// scale are convex in t, so the ends of that range bound them.
BonePose overshoot(const BonePose& from, const BonePose& to) {
    // A move in x from 0 to 100 is measured at 120.
    BonePose pose;
    pose.position = Vec2(mix(from.position.x, to.position.x, kLargestEase),
                         mix(from.position.y, to.position.y, kLargestEase));
    pose.scaleX = mix(from.scaleX, to.scaleX, kLargestEase);
    pose.scaleY = mix(from.scaleY, to.scaleY, kLargestEase);
    return pose;
}

}  // namespace

std::size_t BoneTrack::segmentAt(float frame) const {
    // Needs keys sorted by frame. The search finds the first key after the frame, and the one
    // before it applies: with keys at 0, 10 and 20, frame 10 gives index 1.
    auto after = std::upper_bound(keys.begin(), keys.end(), frame, [](float f, const KeyFrame& key) {
        return f < static_cast<float>(key.frame);
    });
    return after == keys.begin() ? 0 : static_cast<std::size_t>(after - keys.begin()) - 1;
}

BonePose BoneTrack::poseAt(float frame) const {
    if (keys.empty()) return BonePose();
    const std::size_t i = segmentAt(frame);
    const KeyFrame& from = keys[i];
    // The pose holds before the first key and from the last one on, which also keeps the read of
    // keys[i + 1] in range.
    if (i + 1 == keys.size() || frame <= static_cast<float>(from.frame)) return from.pose;
    const KeyFrame& to = keys[i + 1];
    const float span = static_cast<float>(to.frame - from.frame);
    // The next key lies after the frame, so span is above 0. Between keys at 10 and 20, frame 15
    // gives 0.5 before easing.
    const float t = ease(from.easing, (frame - static_cast<float>(from.frame)) / span);
    BonePose pose;
    pose.position = Vec2(mix(from.pose.position.x, to.pose.position.x, t),
                         mix(from.pose.position.y, to.pose.position.y, t));
    // Angles are mixed as plain numbers without wrapping, so two keys can describe more than a
    // full turn.
    pose.rotation = mix(from.pose.rotation, to.pose.rotation, t);
    pose.scaleX = mix(from.pose.scaleX, to.pose.scaleX, t);
    pose.scaleY = mix(from.pose.scaleY, to.pose.scaleY, t);
    pose.opacity = mix(from.pose.opacity, to.pose.opacity, t);
    return pose;
}

int BoneTrack::displayAt(float frame) const {
    return keys.empty() ? KeyFrame::kKeepDisplay : keys[segmentAt(frame)].display;
}

const AnimationData* ArmatureData::findAnimation(const std::string& animationName) const {
    auto it = animationIndex.find(animationName);
    // Points into animations, and ArmatureAnimation keeps the pointer while it plays, so that
    // vector must not change once in use.
    return it == animationIndex.end() ? nullptr : &animations[it->second];
}

void ArmatureData::measureReach() {
    reach.assign(bones.size(), BoneReach{0, 0});
    // Setup poses count too, because play() puts every bone there before applying its tracks.
    for (std::size_t i = 0; i < bones.size(); ++i) widen(reach[i], bones[i].setup);
    for (const AnimationData& animation : animations) {
        for (const BoneTrack& track : animation.tracks) {
            // A track for a bone outside the list adds nothing to the table.
            if (track.bone < 0 || static_cast<std::size_t>(track.bone) >= bones.size()) continue;
            BoneReach& bone = reach[static_cast<std::size_t>(track.bone)];
            for (std::size_t k = 0; k < track.keys.size(); ++k) {
                widen(bone, track.keys[k].pose);
                if (k + 1 < track.keys.size())
                    widen(bone, overshoot(track.keys[k].pose, track.keys[k + 1].pose));
            }
        }
    }
}

int ArmatureData::findBone(const std::string& boneName) const {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        // The first match wins among equal names; -1 means none.
        if (bones[i].name == boneName) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
