#pragma once

#include <box2d/box2d.h>

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class BoardState;
class CatchZoneScores;
class qam_GameBubble;

namespace engine {
class Armature;
}

// A furball floating above the buckets: a static circle body that falling bubbles bounce off,
// scoring each time, and an armature whose colour shows its level (1 blue, 2 yellow, 3 red).
// The picture node (tag 75682) is the body's user data; the board layer keeps it on the body.
class qam_ScroeMaoqiu : public engine::Node {
  public:
    static constexpr int kSlotCount = 6;
    static constexpr float kRadius = 12;  // points
    static constexpr float kDensity = 1.2f;
    static constexpr float kRestitution = 0.8f;
    static constexpr uint16_t kCategory = 4;
    static constexpr uint16_t kMask = 0xFFFD;  // falling bubbles only, never grid or flying ones
    static constexpr int kArmatureTag = 1;
    static constexpr int kArmatureZOrder = 2;
    static constexpr int kHighComboAbove = 4;

    // Null when the slot is not 0 to 5 or the board has no world.
    static qam_ScroeMaoqiu* create(int slot, BoardState& state);
    // Where the furball of a slot floats, in board-layer points.
    static engine::Vec2 slotPosition(int slot);
    // Base points of one hit: by colour level, higher when the combo count is above 4.
    static int basePoints(int level, int comboCount);
    // Points of a bubble's n-th furball hit (n counts from 1).
    static int hitPoints(int level, int comboCount, int hitNumber);

    using engine::Node::init;
    virtual bool init(int slot, BoardState& state);
    virtual int getlevel() const { return level_; }
    virtual void setlevel(int level) { level_ = level; }
    virtual int getIndex() const { return index_; }
    virtual void setIndex(int index) { index_ = index; }

    // Where awards go; not owned (null: hits score nothing).
    void setScores(CatchZoneScores* scores) { scores_ = scores; }
    // Counts the bubble's hit and awards its points.
    void addScore(qam_GameBubble* bubble);
    void LevelUp();
    // Straight to level 3.
    void changeColor();
    // Takes the body away and leaves the catch zone once the remove animation has played.
    void removeMaoQiu();
    void playHitAction();
    void playArmature(const std::string& name);
    void Bodyremove();

    b2Body* getBody() const { return body_; }
    engine::Node* getPicture() const { return picture_; }
    engine::Armature* getArmature() const { return armature_; }
    // Armature of a colour level (empty for another level).
    static const char* armatureName(int level);

  protected:
    qam_ScroeMaoqiu() = default;

  private:
    void replaceArmature(int level);
    // Plays the colour's animation `suffix`; on its first movement event runs `then`.
    void playThen(const std::string& suffix, std::function<void()> then);
    void playStatic();
    void leaveParent();

    int level_ = 1;
    int index_ = -1;
    b2World* world_ = nullptr;
    CatchZoneScores* scores_ = nullptr;
    b2Body* body_ = nullptr;
    engine::Node* picture_ = nullptr;       // a child
    engine::Armature* armature_ = nullptr;  // a child of the picture
};
