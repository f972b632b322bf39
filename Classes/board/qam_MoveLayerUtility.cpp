#include "board/qam_MoveLayerUtility.h"

#include <box2d/box2d.h>

#include "board/LevelWorld.h"
#include "board/RowCol.h"
#include "board/qam_GameBubble.h"
#include "board/qam_atlasMapLayer.h"
#include "board/qam_shiftLayer.h"
#include "engine/scene/Director.h"

namespace {

template <class F>
void forEachGridBubble(qam_atlasMapLayer* board, F&& visit) {
    const CellGrid<qam_GameBubble>& grid = board->getGrid().bubbles();
    for (int row = 0; row < kBoardRows; ++row) {
        for (int col = 0; col < columnsInRow(row); ++col) {
            if (qam_GameBubble* bubble = grid.at(row, col)) visit(bubble, row, col);
        }
    }
}

}  // namespace

qam_MoveLayerUtility* qam_MoveLayerUtility::create(qam_atlasMapLayer* board, qam_shiftLayer* scrolling) {
    auto* mover = new qam_MoveLayerUtility();
    return engine::createAutoreleased(mover, mover->Init(board, scrolling));
}

bool qam_MoveLayerUtility::Init(qam_atlasMapLayer* board, qam_shiftLayer* scrolling) {
    if (!Node::init() || !board || !scrolling) return false;
    board_ = board;
    scrolling_ = scrolling;
    anchor_ = board->getAnchorBody();
    return anchor_ != nullptr;
}

float qam_MoveLayerUtility::getLowestY() {
    const BoardGrid& grid = board_->getGrid();
    const float offset = grid.getScrollOffset();
    float lowest = kNoBubbleY;
    forEachGridBubble(board_, [&](qam_GameBubble* bubble, int row, int col) {
        if (!bubble->getDisplay()) return;
        const float y = bubble->getDisplay()->getPositionY() + offset;
        if (y >= lowest) return;
        lowest = y;
        lowestRow_ = row;
        // A wide outline reaches into the neighbour cells; their centres count as its bottom.
        if (bubble->getType().armatureFileCount <= 0 && bubble->getKindCode() != 6) return;
        RowCol around[6];
        const int count = neighboursOf(row, col, around);
        for (int i = 0; i < count; ++i) {
            if (grid.bubbles().isEmpty(around[i].row, around[i].col)) continue;
            const float aroundY = grid.getPosByRowAndCol(around[i].row, around[i].col).y;
            if (aroundY < lowest) {
                lowest = aroundY;
                lowestRow_ = around[i].row;
            }
        }
    });
    return lowest;
}

void qam_MoveLayerUtility::moveUp() {
    scrolling_->setMoving(true);
    movingUp_ = true;
}

void qam_MoveLayerUtility::moveDown() {
    scrolling_->setMoving(true);
    movingDown_ = true;
}

void qam_MoveLayerUtility::initMoveUp() {
    moveUp();
    scrolling_->setSpeed(scrolling_->getSpeed() * qam_shiftLayer::kOpeningBoost);
    concealBody();
}

void qam_MoveLayerUtility::stopMove() {
    scrolling_->setMoving(false);
    movingUp_ = false;
    movingDown_ = false;
    placeContainer();
}

void qam_MoveLayerUtility::up_update(float) {
    if (!movingUp_) return;
    if (getLowestY() >= scrolling_->getLowerBound()) {
        stopMove();
        return;
    }
    moveAnchorBy(scrolling_->getSpeed());
}

void qam_MoveLayerUtility::down_update(float) {
    if (!movingDown_) return;
    if (getLowestY() <= scrolling_->getUpperBound()) {
        stopMove();
        return;
    }
    moveAnchorBy(-scrolling_->getSpeed());
}

void qam_MoveLayerUtility::moveAnchorBy(float metres) {
    const float x = engine::Director::getInstance().getVisibleSize().width / 2 / LevelWorld::kPointsPerMetre;
    anchor_->SetTransform(b2Vec2(x, anchor_->GetPosition().y + metres), 0);
    placeContainer();
}

void qam_MoveLayerUtility::placeContainer() {
    if (engine::Node* container = board_->getBubbleContainer()) {
        container->setPosition(0, board_->getScrollOffset());
    }
}

void qam_MoveLayerUtility::showVisibleBubble() {
    const int highestAwake = lowestRow_ - kAwakeRows;
    forEachGridBubble(board_, [&](qam_GameBubble* bubble, int row, int) {
        if (row < highestAwake) {
            bubble->setIsSleep(true);
            if (bubble->getIsShow()) bubble->concealBody();
        } else {
            bubble->setIsSleep(false);
            if (!bubble->getIsShow()) bubble->showBody();
        }
    });
}

void qam_MoveLayerUtility::showBody() {
    const BoardGrid& grid = board_->getGrid();
    forEachGridBubble(board_, [&](qam_GameBubble* bubble, int row, int col) {
        bubble->showBody2();
        if (engine::Node* display = bubble->getDisplay()) {
            display->setVisible(true);
            display->setPosition(grid.getPosByRowAndCol(row, col) - engine::Vec2(0, grid.getScrollOffset()));
        }
    });
}

void qam_MoveLayerUtility::concealBody() {
    forEachGridBubble(board_, [](qam_GameBubble* bubble, int, int) { bubble->removeBody(); });
}
