/*
 * Keeps parsed armatures under their names, together with a list of the names each file
 * contributed. Registering a file resolves its path, reads the text, parses it and stores the
 * armatures; loading pictures later follows the file's list back to them. Both maps are cleared
 * together, so a listed name has an armature behind it.
 */
#include "engine/armature/ArmatureDataCache.h"

#include "engine/armature/ArmatureFileReader.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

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
    // The slot must go back to null, or the next getInstance() would hand out the deleted object.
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
    // The entry is made only after a successful parse, so a file that failed can be tried again.
    // It exists even when all its names turn out to be duplicates.
    std::vector<std::string>& names = files_[assetName];
    for (auto& armature : read) {
        // Taken before the move below, after which `armature` is null.
        const std::string name = armature->name;
        if (armatures_.count(name)) {
            log("armature file %s: armature '%s' is registered already; the first definition is kept",
                assetName.c_str(), name.c_str());
            continue;
        }
        armatures_.emplace(name, std::move(armature));
        names.push_back(name);
    }
    return true;
}

void ArmatureDataCache::loadPictures(const std::string& assetName) const {
    auto file = files_.find(assetName);
    if (file == files_.end()) return;
    TextureCache& textures = TextureCache::getInstance();
    for (const std::string& name : file->second) {
        for (const BoneData& bone : armatures_.at(name)->bones) {
            for (const DisplayData& display : bone.displays) {
                if (display.type == DisplayData::Type::Image) textures.addImage(display.image);
            }
        }
    }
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
