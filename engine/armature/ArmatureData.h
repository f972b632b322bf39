#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Easing.h"
#include "engine/base/Geometry.h"

namespace engine {

// The data of armatures as read from armature files (docs/formats/armature.md). It is immutable once
// read and shared by every armature instance made from it; playback state lives in the instances.
// Frames are counted at 60 per second.

constexpr float kArmatureFramesPerSecond = 60;

// Placement of a bone in its parent bone's space (the armature's for a root bone), or of a picture
// in its bone's space. Rotation in degrees, clockwise; opacity 0..255.
struct BonePose {
    Vec2 position;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float opacity = 255;
};

// One slot of what a bone can show. An empty slot shows nothing until code puts a node there.
struct DisplayData {
    enum class Type { Empty, Image };
    Type type = Type::Empty;
    std::string image;  // asset name of the picture
    bool hasRect = false;
    Rect rect;  // part of the picture, in pixels, origin top left
    BonePose pose;
    Vec2 anchor{0.5f, 0.5f};
};

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone, or -1 for a root bone
    int zOrder = 0;   // among the bone's siblings
    BonePose setup;
    int display = -1;  // shown display slot, -1 for none
    std::vector<DisplayData> displays;
};

// A key of a bone track. Values missing from the file are the bone's setup values; the display is
// the last one a key of the track named, or kKeepDisplay when none did yet.
struct KeyFrame {
    static constexpr int kKeepDisplay = -2;
    int frame = 0;
    BonePose pose;
    int display = kKeepDisplay;
    Easing easing = Easing::Linear;  // towards the next key
};

// The keys of one bone in one animation, at strictly increasing frames.
struct BoneTrack {
    int bone = 0;
    std::vector<KeyFrame> keys;

    // The pose at a (fractional) frame: the first key's values before it, the last key's after it.
    BonePose poseAt(float frame) const;
    // The display slot at a frame (KeyFrame::kKeepDisplay: the track leaves the display alone).
    int displayAt(float frame) const;

  private:
    // Index of the last key at or before the frame (0 before the first key).
    std::size_t segmentAt(float frame) const;
};

struct FrameEvent {
    int frame = 0;
    std::string name;
    int bone = 0;
};

struct AnimationData {
    std::string name;
    int frames = 1;  // length; the last pose is at this frame
    bool loop = false;
    std::vector<BoneTrack> tracks;   // at most one per bone
    std::vector<FrameEvent> events;  // by frame, equal frames in file order
};

// How far a bone can stray in any pose its setup or an animation gives it: the largest distance of
// its origin from its parent's, and the largest scale (either axis, any sign).
struct BoneReach {
    float offset = 0;
    float scale = 1;
};

struct ArmatureData {
    std::string name;
    std::vector<BoneData> bones;  // parents before their children
    std::vector<AnimationData> animations;
    std::map<std::string, std::size_t> animationIndex;
    // One per bone once measureReach() has run; empty means unknown (an armature then never skips
    // its drawing as off-screen).
    std::vector<BoneReach> reach;

    const AnimationData* findAnimation(const std::string& animationName) const;
    // Index of the bone, or -1.
    int findBone(const std::string& boneName) const;
    // Fills `reach` from the bones' setup poses and every key of every track. Eased values between
    // two keys stay within 1.2 of the way from one to the other (the back curve overshoots by ~10 %).
    void measureReach();
};

}  // namespace engine
