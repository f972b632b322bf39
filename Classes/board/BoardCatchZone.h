#pragma once

#include "board/RowCol.h"
#include "engine/base/Geometry.h"

// What the board layer needs of the catch zone below the board and of the bottom pieces under its
// cells.
class BoardCatchZone {
  public:
    virtual ~BoardCatchZone() = default;

    // The bottom piece under the cell, if there is one, plays its hit.
    virtual void playBottomPieceHit(const RowCol& cell) = 0;
};
