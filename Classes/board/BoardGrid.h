#pragma once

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

    // The empty cell whose centre is nearest to (x, y), scanning rows top to bottom and each row
    // left to right; of equally near cells the later one wins. (-1, -1) when no cell is empty.
    RowCol GetByPosRowCol(int x, int y) const;

    // True when `obstacle` keeps the aim line from passing through (x, y).
    bool blocksAim(const AimObstacle& obstacle, int x, int y) const;

  private:
    float windowHeight_;
    float scrollOffset_ = 0;
    CellGrid<qam_GameBubble> bubbles_;
    CellGrid<qam_GameBubbleDown> bottomPieces_;
};
