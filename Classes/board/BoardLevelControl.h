#pragma once

#include "board/qam_BubbleBoard.h"
#include "engine/base/Geometry.h"

class qam_GameBubble;

// What the board layer needs of the level controller that created it: the shot count, the goal,
// the swap sound, and the reactions to a bubble that pops (forwarded from the bubbles).
class BoardLevelControl {
  public:
    virtual ~BoardLevelControl() = default;

    // Shots left.
    virtual int getLaveBubbleNum() const = 0;
    // Counts shots as fired.
    virtual void reduceBubble(int shots) = 0;
    virtual bool isGameWin() const = 0;
    // Progress towards the level's goal; the launcher swaps only while the goal is not met.
    virtual int getGoalCount() const = 0;
    virtual int getGoalTarget() const = 0;
    virtual void SwitchBubblemusic() = 0;

    virtual void sureRemoveBubble(qam_GameBubble* bubble) = 0;
    virtual void addScore(int points, const engine::Vec2& at, qam_GameBubble* bubble) = 0;
    virtual void showRemoveBubble(qam_GameBubble* bubble) = 0;
    virtual void playBubbleSound(qam_BubbleBoard::BubbleSound sound) = 0;
};
