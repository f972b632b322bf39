#pragma once

#include <cmath>
#include <limits>

#include "board/AimObstacle.h"
#include "board/CellGrid.h"
#include "board/RowCol.h"
#include "engine/base/Geometry.h"

class qam_GameBubble;
class qam_GameBubbleDown;

// The board's cells: what lies in each one, and where each one is on the screen. Positions are in
// the board layer's coordinates (design points) and follow the board scroll offset.
class BoardGrid {
  public:
    static constexpr double kBubbleRadius = 32.5;
    static constexpr double kLeftMargin = 2.5;
    // Deliberately not sqrt(3) / 2: the board was laid out with this value.
    static constexpr double kRowPitchFactor = 0.8657598394923444;
    static constexpr double kRowPitch = 2 * kBubbleRadius * kRowPitchFactor;
    // Closer than this to a fixed bubble's centre, a point is not clear for the aim line.
    static constexpr float kAimClearance = 51.5f;

    // `windowHeight` is the height of the engine window in design points: row 0 hangs from it.
    explicit BoardGrid(float windowHeight = 0) : windowHeight_(windowHeight) {}

    void setWindowHeight(float height) { windowHeight_ = height; }
    float getWindowHeight() const { return windowHeight_; }
    void setScrollOffset(float offset) { scrollOffset_ = offset; }
    float getScrollOffset() const { return scrollOffset_; }

    CellGrid<qam_GameBubble>& bubbles() { return bubbles_; }
    const CellGrid<qam_GameBubble>& bubbles() const { return bubbles_; }
    CellGrid<qam_GameBubbleDown>& bottomPieces() { return bottomPieces_; }
    const CellGrid<qam_GameBubbleDown>& bottomPieces() const { return bottomPieces_; }
    // Empties every slot of both grids.
    void clear();

    // Centre of the cell, scroll offset included. No bounds check: cells off the board have
    // positions too (the parity of a negative odd row is -1).
    engine::Vec2 getPosByRowAndCol(int row, int col) const;

    // The empty cell whose centre is nearest to (x, y); of equally near cells the later one in
    // row-then-column order wins. (-1, -1) when no cell is empty.
    RowCol GetByPosRowCol(int x, int y) const;
    // The same for any point and any idea of which cells are empty: `isEmpty(row, col)`.
    template <class IsEmpty>
    RowCol nearestEmptyCell(const engine::Vec2& point, const IsEmpty& isEmpty) const;

    // True when `obstacle` keeps the aim line from passing through (x, y).
    bool blocksAim(const AimObstacle& obstacle, int x, int y) const;
    // True when a circle centred at `point` comes closer than `clearance` to `obstacle`: to its
    // centre or, for a gem or a kind with armature files, to the centre of a neighbour cell.
    bool blocksAim(const AimObstacle& obstacle, const engine::Vec2& point, float clearance) const;

  private:
    // The row whose centre line is nearest to y, on the board.
    int nearestRow(float y) const;

    float windowHeight_;
    float scrollOffset_ = 0;
    CellGrid<qam_GameBubble> bubbles_;
    CellGrid<qam_GameBubbleDown> bottomPieces_;
};

template <class IsEmpty>
RowCol BoardGrid::nearestEmptyCell(const engine::Vec2& point, const IsEmpty& isEmpty) const {
    // Rows are searched outward from the nearest one. A row whose centre line lies farther from
    // the point than the best cell so far holds no nearer cell, and neither does any row beyond
    // it. Ties go to the later cell, as a scan of every cell keeping each one at most as near.
    float best = std::numeric_limits<float>::max();
    RowCol result(-1, -1);
    const auto searchRow = [&](int row) {
        const float rowDistance = std::fabs(getPosByRowAndCol(row, 0).y - point.y);
        // The margin keeps a rounding of the square root from ever hiding an equally near cell.
        if (rowDistance > best * 1.0001f) return false;
        for (int col = 0; col < columnsInRow(row); ++col) {
            if (!isEmpty(row, col)) continue;
            const float distance = getPosByRowAndCol(row, col).distance(point);
            const bool later = row > result.row || (row == result.row && col > result.col);
            if (distance < best || (distance == best && later)) {
                best = distance;
                result = RowCol(row, col);
            }
        }
        return true;
    };
    const int start = nearestRow(point.y);
    searchRow(start);
    for (int row = start - 1; row >= 0 && searchRow(row); --row) {
    }
    for (int row = start + 1; row < kBoardRows && searchRow(row); ++row) {
    }
    return result;
}
