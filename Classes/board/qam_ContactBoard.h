#pragma once

#include "board/RowCol.h"

// What the contact listener needs of the board layer: the nearest free cell and a place to keep
// the cell where the flying bubble will land.
class qam_ContactBoard {
  public:
    virtual ~qam_ContactBoard() = default;

    // The empty cell nearest to (x, y), in the board layer's coordinates.
    virtual RowCol GetByPosRowCol(int x, int y) const = 0;
    // Replaces the landing cell that the match logic reads after the step.
    virtual void SetLandingCell(const RowCol& cell) = 0;
};
