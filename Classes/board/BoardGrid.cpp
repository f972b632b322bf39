#include "board/BoardGrid.h"

#include <cfloat>

#include "board/BubbleKinds.h"

void BoardGrid::clear() {
    bubbles_.clear();
    bottomPieces_.clear();
}

engine::Vec2 BoardGrid::getPosByRowAndCol(int row, int col) const {
    const double x = 2 * col * kBubbleRadius + kBubbleRadius + (row % 2) * kBubbleRadius + kLeftMargin;
    const double y = static_cast<double>(windowHeight_) -
                     (2 * row * kBubbleRadius * kRowPitchFactor + kBubbleRadius) +
                     static_cast<double>(scrollOffset_);
    return engine::Vec2(static_cast<float>(x), static_cast<float>(y));
}

RowCol BoardGrid::GetByPosRowCol(int x, int y) const {
    const engine::Vec2 point(static_cast<float>(x), static_cast<float>(y));
    float best = FLT_MAX;
    RowCol result(-1, -1);
    for (int row = 0; row < kBoardRows; ++row) {
        for (int col = 0; col < columnsInRow(row); ++col) {
            if (!bubbles_.isEmpty(row, col)) continue;
            const float distance = getPosByRowAndCol(row, col).distance(point);
            if (distance <= best) {
                best = distance;
                result = RowCol(row, col);
            }
        }
    }
    return result;
}

bool BoardGrid::blocksAim(const AimObstacle& obstacle, int x, int y) const {
    if (obstacle.kindCode == kAirKind || !obstacle.joined) return false;
    const engine::Vec2 point(static_cast<float>(x), static_cast<float>(y));
    const engine::Vec2 centre = obstacle.displayPosition + engine::Vec2(0, scrollOffset_);
    if (centre.distance(point) < kAimClearance) return true;
    if (obstacle.armatureFileCount <= 0 && obstacle.kindCode != kGemKind) return false;
    RowCol around[6];
    const int count = neighboursOf(obstacle.cell.row, obstacle.cell.col, around);
    for (int i = 0; i < count; ++i) {
        if (getPosByRowAndCol(around[i].row, around[i].col).distance(point) < kAimClearance) return true;
    }
    return false;
}
