/*
 * Builds the decoration under one board cell and animates it. During creation, init looks up the
 * table row for the placement's key and hangs the armature named there as a child; playHit later
 * runs a hit movement on that armature and then puts it back on a static one.
 */
#include "board/qam_GameBubbleDown.h"

#include "data/qam_underDataLayer.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"

qam_GameBubbleDown* qam_GameBubbleDown::create(const DOWNDATA& placement) {
    auto* piece = new qam_GameBubbleDown();
    if (!piece->init(placement)) {
        piece->release();
        return nullptr;
    }
    piece->autorelease();
    return piece;
}

bool qam_GameBubbleDown::init(const DOWNDATA& placement) {
    if (!engine::Node::init()) return false;
    qam_underDataLayer* table = qam_underDataLayer::SharedDownDate();
    table->initData();
    data_ = table->GetUnderDateByKey(placement.key);
    armature_ = engine::Armature::create(data_.armatureName);
    if (!armature_) {
        engine::log("bottom piece '%s': armature '%s' is not registered; the piece is not drawn",
                    placement.key.c_str(), data_.armatureName.c_str());
        // Still a success: the piece exists without a picture, and playHit returns at once on the
        // null armature.
        return true;
    }
    armature_->getAnimation()->play(data_.armatureName + "_Static");
    addChild(armature_, kArmatureZOrder, kArmatureTag);
    return true;
}

void qam_GameBubbleDown::playHit() {
    if (!armature_) return;
    engine::ArmatureAnimation* animation = armature_->getAnimation();
    animation->setMovementEventCallback(
        [](engine::Armature* armature, engine::MovementEventType, const std::string&) {
            // Cleared first, so that events of the static movement do not start it again.
            armature->getAnimation()->setMovementEventCallback(nullptr);
            armature->getAnimation()->play(kStaticMovement);
        });
    animation->play(kHitMovement);
}
