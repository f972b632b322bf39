#pragma once

#include <array>

#include "board/BoardGrid.h"
#include "board/RowCol.h"
#include "engine/scene/Node.h"

class b2Body;
class BoardState;
class qam_shiftLayer;

// Moves the board for the scrolling layer: measures the lowest bubble, drives the anchor body every
// fixed bubble hangs from, and gives bodies only to the bubbles near the bottom of the board. It
// works on the board's state and on its scrolling layer's speed, bounds and moving flag.
class qam_MoveLayerUtility : public engine::Node {
  public:
    // Measured height when the board holds no bubble.
    static constexpr float kNoBubbleY = 9999;
    // Bubbles more than this many rows above the lowest row sleep without a body.
    static constexpr int kAwakeRows = 12;
    // A grid bubble's display never sits a whole row pitch from its cell (it hangs from it on a
    // short spring), so a row whose cells lie this far above the lowest display found cannot hold a
    // lower one, nor can the wide outlines of its bubbles reach below it.
    static constexpr float kLowestSearchSlack = static_cast<float>(3 * BoardGrid::kRowPitch);

    static qam_MoveLayerUtility* create(BoardState& state, qam_shiftLayer* scrolling);
    using engine::Node::init;
    virtual bool Init(BoardState& state, qam_shiftLayer* scrolling);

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

    // Bubbles more than kAwakeRows rows above the lowest row sleep without a body, the others are
    // awake with one. Sleeping rows are settled once and then visited again only when a cell of
    // theirs changes (the grid stamps it) or after showBody / concealBody: sleep and show state
    // are changed by this mover alone.
    void showVisibleBubble();
    // Every grid bubble gets its body back, shown at its cell.
    void showBody();
    // Every grid bubble loses its body.
    void concealBody();

  private:
    void moveAnchorBy(float metres);
    void placeContainer();

    BoardState* state_ = nullptr;
    qam_shiftLayer* scrolling_ = nullptr;
    bool movingUp_ = false;
    bool movingDown_ = false;
    int lowestRow_ = 0;
    // What the last showVisibleBubble left: rows [0, asleepRowsEnd_) asleep, as of these versions.
    bool asleepSettled_ = false;
    int asleepRowsEnd_ = 0;
    std::array<unsigned, kBoardRows> settledVersions_{};
};
