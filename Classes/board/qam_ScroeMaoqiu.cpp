/*
 * Runs one furball from its slot to its removal. init sets up a picture node, a static circle body
 * at the same spot and a level 1 armature. addScore keeps the hit count on the bubble and sends
 * the points to the object given to setScores. Animations go through playThen, which builds the
 * movement name from the current level and then runs a follow-up, mostly the static animation.
 */
#include "board/qam_ScroeMaoqiu.h"

#include "board/BoardState.h"
#include "board/BoardTags.h"
#include "board/CatchZoneScores.h"
#include "board/LevelWorld.h"
#include "board/qam_GameBubble.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/physics/Box2DCompat.h"

namespace {

constexpr float kPtm = LevelWorld::kPointsPerMetre;
constexpr const char* kAfterAnimationKey = "furball_after_animation";

const engine::Vec2 kSlotPositions[qam_ScroeMaoqiu::kSlotCount] = {
    {100, 300}, {210, 250}, {250, 340}, {470, 250}, {540, 350}, {620, 260},
};

}  // namespace

qam_ScroeMaoqiu* qam_ScroeMaoqiu::create(int slot, BoardState& state) {
    auto* furball = new qam_ScroeMaoqiu();
    if (!furball->init(slot, state)) {
        furball->release();
        return nullptr;
    }
    furball->autorelease();
    return furball;
}

engine::Vec2 qam_ScroeMaoqiu::slotPosition(int slot) {
    return slot >= 0 && slot < kSlotCount ? kSlotPositions[slot] : engine::Vec2();
}

int qam_ScroeMaoqiu::basePoints(int level, int comboCount) {
    // A combo count of 4 still earns the lower points; 5 is the first to earn the higher ones.
    const bool high = comboCount > kHighComboAbove;
    switch (level) {
        case 1:
            return high ? 25 : 10;
        case 2:
            return high ? 50 : 25;
        case 3:
            return high ? 100 : 50;
        default:
            return 0;
    }
}

int qam_ScroeMaoqiu::hitPoints(int level, int comboCount, int hitNumber) {
    const int points = basePoints(level, comboCount) * hitNumber;
    // From the fourth hit on the product is doubled: at level 2 with combo count 5, hit 3 gives 50
    // * 3 = 150 and hit 4 gives 50 * 4 * 2 = 400.
    return hitNumber > 3 ? points * 2 : points;
}

const char* qam_ScroeMaoqiu::armatureName(int level) {
    switch (level) {
        case 1:
            return "qam_maoqiu_lan";
        case 2:
            return "qam_maoqiu_huang";
        case 3:
            return "qam_maoqiu_hong";
        default:
            return "";
    }
}

bool qam_ScroeMaoqiu::init(int slot, BoardState& state) {
    if (!engine::Node::init()) return false;
    if (slot < 0 || slot >= kSlotCount || !state.getWorld()) {
        engine::log("furball: slot %d or its board is not usable; no furball made", slot);
        return false;
    }
    world_ = state.getWorld();
    if (world_->IsLocked()) {
        engine::log("furball: cannot make a body during the world step (slot %d)", slot);
        return false;
    }
    index_ = slot;
    level_ = 1;

    const engine::Vec2 at = slotPosition(slot);
    picture_ = engine::Node::create();
    picture_->setTag(kFurballTag);
    picture_->setPosition(at);
    addChild(picture_);

    b2BodyDef def;
    def.type = b2_staticBody;
    // The picture is placed in points and the body in metres, hence the division; the radius below
    // is converted likewise.
    def.position.Set(at.x / kPtm, at.y / kPtm);
    engine::setUserData(def, picture_);
    body_ = world_->CreateBody(&def);

    b2CircleShape circle;
    circle.m_radius = kRadius / kPtm;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = kDensity;
    fixture.friction = 0;
    fixture.restitution = kRestitution;
    fixture.filter.categoryBits = kCategory;
    fixture.filter.maskBits = kMask;
    body_->CreateFixture(&fixture);

    replaceArmature(level_);
    playArmature("Add");
    return true;
}

void qam_ScroeMaoqiu::addScore(qam_GameBubble* bubble) {
    if (!bubble) return;
    // The count lives on the bubble, so it carries on from one furball to the next, and it
    // advances even when no scores object is set.
    const int hit = bubble->getNum() + 1;
    bubble->setNum(hit);
    if (!scores_) return;
    scores_->addBigScore(hitPoints(level_, scores_->getComboCount(), hit), picture_->getPosition());
    scores_->musicCollideMao();
    playHitAction();
}

void qam_ScroeMaoqiu::LevelUp() {
    if (level_ >= 3) return;
    replaceArmature(level_ + 1);
    // Raised before playing, because playThen takes the movement's colour prefix from level_,
    // which must match the new armature.
    ++level_;
    playArmature("Add");
}

void qam_ScroeMaoqiu::changeColor() {
    const int old = level_;
    level_ = 3;
    replaceArmature(3);
    // Only a jump from level 1 uses "Add02"; from level 2 or 3 the usual "Add" plays.
    playArmature(old == 1 ? "Add02" : "Add");
}

void qam_ScroeMaoqiu::removeMaoQiu() {
    // The body goes first, so bubbles no longer bounce off while the remove animation plays.
    Bodyremove();
    playThen("Remove", [this]() { leaveParent(); });
}

void qam_ScroeMaoqiu::playHitAction() {
    playThen("Hit", [this]() { playStatic(); });
}

void qam_ScroeMaoqiu::playArmature(const std::string& name) {
    playThen(name, [this]() { playStatic(); });
}

void qam_ScroeMaoqiu::Bodyremove() {
    if (!body_) return;
    if (world_->IsLocked()) {
        // Box2D cannot destroy a body inside its step; the match logic calls this after the step.
        engine::log("furball %d: body not removed during the world step", index_);
        return;
    }
    for (b2JointEdge* edge = body_->GetJointList(); edge;) {
        b2Joint* joint = edge->joint;
        // Read before the joint is destroyed, since the edge is part of the joint's own memory.
        edge = edge->next;
        world_->DestroyJoint(joint);
    }
    world_->DestroyBody(body_);
    // Makes a second call return at once.
    body_ = nullptr;
}

void qam_ScroeMaoqiu::replaceArmature(int level) {
    if (armature_) armature_->removeFromParent();
    armature_ = engine::Armature::create(armatureName(level));
    // With no armature for the level the pointer stays null, and playThen takes its fallback path.
    if (armature_) picture_->addChild(armature_, kArmatureZOrder, kArmatureTag);
}

void qam_ScroeMaoqiu::playThen(const std::string& suffix, std::function<void()> then) {
    // Drops a follow-up still waiting from an earlier call, so it cannot run in the middle of the
    // new animation.
    unschedule(kAfterAnimationKey);
    // Level 2 with suffix "Hit" gives "qam_maoqiu_huang_Hit".
    const std::string movement = std::string(armatureName(level_)) + "_" + suffix;
    if (armature_) {
        engine::ArmatureAnimation* animation = armature_->getAnimation();
        if (animation->hasMovement(movement)) {
            animation->setMovementEventCallback(
                [then](engine::Armature* armature, engine::MovementEventType, const std::string&) {
                    armature->getAnimation()->setMovementEventCallback(nullptr);
                    if (then) then();
                });
            animation->play(movement);
            return;
        }
        animation->setMovementEventCallback(nullptr);
    }
    engine::log("furball %d: no animation '%s'", index_, movement.c_str());
    // Nothing to wait for: what follows the animation happens on the next frame.
    if (then) scheduleOnce([then](float) { then(); }, 0, kAfterAnimationKey);
}

void qam_ScroeMaoqiu::playStatic() {
    // The null follow-up ends the chain: nothing is scheduled even if the static animation is
    // missing.
    playThen("Static", nullptr);
}

void qam_ScroeMaoqiu::leaveParent() {
    // The caller may hold the last reference through the catch zone's child list.
    retain();
    // Balances the retain later, when the pool is drained, so the object outlives
    // removeFromParent.
    autorelease();
    removeFromParent();
}
