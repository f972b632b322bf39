#pragma once

#include "board/RowCol.h"
#include "engine/base/Geometry.h"

// What the aim test needs to know of one bubble on the board.
struct AimObstacle {
    int kindCode = 0;              // kind code of the bubble's type; 1 (air) never blocks
    bool joined = false;           // joined to the board; flying and falling bubbles are not
    engine::Vec2 displayPosition;  // the display node's position, without the scroll offset
    RowCol cell;                   // the bubble's grid cell
    int armatureFileCount = 0;     // above 0, like a gem (kind code 6), blocks the neighbour cells too
};
