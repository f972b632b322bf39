#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace engine {

// Reads an armature file: JSON holding named armatures with their bones, displays and animations
// (format: docs/formats/armature.md). Every value is checked. A fault in an element writes one log
// line naming the file and the element, and only that element is skipped; a file that cannot be
// read as a whole (not JSON, truncated, wrong version, no armature list) is rejected.
class ArmatureFileReader {
  public:
    using Armatures = std::vector<std::shared_ptr<const ArmatureData>>;

    static constexpr int kFormatVersion = 1;
    // Bones nest as nodes: the cap keeps drawing's recursion shallow.
    static constexpr int kMaxBones = 256;
    static constexpr int kMaxDisplays = 64;
    static constexpr int kMaxFrames = 216000;  // one hour

    // Parses a buffer (need not end in '\0'); `fileName` names the file in log lines, and picture
    // names are taken relative to its folder. Armatures come out in file order. False (and nothing
    // in `armatures`) when the file is rejected or holds no usable armature.
    static bool read(const char* data, std::size_t size, const std::string& fileName, Armatures& armatures);

  private:
    using Value = rapidjson::Value;

    explicit ArmatureFileReader(const std::string& fileName);

    bool readArmature(const std::string& where, const Value& value, ArmatureData& armature) const;
    bool readBone(const std::string& where, const Value& value, const ArmatureData& armature,
                  BoneData& bone) const;
    void readDisplay(const std::string& where, const Value& value, DisplayData& display) const;
    bool readAnimation(const std::string& where, const Value& value, const ArmatureData& armature,
                       AnimationData& animation) const;
    bool readTrack(const std::string& where, const Value& value, const ArmatureData& armature,
                   const AnimationData& animation, BoneTrack& track) const;
    bool readKey(const std::string& where, const Value& value, const BoneData& bone, int frames,
                 KeyFrame& key) const;
    bool readEvent(const std::string& where, const Value& value, const ArmatureData& armature, int frames,
                   FrameEvent& event) const;
    // Reads the pose members present in `value` over `pose`; false with `problem` set on a bad one.
    static bool readPose(const Value& value, BonePose& pose, std::string& problem);
    void report(const std::string& where, const std::string& what) const;

    const std::string& fileName_;
    std::string folder_;
};

}  // namespace engine
