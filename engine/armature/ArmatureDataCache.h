#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace engine {

// The registered armatures, by name, read from armature files (docs/formats/armature.md). The data
// is shared with the armatures made from it and stays valid for them after the cache is dropped.
class ArmatureDataCache {
  public:
    static ArmatureDataCache& getInstance();
    // Drops the singleton and what it holds; the next getInstance() starts empty.
    static void destroyInstance();

    // Reads an asset file found through FileUtils and registers its armatures. A file registered
    // before is not read again (true). An armature name that is already registered keeps its first
    // definition (one log line). False, with one log line, when the file is missing or rejected.
    bool addArmatureFile(const std::string& assetName);

    // Null for a name no registered file defines.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    bool isFileRegistered(const std::string& assetName) const { return files_.count(assetName) != 0; }

    // Decodes into the texture cache every picture the armatures the file defined can show, so that
    // an armature made from them later decodes nothing. A picture that cannot be loaded is reported
    // by the texture cache as usual; a file not registered does nothing.
    void loadPictures(const std::string& assetName) const;

    // Forgets every armature and every registered file.
    void reset();

  private:
    ArmatureDataCache() = default;

    std::unordered_map<std::string, std::shared_ptr<const ArmatureData>> armatures_;
    // The armatures each registered file defined (and were registered from it).
    std::unordered_map<std::string, std::vector<std::string>> files_;
};

}  // namespace engine
