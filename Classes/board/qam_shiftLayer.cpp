#include "board/qam_shiftLayer.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/BoardTags.h"
#include "board/LevelLayout.h"
#include "board/LevelWorld.h"
#include "board/qam_GameBubble.h"
#include "board/qam_GameBubbleDown.h"
#include "board/qam_MoveLayerUtility.h"
#include "board/qam_atlasMapLayer.h"
#include "data/qam_planeData.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/physics/Box2DCompat.h"
#include "engine/scene/Director.h"

qam_shiftLayer* qam_shiftLayer::create(qam_atlasMapLayer* board) {
    auto* layer = new qam_shiftLayer();
    return engine::createAutoreleased(layer, layer->Init(board));
}

bool qam_shiftLayer::Init(qam_atlasMapLayer* board) {
    if (!Node::init() || !board || !board->getAnchorBody()) return false;
    board_ = board;
    anchor_ = board->getAnchorBody();
    speed_ = kStartSpeed;

    const engine::Size& visible = engine::Director::getInstance().getVisibleSize();
    const float factor =
        visible.height / visible.width > kTallScreenRatio ? kTallBandFactor : kWideBandFactor;
    upperBound_ = static_cast<int>(std::floor(visible.height * factor + kBandHalfHeight));
    lowerBound_ = static_cast<int>(std::floor(visible.height * factor - kBandHalfHeight));

    board->placeLevelBubbles();
    placeBottomPieces();
    board->setLauncherInFront(true);

    mover_ = qam_MoveLayerUtility::create(board, this);
    if (!mover_) return false;
    addChild(mover_);
    initBackgroundPos();
    return true;
}

void qam_shiftLayer::placeBottomPieces() {
    layOnGrid(qam_planeData::getInstance()->tileList, board_->getGrid().bottomPieces(), "tile",
              qam_planeData::levelFileName(board_->getLevel()), [this](const DOWNDATA& entry) {
                  qam_GameBubbleDown* piece = qam_GameBubbleDown::create(entry, board_);
                  if (!piece) return piece;
                  piece->setPosition(board_->getPosByRowAndCol(entry.x, entry.y));
                  board_->addChild(piece, kBottomPieceZOrder);
                  piece->setRowColIndex(entry.x, entry.y);
                  return piece;
              });
}

void qam_shiftLayer::keepBottomPiecesOnTheirCells() {
    const CellGrid<qam_GameBubbleDown>& pieces = board_->getGrid().bottomPieces();
    // Most levels hold few pieces, or none: only the rows that hold one are visited.
    for (int row = 0; row <= pieces.lastOccupiedRow(); ++row) {
        if (pieces.countInRow(row) == 0) continue;
        for (int col = 0; col < columnsInRow(row); ++col) {
            if (qam_GameBubbleDown* piece = pieces.at(row, col))
                piece->setPosition(board_->getPosByRowAndCol(row, col));
        }
    }
}

void qam_shiftLayer::initBackgroundPos() {
    if (measure() < lowerBound_) mover_->initMoveUp();
}

float qam_shiftLayer::measure() {
    lowestY_ = mover_->getLowestY();
    lowestRow_ = mover_->getLowestRow();
    return lowestY_;
}

void qam_shiftLayer::updateScrollOffset() {
    const float half = engine::Director::getInstance().getVisibleSize().height / 2;
    board_->setScrollOffset(anchor_->GetPosition().y * LevelWorld::kPointsPerMetre - half);
}

void qam_shiftLayer::update(float dt) {
    updateScrollOffset();
    lowestRow_ = mover_->getLowestRow();
    if (board_->getSomethingFlying() && board_->getQueueBusy()) return;
    // A motion under way waits too: bubbles being cleared keep their places until they are gone.
    if (boardIsClearing()) return;
    upBackground();
    keepBottomPiecesOnTheirCells();
    mover_->up_update(dt);
    mover_->down_update(dt);
}

bool qam_shiftLayer::boardIsClearing() const {
    for (b2Body* body = board_->getWorld()->GetBodyList(); body; body = body->GetNext()) {
        engine::Node* node = engine::userData<engine::Node>(body);
        if (!node || node->getTag() != kBubbleDisplayTag) continue;
        // Tag 8888 is only ever given to a bubble's display, which the bubble holds as its child.
        auto* bubble = static_cast<qam_GameBubble*>(node->getParent());
        if (bubble && (bubble->getIsShanDianRemoving() || bubble->getIsWaitRemove())) return true;
    }
    return false;
}

void qam_shiftLayer::upBackground() {
    measure();
    if (!scrolledIn_) {
        if (lowestY_ >= lowerBound_) finishOpening();
        return;
    }
    mover_->showVisibleBubble();
    if (lowestY_ < lowerBound_) {
        movingUpPhase_ = true;
        mover_->moveUp();
    }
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
    if (movingDownPhase_ && board_->getScrollOffset() + upPannelHeight_ + kHudMargin <= 0) {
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
    speed_ = kStartSpeed;
    runAction(engine::Sequence::create(engine::DelayTime::create(kInitEndDelay),
                                       engine::CallFunc::create([this] { initEnd(); }), nullptr));
}

void qam_shiftLayer::initEnd() {
    board_->ReadyBubbleinit();
    board_->setReadyBubblesCreated(true);
    board_->setAimingAllowed(true);
}
