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

    // Null for an unknown name. The bone is in the pose of the current frame.
    Bone* getBone(const std::string& name) const;
    // Every bone, in the order of the armature file (parents before children).
    const std::vector<RefPtr<Bone>>& getBones() const { return bones_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

  protected:
    // A square around the origin that every picture of the armature stays inside in any pose its
    // data can give, while the armature holds only its own bones and pictures (nothing added to
    // it, to a bone or to a picture, and no display put in a slot by code).
    bool getVisitBounds(Rect& local) const override;
    // While a renderer draws, an armature it did not draw in the last frame (hidden, or culled as
    // off-screen) leaves its bones' poses for later: they are worked out when it is next drawn, or
    // when a bone is asked for (getBone) or an event is reported. Displays and events keep time.
    void aboutToDraw() override;

    Armature() = default;
    ~Armature() override;
    bool initWithData(std::shared_ptr<const ArmatureData> data);

  private:
    void measureReach();
    bool holdsOnlyItsOwn() const;

    std::shared_ptr<const ArmatureData> data_;
    std::unique_ptr<ArmatureAnimation> animation_;
    std::vector<RefPtr<Bone>> bones_;
    std::unordered_map<std::string, Bone*> bonesByName_;
    std::vector<std::size_t> childBones_;  // per bone
    std::size_t rootBones_ = 0;
    float reach_ = -1;  // half the side of the visit bounds; below 0 when unknown
    static constexpr unsigned long kNeverDrawn = ~0UL;
    unsigned long drawnAt_ = kNeverDrawn;  // the director's frame count when last drawn
    // holdsOnlyItsOwn() as of a count of subtree changes, worked out again after the next change.
    mutable bool ownOnly_ = false;
    mutable uint64_t ownOnlyAt_ = ~uint64_t(0);
};

}  // namespace engine
