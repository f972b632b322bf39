#include "engine/armature/Armature.h"

#include "engine/armature/ArmatureDataCache.h"
#include "engine/base/Log.h"

namespace engine {

Armature* Armature::create(const std::string& name) {
    std::shared_ptr<const ArmatureData> data = ArmatureDataCache::getInstance().getArmatureData(name);
    if (!data) {
        log("Armature::create: no registered armature file defines '%s'", name.c_str());
        return nullptr;
    }
    return create(std::move(data));
}

Armature* Armature::create(std::shared_ptr<const ArmatureData> data) {
    if (!data) return nullptr;
    auto* armature = new Armature();
    return createAutoreleased(armature, armature->initWithData(std::move(data)));
}

Armature::~Armature() = default;

bool Armature::initWithData(std::shared_ptr<const ArmatureData> data) {
    if (!Node::init() || data->bones.empty()) return false;
    data_ = std::move(data);
    animation_ = std::make_unique<ArmatureAnimation>(*this);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    bones_.reserve(data_->bones.size());
    for (const BoneData& boneData : data_->bones) {
        Bone* bone = Bone::create(boneData);
        if (!bone) return false;
        Node* parent = boneData.parent < 0 ? static_cast<Node*>(this)
                                           : bones_[static_cast<std::size_t>(boneData.parent)].get();
        parent->addChild(bone, boneData.zOrder);
        bones_.emplace_back(bone);
        bonesByName_.emplace(boneData.name, bone);
    }
    return true;
}

Bone* Armature::getBone(const std::string& name) const {
    auto it = bonesByName_.find(name);
    return it == bonesByName_.end() ? nullptr : it->second;
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
    animation_->holdFirstFrame();
}

void Armature::onExit() {
    animation_->interrupt();
    unscheduleUpdate();
    Node::onExit();
}

void Armature::update(float dt) {
    // A callback may remove the armature from its parent, which may be its last owner.
    RefPtr<Armature> hold(this);
    animation_->update(dt);
}

}  // namespace engine
