#pragma once

#include "board/BoardGrid.h"
#include "board/RowCol.h"
#include "engine/base/Geometry.h"

class qam_GameBubble;

// What a bubble needs of the board it lives on: the cell grids and their geometry, the launcher
// slots, and the reactions of the board's companions (level controller, match logic, bottom
// pieces) to a bubble that pops. The board layer implements it; a bubble keeps a plain pointer.
class qam_BubbleBoard {
  public:
    // The sounds a bubble asks the level controller for.
    enum class BubbleSound { Pop, Lightning, Rock, BlackHole, Bomb, Fire };

    virtual ~qam_BubbleBoard() = default;

    // Cells, their contents, their centres and the board scroll offset.
    virtual const BoardGrid& getBoardGrid() const = 0;
    // Position of a launcher slot in the board layer (1 current bubble, 2 next bubble).
    virtual engine::Vec2 getReadyPos(int slot) const = 0;
    // The bottom piece under the cell, if there is one, plays its hit.
    virtual void playBottomPieceHit(const RowCol& cell) = 0;

    // Level controller: goal counting when a pop starts, the score of a popped bubble (`at` in
    // board coordinates, scroll offset included), the moment a removal animation shows the bubble
    // leaving (goal items fly from there), and the game's sound effects.
    virtual void sureRemoveBubble(qam_GameBubble* bubble) = 0;
    virtual void addScore(int points, const engine::Vec2& at, qam_GameBubble* bubble) = 0;
    virtual void showRemoveBubble(qam_GameBubble* bubble) = 0;
    virtual void playBubbleSound(BubbleSound sound) = 0;

    // Match logic: rocks and clouds around a popping bubble; the row of a lightning bubble (true
    // when the bubble is one); dropping whatever is no longer held from row 0.
    virtual void RoundBallcheck(qam_GameBubble* bubble) = 0;
    virtual bool LightningBallcheck(qam_GameBubble* bubble) = 0;
    virtual void dropCutOffBubbles() = 0;
};
