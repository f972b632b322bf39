// Armature files: whatever the reader accepts must be consistent enough to build and play safely.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/armature/ArmatureFileReader.h"
#include "engine/base/Log.h"

namespace {

// Feeds arbitrary bytes to the armature reader and traps when the outcome breaks a rule that
// playback depends on. Logging is silenced once at start-up; each input is then read into a fresh
// list, which a refusal must leave empty. Accepted armatures go one by one through check, which
// walks the bones, then the tracks with their keys, then the events. finitePose is the common test
// for setup poses, stored keys and sampled poses.
bool finitePose(const engine::BonePose& pose) {
    return std::isfinite(pose.position.x) && std::isfinite(pose.position.y) && std::isfinite(pose.rotation) &&
           std::isfinite(pose.scaleX) && std::isfinite(pose.scaleY) && pose.opacity >= 0 &&
           pose.opacity <= 255;
}

void check(const engine::ArmatureData& armature) {
    const int bones = static_cast<int>(armature.bones.size());
    if (bones < 1 || bones > engine::ArmatureFileReader::kMaxBones) __builtin_trap();
    for (int i = 0; i < bones; ++i) {
        const engine::BoneData& bone = armature.bones[static_cast<std::size_t>(i)];
        // A parent must come before its child, so one forward pass can resolve the bones and no
        // cycle can form. Bone 0 can therefore only have -1, no parent.
        if (bone.parent < -1 || bone.parent >= i) __builtin_trap();
        if (bone.display < -1 || bone.display >= static_cast<int>(bone.displays.size())) __builtin_trap();
        if (!finitePose(bone.setup)) __builtin_trap();
    }
    for (const engine::AnimationData& animation : armature.animations) {
        // Comparing addresses also rules out duplicate names: the lookup can return just one of
        // two equal names, so the other would trap.
        if (animation.frames < 1 || armature.findAnimation(animation.name) != &animation) __builtin_trap();
        for (const engine::BoneTrack& track : animation.tracks) {
            if (track.bone < 0 || track.bone >= bones || track.keys.empty()) __builtin_trap();
            const auto& bone = armature.bones[static_cast<std::size_t>(track.bone)];
            // Starting at -1 admits a first key on frame 0. Frames must then strictly rise: 0, 5,
            // 5 traps on the second 5.
            int last = -1;
            for (const engine::KeyFrame& key : track.keys) {
                if (key.frame <= last || key.frame > animation.frames || !finitePose(key.pose))
                    __builtin_trap();
                if (key.display < engine::KeyFrame::kKeepDisplay ||
                    key.display >= static_cast<int>(bone.displays.size())) {
                    __builtin_trap();
                }
                last = key.frame;
            }
            // Sample the track the way playback does, including between and beyond keys.
            for (float f = -1; f <= static_cast<float>(animation.frames) + 1; f += 0.5f) {
                if (!finitePose(track.poseAt(f))) __builtin_trap();
                (void)track.displayAt(f);
            }
        }
        int last = 0;
        for (const engine::FrameEvent& event : animation.events) {
            // Unlike keys, events may share a frame: 3, 3 passes, while 3, 2 traps.
            if (event.frame < last || event.frame > animation.frames || event.bone < 0 ||
                event.bone >= bones) {
                __builtin_trap();
            }
            last = event.frame;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Rejections are expected by the thousand; formatting still runs, printing does not.
    engine::setLogSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ArmatureFileReader::Armatures armatures;
    if (!engine::ArmatureFileReader::read(reinterpret_cast<const char*>(data), size,
                                          "Centro/fuzz/fuzz.ExportJson", armatures)) {
        if (!armatures.empty()) __builtin_trap();
        return 0;
    }
    for (const auto& armature : armatures) check(*armature);
    return 0;
}
