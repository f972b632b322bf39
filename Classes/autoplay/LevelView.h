#pragma once

#include "autoplay/PlanBoard.h"
#include "autoplay/ShotPlanner.h"
#include "engine/base/Geometry.h"

class qam_GameBubble;
class qam_GameBubbleLayer;
class qam_atlasMapLayer;
class qam_shiftLayer;

namespace engine {
class Widget;
}

// The running level as the autoplay player sees it on the screen. It is looked up in the running
// scene for each frame and never kept: a level may end, and its nodes go, on any frame.
class LevelView {
  public:
    // The level of the running scene; not valid when no level runs.
    static LevelView find();

    bool valid() const { return controller_ && board_; }
    int level() const;
    int shotsLeft() const;
    // The level's end has begun or been decided: nothing more to play.
    bool over() const;

    // The launcher could fire its bubble now, and the board stands still for a prediction: no
    // shot flies, the launcher is not moving its bubbles, nothing waits to pop or is clearing its
    // row, and the scrolling is not moving the board.
    bool readyToShoot() const;
    // A tap on the launcher would swap its bubbles now.
    bool canSwap() const;
    float scrollOffset() const;
    // The board is still scrolling in at the start of the level: a finger held on it speeds that up.
    bool scrollingIn() const;

    // The board as the planner works on it.
    void read(PlanBoard& out) const;
    // What the player may do before it shoots: swap, and spend the skills it owns.
    PlanChoices choices() const;

    // A picture page of the tutorial stands over the level. Its Next button is at `next` once it has
    // grown in; until then `next` is left as it was and `hasNext` false.
    bool tutorialPage(engine::Vec2& next, bool& hasNext) const;

    // Screen points (the scene's) a touch goes to: a point in the direction `angle` (radians) from
    // the bubble about to be shot, far enough to fire; the launcher's middle, where a tap swaps.
    engine::Vec2 aimPoint(float angle) const;
    engine::Vec2 launcherPoint() const;
    // The middle of the board, clear of the HUD and the launcher.
    engine::Vec2 boardPoint() const;
    // The HUD's picture of a skill (0 bomb, 1 fireball, 2 rainbow), where a tap spends one.
    engine::Vec2 skillPoint(int skill) const;

  private:
    const engine::Widget* skillPicture(int skill) const;

    LevelView(qam_GameBubbleLayer* controller, qam_atlasMapLayer* board, qam_shiftLayer* scrolling)
        : controller_(controller), board_(board), scrolling_(scrolling) {}

    qam_GameBubbleLayer* controller_ = nullptr;
    qam_atlasMapLayer* board_ = nullptr;
    qam_shiftLayer* scrolling_ = nullptr;
};
