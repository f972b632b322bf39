/*
 * Builds a tree of bone nodes from shared armature data, drives their animation and tells the
 * renderer how far the pictures can reach. initWithData makes the bones and measures that reach
 * once. On each frame update advances the animation, leaving poses for later if the armature was
 * not drawn in the previous frame, and aboutToDraw settles what is owed and notes the frame for
 * the next update.
 */
#include "engine/armature/Armature.h"

#include <algorithm>
#include <cmath>

#include "engine/armature/ArmatureDataCache.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

// How far from its bone's origin a picture in a display slot reaches.
float reachOf(const Node* display) {
    if (!display) return 0;
    const Vec2 anchor = display->getAnchorPointInPoints();
    const Size& size = display->getContentSize();
    // The farther edge from the anchor on each axis: a width of 100 with the anchor at 30 gives
    // 70.
    const float dx = std::max(std::fabs(anchor.x), std::fabs(size.width - anchor.x));
    const float dy = std::max(std::fabs(anchor.y), std::fabs(size.height - anchor.y));
    const float scale = std::max(std::fabs(display->getScaleX()), std::fabs(display->getScaleY()));
    // Distance to the farthest corner under the larger scale holds for any rotation of the
    // picture; its own offset is added on top.
    return std::hypot(display->getPositionX(), display->getPositionY()) + scale * std::hypot(dx, dy);
}

}  // namespace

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
        // A parent must come before its children in the data, as bones_ holds only the bones made
        // so far.
        Node* parent = boneData.parent < 0 ? static_cast<Node*>(this)
                                           : bones_[static_cast<std::size_t>(boneData.parent)].get();
        parent->addChild(bone, boneData.zOrder);
        bones_.emplace_back(bone);
        // With duplicate names emplace keeps the first, so getBone finds that one.
        bonesByName_.emplace(boneData.name, bone);
    }
    // The numbers of children the armature and each bone have by construction, against which
    // holdsOnlyItsOwn compares later.
    childBones_.assign(bones_.size(), 0);
    for (const BoneData& boneData : data_->bones) {
        if (boneData.parent < 0) {
            ++rootBones_;
        } else {
            ++childBones_[static_cast<std::size_t>(boneData.parent)];
        }
    }
    measureReach();
    return true;
}

void Armature::measureReach() {
    const std::vector<BoneReach>& bones = data_->reach;
    // Data without a matching reach table leaves reach_ at -1, and getVisitBounds then gives no
    // bounds.
    if (bones.size() != bones_.size()) return;
    // Each bone's reach in its own space, children (later in the list) first.
    std::vector<float> within(bones_.size(), 0);
    float reach = 0;
    for (std::size_t i = bones_.size(); i-- > 0;) {
        const Bone& bone = *bones_[i];
        for (int slot = 0; slot < bone.getDisplayCount(); ++slot)
            within[i] = std::max(within[i], reachOf(bone.getDisplayAt(slot)));
        // Offset 10, scale 2 and a reach of 5 in the bone's own space give 20 in the parent's.
        const float inParent = bones[i].offset + bones[i].scale * within[i];
        const int parent = data_->bones[i].parent;
        if (parent < 0) {
            reach = std::max(reach, inParent);
        } else {
            within[static_cast<std::size_t>(parent)] =
                std::max(within[static_cast<std::size_t>(parent)], inParent);
        }
    }
    if (std::isfinite(reach)) reach_ = reach;
}

bool Armature::holdsOnlyItsOwn() const {
    if (getChildrenCount() != rootBones_) return false;
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const Bone& bone = *bones_[i];
        const Node* shown = bone.getDisplay();
        // The shown picture counts as one child: a bone with two child bones and a picture must
        // have exactly three.
        if (bone.hasDisplayFromCode() || bone.getChildrenCount() != childBones_[i] + (shown ? 1 : 0) ||
            (shown && shown->getChildrenCount() > 0))
            return false;
    }
    return true;
}

bool Armature::getVisitBounds(Rect& local) const {
    if (reach_ < 0) return false;
    // The walk over the bones is repeated only when the subtree's change count has moved since the
    // last answer.
    if (ownOnlyAt_ != getSubtreeChanges()) {
        ownOnly_ = holdsOnlyItsOwn();
        ownOnlyAt_ = getSubtreeChanges();
    }
    if (!ownOnly_) return false;
    // A reach of 50 gives a square of side 100 from (-50, -50).
    local = Rect(-reach_, -reach_, 2 * reach_, 2 * reach_);
    return true;
}

Bone* Armature::getBone(const std::string& name) const {
    animation_->catchUp();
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
    const Director* director = Director::existingInstance();
    // Drawn at frame 41, the armature still counts as drawn in an update at 42, but not at 43.
    // kNeverDrawn is tested first because adding 1 to it wraps to 0.
    const bool drawnLastFrame =
        drawnAt_ != kNeverDrawn && director && drawnAt_ + 1 >= director->getTotalFrames();
    // Without a renderer poses are applied at once, since no drawing would come to ask for them.
    animation_->update(dt, director && director->getRenderer() && !drawnLastFrame);
}

void Armature::aboutToDraw() {
    if (const Director* director = Director::existingInstance()) drawnAt_ = director->getTotalFrames();
    animation_->catchUp();
}

}  // namespace engine
