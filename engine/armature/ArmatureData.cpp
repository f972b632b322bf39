#include "engine/armature/ArmatureData.h"

#include <algorithm>

namespace engine {

namespace {

float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

std::size_t BoneTrack::segmentAt(float frame) const {
    auto after = std::upper_bound(keys.begin(), keys.end(), frame, [](float f, const KeyFrame& key) {
        return f < static_cast<float>(key.frame);
    });
    return after == keys.begin() ? 0 : static_cast<std::size_t>(after - keys.begin()) - 1;
}

BonePose BoneTrack::poseAt(float frame) const {
    if (keys.empty()) return BonePose();
    const std::size_t i = segmentAt(frame);
    const KeyFrame& from = keys[i];
    if (i + 1 == keys.size() || frame <= static_cast<float>(from.frame)) return from.pose;
    const KeyFrame& to = keys[i + 1];
    const float span = static_cast<float>(to.frame - from.frame);
    const float t = ease(from.easing, (frame - static_cast<float>(from.frame)) / span);
    BonePose pose;
    pose.position = Vec2(mix(from.pose.position.x, to.pose.position.x, t),
                         mix(from.pose.position.y, to.pose.position.y, t));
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
    return it == animationIndex.end() ? nullptr : &animations[it->second];
}

int ArmatureData::findBone(const std::string& boneName) const {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
