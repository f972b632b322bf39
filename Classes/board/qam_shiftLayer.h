#pragma once

#include <functional>

#include "board/BoardScrolling.h"
#include "engine/scene/Node.h"

class b2Body;
class BoardState;
class ScrollingBoard;
class qam_MoveLayerUtility;

// Scrolls the board: lays out the level's bubbles, scrolls the board in at the start, then keeps
// the lowest bubble inside a band around the middle of the screen by moving the anchor body every
// fixed bubble hangs from. It works on the board's state and reaches the board layer through
// ScrollingBoard for the end of the opening scroll. The board layer calls `update` every frame,
// before the match logic; the layer is never scheduled on its own. It must be a child of the
// running board layer: the start of play is a timed action on it.
class qam_shiftLayer : public engine::Node, public BoardScrolling {
  public:
    static constexpr float kStartSpeed = 0.1f;  // metres per frame
    static constexpr float kOpeningBoost = 3;   // the opening scroll runs this much faster
    static constexpr float kBandHalfHeight = 30;
    static constexpr float kTallScreenRatio = 1.4f;
    static constexpr float kTallBandFactor = 0.5f;  // of the visible height, on tall screens
    static constexpr float kWideBandFactor = 0.6f;
    static constexpr float kHudMargin = 30;  // the board's top never goes lower under the HUD
    static constexpr float kInitEndDelay = 0.5f;
    static constexpr int kBottomPieceZOrder = 800;

    static qam_shiftLayer* create(BoardState& state, ScrollingBoard& board);
    using engine::Node::init;
    virtual bool Init(BoardState& state, ScrollingBoard& board);

    // Starts the opening scroll when the lowest bubble is below the band.
    void initBackgroundPos();
    void update(float dt) override;
    // Measures the lowest bubble, finishes the opening scroll or keeps the band; only while no
    // bubble is being cleared (update checks that first).
    void upBackground();
    // The launcher is filled and aiming allowed: play begins.
    void initEnd();

    float getSpeed() const override { return speed_; }
    void setSpeed(float metresPerFrame) override { speed_ = metresPerFrame; }
    bool isScrolledIn() const override { return scrolledIn_; }
    bool getMoving() const { return moving_; }
    void setMoving(bool moving) { moving_ = moving; }
    int getUpperBound() const { return upperBound_; }
    int getLowerBound() const { return lowerBound_; }
    float getLowestY() const { return lowestY_; }
    int getLowestRow() const { return lowestRow_; }
    bool getMovingUpPhase() const { return movingUpPhase_; }
    bool getMovingDownPhase() const { return movingDownPhase_; }
    qam_MoveLayerUtility* getMover() const { return mover_; }

    // Height of the HUD at the top of the screen; moving down stops before the board's top leaves
    // the space under it.
    void setUpPannelHeight(float height) { upPannelHeight_ = height; }
    // Run once the board has scrolled in, after its walls, catch zone and bodies exist (the level
    // controller applies the furball tool there).
    void setScrolledInHandler(std::function<void()> handler) { scrolledInHandler_ = std::move(handler); }

  private:
    // The level file's bottom pieces, each on its cell; entries off the board or on a taken cell
    // are skipped with a log line.
    void placeBottomPieces();
    void keepBottomPiecesOnTheirCells();
    void updateScrollOffset();
    float measure();
    bool boardIsClearing() const;
    void finishOpening();

    BoardState* state_ = nullptr;
    ScrollingBoard* board_ = nullptr;
    qam_MoveLayerUtility* mover_ = nullptr;  // a child
    bool moving_ = false;
    bool movingUpPhase_ = false;
    bool movingDownPhase_ = false;
    bool scrolledIn_ = false;
    float speed_ = kStartSpeed;
    int upperBound_ = 0;
    int lowerBound_ = 0;
    float lowestY_ = 0;
    int lowestRow_ = 0;
    float upPannelHeight_ = 0;
    std::function<void()> scrolledInHandler_;
};
