#include "board/qam_MoveLayerUtility.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "board/BoardState.h"
#include "board/LevelWorld.h"
#include "board/RowCol.h"
#include "board/qam_GameBubble.h"
#include "board/qam_shiftLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

namespace {

// Visits the grid bubbles of rows [firstRow, endRow), top to bottom and each row left to right.
template <class F>
void forEachGridBubble(const BoardState& state, int firstRow, int endRow, F&& visit) {
    const CellGrid<qam_GameBubble>& grid = state.grid.bubbles();
    endRow = std::min(endRow, grid.lastOccupiedRow() + 1);
    for (int row = std::max(firstRow, 0); row < endRow; ++row) {
        if (grid.countInRow(row) == 0) continue;
        for (int col = 0; col < columnsInRow(row); ++col) {
            if (qam_GameBubble* bubble = grid.at(row, col)) visit(bubble, row, col);
        }
    }
}

template <class F>
void forEachGridBubble(const BoardState& state, F&& visit) {
    forEachGridBubble(state, 0, kBoardRows, visit);
}

void putToSleep(qam_GameBubble* bubble) {
    bubble->setIsSleep(true);
    if (bubble->getIsShow()) bubble->concealBody();
}

void wakeUp(qam_GameBubble* bubble) {
    bubble->setIsSleep(false);
    if (!bubble->getIsShow()) bubble->showBody();
}

}  // namespace

qam_MoveLayerUtility* qam_MoveLayerUtility::create(BoardState& state, qam_shiftLayer* scrolling) {
    auto* mover = new qam_MoveLayerUtility();
    return engine::createAutoreleased(mover, mover->Init(state, scrolling));
}

bool qam_MoveLayerUtility::Init(BoardState& state, qam_shiftLayer* scrolling) {
    if (!Node::init() || !scrolling) return false;
    state_ = &state;
    scrolling_ = scrolling;
    return state.anchor != nullptr;
}

float qam_MoveLayerUtility::getLowestY() {
    const BoardGrid& grid = state_->grid;
    const CellGrid<qam_GameBubble>& cells = grid.bubbles();
    const int bottom = cells.lastOccupiedRow();
    if (bottom < 0) return kNoBubbleY;
    const float offset = grid.getScrollOffset();
    // Rows higher up cannot hold the lowest bubble once their cells lie well above the lowest
    // display found so far, so the search stops there instead of visiting the whole board.
    float found = kNoBubbleY;
    int top = bottom;
    for (int row = bottom; row >= 0; --row) {
        if (grid.getPosByRowAndCol(row, 0).y > found + kLowestSearchSlack) break;
        top = row;
        for (int col = 0; col < columnsInRow(row); ++col) {
            const qam_GameBubble* bubble = cells.at(row, col);
            if (bubble && bubble->getDisplay())
                found = std::min(found, bubble->getDisplay()->getPositionY() + offset);
        }
    }

    float lowest = kNoBubbleY;
    forEachGridBubble(*state_, top, bottom + 1, [&](qam_GameBubble* bubble, int row, int col) {
        if (!bubble->getDisplay()) return;
        const float y = bubble->getDisplay()->getPositionY() + offset;
        if (y >= lowest) return;
        lowest = y;
        lowestRow_ = row;
        // A wide outline reaches into the neighbour cells; their centres count as its bottom.
        if (bubble->getType().armatureFileCount <= 0 && bubble->getKindCode() != 6) return;
        forEachNeighbour(RowCol(row, col), [&](const RowCol& around) {
            if (cells.isEmpty(around.row, around.col)) return;
            const float aroundY = grid.getPosByRowAndCol(around.row, around.col).y;
            if (aroundY < lowest) {
                lowest = aroundY;
                lowestRow_ = around.row;
            }
        });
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
    state_->anchor->SetTransform(b2Vec2(x, state_->anchor->GetPosition().y + metres), 0);
    placeContainer();
}

void qam_MoveLayerUtility::placeContainer() {
    if (engine::Node* container = state_->container)
        container->setPosition(0, state_->grid.getScrollOffset());
}

void qam_MoveLayerUtility::showVisibleBubble() {
    const CellGrid<qam_GameBubble>& cells = state_->grid.bubbles();
    // Rows [0, asleepEnd) sleep; the rows below are awake.
    const int asleepEnd = std::clamp(lowestRow_ - kAwakeRows, 0, kBoardRows);
    // A sleeping row stays settled until a cell of it changes; rows that have just left the awake
    // band (all rows, the first time) are settled now.
    const int keptAsleep = asleepSettled_ ? std::min(asleepRowsEnd_, asleepEnd) : 0;
    for (int row = 0; row < keptAsleep; ++row) {
        if (cells.rowVersion(row) == settledVersions_[row]) continue;
        forEachGridBubble(*state_, row, row + 1,
                          [](qam_GameBubble* bubble, int, int) { putToSleep(bubble); });
    }
    forEachGridBubble(*state_, keptAsleep, asleepEnd,
                      [](qam_GameBubble* bubble, int, int) { putToSleep(bubble); });
    // The awake band is small: every bubble in it is checked on every call.
    forEachGridBubble(*state_, asleepEnd, kBoardRows,
                      [](qam_GameBubble* bubble, int, int) { wakeUp(bubble); });
    for (int row = 0; row < asleepEnd; ++row) settledVersions_[row] = cells.rowVersion(row);
    asleepRowsEnd_ = asleepEnd;
    asleepSettled_ = true;
}

void qam_MoveLayerUtility::showBody() {
    asleepSettled_ = false;
    // The next frame's band keeping takes the bodies of the rows far above the lowest row away again
    // right after one step. Those bodies are still made, in the same order (the broad phase, and so
    // the order of every later contact, stays as it was), but asleep, without springs and without
    // contacts, so that the step has nothing to do for them.
    const int asleepEnd = std::clamp(lowestRow_ - kAwakeRows, 0, kBoardRows);
    forEachGridBubble(*state_, [&](qam_GameBubble* bubble, int row, int col) {
        if (row < asleepEnd) {
            bubble->showBody2Unjoined();
            if (bubble->GetBody()) state_->passingBodies().add(bubble->GetBody());
        } else {
            bubble->showBody2();
        }
        if (engine::Node* display = bubble->getDisplay()) {
            display->setVisible(true);
            display->setPosition(state_->displayPosition(RowCol(row, col)));
        }
    });
}

void qam_MoveLayerUtility::concealBody() {
    asleepSettled_ = false;
    forEachGridBubble(*state_, [](qam_GameBubble* bubble, int, int) { bubble->removeBody(); });
}
