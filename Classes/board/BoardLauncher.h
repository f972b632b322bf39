#pragma once

#include "engine/base/Geometry.h"

class qam_GameBubble;

// What the match logic and the aim line need of the board layer beyond the board's state: the
// launcher, whose two bubbles the layer alone moves, refills and shoots.
class BoardLauncher {
  public:
    virtual ~BoardLauncher() = default;

    // Position of a launcher slot in the board layer (1 current bubble, 2 next bubble).
    virtual engine::Vec2 getReadyPos(int slot) const = 0;
    // The bubble about to be shot and the one after it; null when there is none.
    virtual qam_GameBubble* getCurrentBubble() const = 0;
    virtual qam_GameBubble* getNextBubble() const = 0;
    // The launcher bubbles were taken off the board (the level is completing): the launcher forgets
    // them, so that it has nothing left to move, refill or shoot.
    virtual void forgetCurrentBubble() = 0;
};
