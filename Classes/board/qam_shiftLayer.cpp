/*
 * Lays out a level, scrolls it into view and then starts and stops the mover to hold the lowest
 * bubble near the band. Each update refreshes the scroll offset, may wait for bubbles in motion,
 * decides in upBackground, puts the bottom pieces back on their cells and lets the mover advance.
 * scrolledIn_ separates the two stages: until finishOpening sets it, only the end of the opening
 * is watched for.
 */
#include "board/qam_shiftLayer.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/BoardState.h"
#include "board/LevelLayout.h"
#include "board/LevelWorld.h"
#include "board/ScrollingBoard.h"
#include "board/qam_GameBubble.h"
#include "board/qam_GameBubbleDown.h"
#include "board/qam_MoveLayerUtility.h"
#include "data/qam_planeData.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

qam_shiftLayer* qam_shiftLayer::create(BoardState& state, ScrollingBoard& board) {
    auto* layer = new qam_shiftLayer();
    return engine::createAutoreleased(layer, layer->Init(state, board));
}

bool qam_shiftLayer::Init(BoardState& state, ScrollingBoard& board) {
    if (!Node::init() || !state.anchor) return false;
    state_ = &state;
    board_ = &board;
    speed_ = kStartSpeed;

    const engine::Size& visible = engine::Director::getInstance().getVisibleSize();
    const float factor =
        visible.height / visible.width > kTallScreenRatio ? kTallBandFactor : kWideBandFactor;
    // A 640 × 1136 screen has a ratio of 1.775, above 1.4, so the factor is 0.5 and the band runs
    // from 538 to 598.
    upperBound_ = static_cast<int>(std::floor(visible.height * factor + kBandHalfHeight));
    lowerBound_ = static_cast<int>(std::floor(visible.height * factor - kBandHalfHeight));

    state.placeLevelBubbles();
    placeBottomPieces();
    board.setLauncherInFront(true);

    mover_ = qam_MoveLayerUtility::create(state, this);
    if (!mover_) return false;
    addChild(mover_);
    initBackgroundPos();
    return true;
}

void qam_shiftLayer::placeBottomPieces() {
    layOnGrid(qam_planeData::getInstance()->tileList, state_->grid.bottomPieces(), "tile",
              qam_planeData::levelFileName(state_->level), [this](const DOWNDATA& entry) {
                  qam_GameBubbleDown* piece = qam_GameBubbleDown::create(entry);
                  if (!piece) return piece;
                  // In these entries x is the row and y the column.
                  piece->setPosition(state_->grid.getPosByRowAndCol(entry.x, entry.y));
                  state_->boardNode->addChild(piece, kBottomPieceZOrder);
                  piece->setRowColIndex(entry.x, entry.y);
                  return piece;
              });
}

void qam_shiftLayer::keepBottomPiecesOnTheirCells() {
    const CellGrid<qam_GameBubbleDown>& pieces = state_->grid.bottomPieces();
    // Most levels hold few pieces, or none: only the rows that hold one are visited.
    for (int row = 0; row <= pieces.lastOccupiedRow(); ++row) {
        if (pieces.countInRow(row) == 0) continue;
        for (int col = 0; col < columnsInRow(row); ++col) {
            if (qam_GameBubbleDown* piece = pieces.at(row, col))
                piece->setPosition(state_->grid.getPosByRowAndCol(row, col));
        }
    }
}

void qam_shiftLayer::initBackgroundPos() {
    // If the lowest bubble is already at or above the lower bound nothing moves, and the first
    // update that reaches upBackground ends the opening.
    if (measure() < lowerBound_) mover_->initMoveUp();
}

// Also stores the height and row, so a call inside a condition renews lowestY_ for the tests that
// follow.
float qam_shiftLayer::measure() {
    lowestY_ = mover_->getLowestY();
    lowestRow_ = mover_->getLowestRow();
    return lowestY_;
}

void qam_shiftLayer::updateScrollOffset() {
    const float half = engine::Director::getInstance().getVisibleSize().height / 2;
    // Zero when the anchor stands at mid-screen; with half = 568 and the anchor at 700 points the
    // offset is 132.
    state_->grid.setScrollOffset(state_->anchor->GetPosition().y * LevelWorld::kPointsPerMetre - half);
}

void qam_shiftLayer::update(float dt) {
    updateScrollOffset();
    lowestRow_ = mover_->getLowestRow();
    // A flying bubble alone does not hold the scroll; the queue must be busy too. The values above
    // are refreshed even in frames that wait.
    if (state_->somethingFlying && board_->getQueueBusy()) return;
    // A motion under way waits too: bubbles being cleared keep their places until they are gone.
    if (boardIsClearing()) return;
    upBackground();
    keepBottomPiecesOnTheirCells();
    mover_->up_update(dt);
    mover_->down_update(dt);
}

bool qam_shiftLayer::boardIsClearing() const {
    bool clearing = false;
    state_->forEachBubbleInWorld([&clearing](const qam_GameBubble& bubble, const b2Body&) {
        clearing = clearing || bubble.getIsShanDianRemoving() || bubble.getIsWaitRemove();
    });
    return clearing;
}

void qam_shiftLayer::upBackground() {
    measure();
    if (!scrolledIn_) {
        if (lowestY_ >= lowerBound_) finishOpening();
        return;
    }
    mover_->showVisibleBubble();
    // moveUp is repeated in every frame that finds the bubble below the band, whereas moveDown is
    // called once, when its phase starts.
    if (lowestY_ < lowerBound_) {
        movingUpPhase_ = true;
        mover_->moveUp();
    }
    // The move stops at the nearer edge of the band, not at its middle. The return leaves the
    // downward tests to a later frame.
    if (movingUpPhase_ && measure() >= lowerBound_) {
        movingUpPhase_ = false;
        updateScrollOffset();
        mover_->stopMove();
        return;
    }
    if (lowestY_ > upperBound_ && !movingDownPhase_) {
        movingDownPhase_ = true;
        mover_->moveDown();
    }
    if (movingDownPhase_ && measure() <= upperBound_) {
        movingDownPhase_ = false;
        updateScrollOffset();
        mover_->stopMove();
        return;
    }
    updateScrollOffset();
    // Ends the downward move although the lowest bubble is still above the band. With a HUD of 100
    // and the margin of 30 it stops once the offset has fallen to −130.
    if (movingDownPhase_ && state_->grid.getScrollOffset() + upPannelHeight_ + kHudMargin <= 0) {
        movingDownPhase_ = false;
        updateScrollOffset();
        mover_->stopMove();
    }
}

void qam_shiftLayer::finishOpening() {
    scrolledIn_ = true;
    mover_->stopMove();
    board_->setLauncherInFront(false);
    board_->setBroundBox();
    board_->initDownLayer();
    mover_->showBody();
    if (scrolledInHandler_) scrolledInHandler_();
    // Comes after the handler, so a speed set during the opening or by the handler does not last.
    speed_ = kStartSpeed;
    runAction(engine::Sequence::create(engine::DelayTime::create(kInitEndDelay),
                                       engine::CallFunc::create([this] { initEnd(); }), nullptr));
}

void qam_shiftLayer::initEnd() {
    board_->ReadyBubbleinit();
    board_->setReadyBubblesCreated(true);
    // Aiming is released last, once the launcher has been filled.
    board_->setAimingAllowed(true);
}
