#pragma once

#include "engine/scene/Node.h"

class b2Body;
class qam_atlasMapLayer;
class qam_shiftLayer;

// Moves the board for the scrolling layer: measures the lowest bubble, drives the anchor body every
// fixed bubble hangs from, and gives bodies only to the bubbles near the bottom of the board.
class qam_MoveLayerUtility : public engine::Node {
  public:
    // Measured height when the board holds no bubble.
    static constexpr float kNoBubbleY = 9999;
    // Bubbles more than this many rows above the lowest row sleep without a body.
    static constexpr int kAwakeRows = 12;

    static qam_MoveLayerUtility* create(qam_atlasMapLayer* board, qam_shiftLayer* scrolling);
    using engine::Node::init;
    virtual bool Init(qam_atlasMapLayer* board, qam_shiftLayer* scrolling);

    // Height on the screen of the lowest bubble, counting the cells taken by the wide outline of a
    // multi-file armature or gem; also remembers its row.
    float getLowestY();
    int getLowestRow() const { return lowestRow_; }

    void moveUp();
    void moveDown();
    // The opening scroll: fast, with every grid bubble's body removed.
    void initMoveUp();
    void stopMove();
    void up_update(float dt);
    void down_update(float dt);
    bool getMovingUp() const { return movingUp_; }
    bool getMovingDown() const { return movingDown_; }

    void showVisibleBubble();
    // Every grid bubble gets its body back, shown at its cell.
    void showBody();
    // Every grid bubble loses its body.
    void concealBody();

  private:
    void moveAnchorBy(float metres);
    void placeContainer();

    qam_atlasMapLayer* board_ = nullptr;
    qam_shiftLayer* scrolling_ = nullptr;
    b2Body* anchor_ = nullptr;
    bool movingUp_ = false;
    bool movingDown_ = false;
    int lowestRow_ = 0;
};
