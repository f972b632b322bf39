#include "engine/armature/ArmatureDataCache.h"

#include "engine/armature/ArmatureFileReader.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
ArmatureDataCache*& instanceSlot() {
    static ArmatureDataCache* instance = nullptr;
    return instance;
}
}  // namespace

ArmatureDataCache& ArmatureDataCache::getInstance() {
    ArmatureDataCache*& instance = instanceSlot();
    if (!instance) instance = new ArmatureDataCache();
    return *instance;
}

void ArmatureDataCache::destroyInstance() {
    delete instanceSlot();
    instanceSlot() = nullptr;
}

bool ArmatureDataCache::addArmatureFile(const std::string& assetName) {
    if (files_.count(assetName)) return true;
    const std::string path = FileUtils::getInstance().fullPathForFilename(assetName);
    std::string text;
    if (path.empty() || !FileUtils::readWholeFile(path, text)) {
        log("armature file %s: missing or unreadable", assetName.c_str());
        return false;
    }
    ArmatureFileReader::Armatures read;
    if (!ArmatureFileReader::read(text.data(), text.size(), assetName, read)) return false;
    files_.insert(assetName);
    for (auto& armature : read) {
        const std::string name = armature->name;
        if (armatures_.count(name)) {
            log("armature file %s: armature '%s' is registered already; the first definition is kept",
                assetName.c_str(), name.c_str());
            continue;
        }
        armatures_.emplace(name, std::move(armature));
    }
    return true;
}

std::shared_ptr<const ArmatureData> ArmatureDataCache::getArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : it->second;
}

void ArmatureDataCache::reset() {
    armatures_.clear();
    files_.clear();
}

}  // namespace engine
