#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/Bone.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

// A skeletal armature: a node whose bones (child nodes, see Bone) are posed by its animations. It
// is made from armature data registered with the ArmatureDataCache, which it shares with every
// other instance; its own playback state is its ArmatureAnimation. Playback runs from the
// director's frames while the armature is in the running scene. Content size zero, anchor (0, 0):
// the position is the armature's origin. Opacity and colour cascade into the bones.
class Armature : public Node {
  public:
    // An instance of the registered armature of that name; null, with one log line, when no
    // registered file defines it.
    static Armature* create(const std::string& name);
    // An instance of the given data (null for null).
    static Armature* create(std::shared_ptr<const ArmatureData> data);

    const std::string& getArmatureName() const { return data_->name; }
    const ArmatureData& getArmatureData() const { return *data_; }

    // Never null; lives as long as the armature.
    ArmatureAnimation* getAnimation() { return animation_.get(); }

    // Null for an unknown name.
    Bone* getBone(const std::string& name) const;
    // Every bone, in the order of the armature file (parents before children).
    const std::vector<RefPtr<Bone>>& getBones() const { return bones_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

  protected:
    Armature() = default;
    ~Armature() override;
    bool initWithData(std::shared_ptr<const ArmatureData> data);

  private:
    std::shared_ptr<const ArmatureData> data_;
    std::unique_ptr<ArmatureAnimation> animation_;
    std::vector<RefPtr<Bone>> bones_;
    std::unordered_map<std::string, Bone*> bonesByName_;
};

}  // namespace engine
