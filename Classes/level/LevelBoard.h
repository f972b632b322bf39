#pragma once

#include "engine/base/Geometry.h"

class BoardLevelControl;

namespace engine {
class Node;
class Touch;
}  // namespace engine

// What the level controller needs of the board layer it creates: its node, the frame, touches,
// the launcher slots and the skills put on its bubble, the cell contents the goals count, and the
// completion of the level.
class LevelBoard {
  public:
    virtual ~LevelBoard() = default;

    // The board's node; the controller adds it as a child.
    virtual engine::Node* getNode() = 0;
    virtual void setLevelControl(BoardLevelControl* control) = 0;

    virtual void update(float dt) = 0;
    virtual bool ccTouchBegan(engine::Touch* touch) = 0;
    virtual void ccTouchMoved(engine::Touch* touch) = 0;
    virtual void ccTouchEnded(engine::Touch* touch) = 0;

    // Set once the board has scrolled in.
    virtual bool getAimingAllowed() const = 0;
    // Position of a launcher slot in the board's node.
    virtual engine::Vec2 getReadyPos(int slot) const = 0;
    // Adds a node to the board's node that is drawn with the launcher (the shots label).
    virtual void addToLauncher(engine::Node* node) = 0;
    // Centre of a cell in the board's node.
    virtual engine::Vec2 getPosByRowAndCol(int row, int col) const = 0;
    virtual bool hasBubbleAt(int row, int col) const = 0;
    // True when a bottom piece lies under the cell; its position (board node) goes to `at`.
    virtual bool bottomPieceAt(int row, int col, engine::Vec2* at) const = 0;
    // The bottom pieces on the board whose cell holds no bubble (what the tile goal counts).
    virtual int countFreeBottomPieces() const = 0;

    // Starts the completion sequence, which clears the board and ends the level.
    virtual void completiong() = 0;
    // Fills the launcher again (after shots were added to a level whose shots had run out).
    virtual void ReadyBubbleinit() = 0;

    // A skill can go on the coming shot: the launcher holds its bubble at rest, the board plays
    // and its launcher queue is quiet.
    virtual bool canUseSkill() const = 0;
    // Turns the launcher's bubble into a bomb, a fireball or a rainbow bubble.
    virtual void changeToZhaDan() = 0;
    virtual void changeToHuoQiu() = 0;
    virtual void changeToCaiQiu() = 0;
};
