/*
 * Turns cells into points and points into cells for a staggered grid whose odd rows sit half a
 * bubble to the right. getPosByRowAndCol supplies the cell centres for the nearest-cell search and
 * the aim test, and nearestRow inverts its y to give that search a starting row. A change to the
 * vertical layout must therefore be made in both.
 */
#include "board/BoardGrid.h"

#include <cmath>

#include "board/BubbleKinds.h"

void BoardGrid::clear() {
    bubbles_.clear();
    bottomPieces_.clear();
}

engine::Vec2 BoardGrid::getPosByRowAndCol(int row, int col) const {
    // Row 0, column 0 is centred at x = 35, and row 1, column 0 at x = 67.5.
    const double x = 2 * col * kBubbleRadius + kBubbleRadius + (row % 2) * kBubbleRadius + kLeftMargin;
    const double y = static_cast<double>(windowHeight_) -
                     (2 * row * kBubbleRadius * kRowPitchFactor + kBubbleRadius) +
                     static_cast<double>(scrollOffset_);
    return engine::Vec2(static_cast<float>(x), static_cast<float>(y));
}

RowCol BoardGrid::GetByPosRowCol(int x, int y) const {
    return nearestEmptyCell(engine::Vec2(static_cast<float>(x), static_cast<float>(y)),
                            [this](int row, int col) { return bubbles_.isEmpty(row, col); });
}

int BoardGrid::nearestRow(float y) const {
    const double row = (static_cast<double>(windowHeight_) + scrollOffset_ - kBubbleRadius - y) / kRowPitch;
    // Both clamps come before lround, so a far-off y cannot overflow the int; the negated test
    // also sends NaN to row 0.
    if (!(row > 0)) return 0;
    if (row >= kBoardRows - 1) return kBoardRows - 1;
    return static_cast<int>(std::lround(row));
}

bool BoardGrid::blocksAim(const AimObstacle& obstacle, int x, int y) const {
    return blocksAim(obstacle, engine::Vec2(static_cast<float>(x), static_cast<float>(y)), kAimClearance);
}

bool BoardGrid::blocksAim(const AimObstacle& obstacle, const engine::Vec2& point, float clearance) const {
    if (obstacle.kindCode == kAirKind || !obstacle.joined) return false;
    const engine::Vec2 centre = obstacle.displayPosition + engine::Vec2(0, scrollOffset_);
    if (centre.distance(point) < clearance) return true;
    // Neighbour cells count whether or not they are occupied. With a clearance of 51.5, a point 60
    // to the right of a gem clears its centre but is only 5 from the next cell's centre, 65 away,
    // so it is blocked.
    if (obstacle.armatureFileCount <= 0 && obstacle.kindCode != kGemKind) return false;
    return forEachNeighbour(obstacle.cell, [&](const RowCol& around) {
        return getPosByRowAndCol(around.row, around.col).distance(point) < clearance;
    });
}
