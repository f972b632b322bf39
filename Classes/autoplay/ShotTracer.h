#pragma once

#include <array>
#include <cstdint>

#include "autoplay/PlanBoard.h"
#include "board/BoardGrid.h"
#include "board/RowCol.h"

// Where a shot goes and what it meets first.
struct ShotPath {
    enum class Meets {
        Bubble,   // a bubble on the board (`touched`)
        Ceiling,  // the ceiling bar
        Top,      // nothing: the shot left the screen upwards, or a fireball burnt its way to the top
    };
    static constexpr int kMaxPassed = 48;

    Meets meets = Meets::Top;
    RowCol touched{-1, -1};
    // The empty cell nearest to where the shot was when it met something: where it is fixed.
    RowCol landing{-1, -1};
    int bounces = 0;
    // Air bubbles the shot popped on its way, or every bubble a fireball burnt.
    std::array<RowCol, kMaxPassed> passed{};
    int passedCount = 0;

    // Same cell met, same landing, same bubbles passed: the same shot for the planner.
    bool sameOutcome(const ShotPath& other) const;
};

// Follows shots through a board the way the game's physics moves them: the aim path from the
// launcher with its folds at the walls, one physics step of the shot at a time. A shot meets the
// first bubble whose body its circle overlaps after a step (the game's obstacle test at the two
// circles' distance) and is fixed in the empty cell nearest to where it was at that moment (the
// game's landing cell). Air bubbles pop and let it pass; a fireball burns through everything
// but a gem.
class ShotTracer {
  public:
    // The board is read, not copied: it must outlive the tracer and stay as it was. Cell centres
    // come from `geometry` (the board's window height and scroll offset), which must outlive it too.
    ShotTracer(const PlanBoard& board, const BoardGrid& geometry);

    // The path of a shot fired at `angle` (radians, counter-clockwise from +x).
    ShotPath trace(float angle, ShotKind shot) const;

    // A shot's circle meets a board bubble's when their centres are closer than this.
    static float contactDistance();
    // How far a shot moves in one 1/60 s frame.
    static float stepLength();

  private:
    // The nearest bubble with a body that a shot at `point` overlaps, by the order in which the
    // game handles contacts of one step; (-1, -1) for none. Cells in `skip` are gone already.
    RowCol overlapped(const engine::Vec2& point, const ShotPath& path, bool fireball) const;

    const PlanBoard& board_;
    const BoardGrid& geometry_;
    // Below this no bubble can be met: the steps there are not checked.
    float lowestReach_ = 0;
    // The centre of cell (0, 0).
    float rowZeroY_ = 0;
    float columnZeroX_ = 0;
    // Per row, a bit for each column whose bubble has a body.
    std::array<uint16_t, kBoardRows> rowBodies_{};
    bool hasGems_ = false;
};
