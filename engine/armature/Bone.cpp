/*
 * Builds the node for one bone, with a node or an empty place for each display slot, and switches
 * which of them is shown. The shown display is a child of the bone, while the others wait in
 * `displays_` without a parent. Each switch goes through show(), which keeps the child list and
 * `displayIndex_` in step.
 */
#include "engine/armature/Bone.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// The shown display is drawn before every child bone.
constexpr int kDisplayZOrder = INT_MIN;

// Clamping comes before the cast because an overshooting easing can leave the range: 280 would
// otherwise wrap to 24. Fractions are rounded, so 127.5 gives 128.
uint8_t opacityByte(float opacity) {
    return static_cast<uint8_t>(std::lround(std::clamp(opacity, 0.f, 255.f)));
}

void place(Node& node, const BonePose& pose) {
    node.setPosition(pose.position);
    node.setRotation(pose.rotation);
    node.setScale(pose.scaleX, pose.scaleY);
    node.setOpacity(opacityByte(pose.opacity));
}

// Null when the picture cannot be loaded; the slot then exists but shows nothing.
Node* makePicture(const DisplayData& data) {
    Sprite* sprite = nullptr;
    if (data.hasRect) {
        if (Texture2D* texture = TextureCache::getInstance().addImage(data.image)) {
            sprite = Sprite::createWithTexture(texture, data.rect);
        }
    } else {
        sprite = Sprite::create(data.image);
    }
    if (!sprite) return nullptr;
    place(*sprite, data.pose);
    sprite->setAnchorPoint(data.anchor);
    return sprite;
}

}  // namespace

Bone* Bone::create(const BoneData& data) {
    auto* bone = new Bone();
    return createAutoreleased(bone, bone->initWithData(data));
}

bool Bone::initWithData(const BoneData& data) {
    if (!Node::init()) return false;
    name_ = data.name;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    displays_.reserve(data.displays.size());
    for (const DisplayData& display : data.displays) {
        // Empty slots are stored as null to keep the indices equal to those in the data.
        displays_.emplace_back(display.type == DisplayData::Type::Image ? makePicture(display) : nullptr);
    }
    applyPose(data.setup);
    show(data.display);
    return true;
}

Node* Bone::getDisplayAt(int index) const {
    if (index < 0 || index >= getDisplayCount()) return nullptr;
    return displays_[static_cast<std::size_t>(index)].get();
}

bool Bone::addDisplay(Node* display, int index) {
    if (!display || display->getParent()) {
        log("Bone::addDisplay: bone '%s': the display is %s", name_.c_str(),
            display ? "in use elsewhere" : "null");
        return false;
    }
    if (index < 0 || index > getDisplayCount()) {
        log("Bone::addDisplay: bone '%s': slot %d is out of range 0..%d", name_.c_str(), index,
            getDisplayCount());
        return false;
    }
    displayFromCode_ = true;
    noteSubtreeChanged();
    const int shown = displayIndex_;
    // The old node must leave while the slot still holds it, since show() finds it through the
    // slot. Overwriting first would leave it attached. Going through -1 also gets the second
    // show() past its early return.
    if (index == shown) show(-1);
    // An index equal to the count appends a slot: with two slots, index 2 makes a third, which is
    // not shown yet.
    if (index == getDisplayCount()) {
        displays_.emplace_back(display);
    } else {
        displays_[static_cast<std::size_t>(index)] = display;
    }
    if (index == shown) show(shown);
    return true;
}

bool Bone::changeDisplayWithIndex(int index) {
    if (index < -1 || index >= getDisplayCount()) {
        log("Bone::changeDisplayWithIndex: bone '%s': slot %d is out of range -1..%d", name_.c_str(), index,
            getDisplayCount() - 1);
        return false;
    }
    show(index);
    return true;
}

void Bone::show(int index) {
    if (index == displayIndex_) return;
    // Keep the display's actions: it is only put aside until it is shown again.
    if (Node* old = getDisplay()) removeChild(old, false);
    // Changed only after the old display is removed, as getDisplay() depends on it.
    displayIndex_ = index;
    if (Node* now = getDisplay()) addChild(now, kDisplayZOrder);
}

void Bone::applyPose(const BonePose& pose) {
    place(*this, pose);
}

}  // namespace engine
