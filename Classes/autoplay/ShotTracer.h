#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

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

class ShotTracer;

// A set of cells, by row.
class CellRows {
  public:
    void clear();
    void add(int row, unsigned columns);
    bool meets(const CellRows& other) const;

  private:
    int firstRow_ = kBoardRows;
    int lastRow_ = -1;
    // Per row, a bit for each column.
    std::array<uint16_t, kBoardRows> columns_{};
};

// The cells that shots tried on a board changed in a way that can change where a later shot goes:
// what bubble they hold, whether it has a body or where that stands.
class MovedCells {
  public:
    void clear();
    // `centre`: the cell's centre on the board; `emptyNow`: whether it is empty after the change.
    void add(const RowCol& cell, const engine::Vec2& centre, bool emptyNow);

  private:
    friend class ShotReads;

    struct Moved {
        RowCol cell;
        engine::Vec2 centre;
        bool emptyNow;
    };
    CellRows cells_;
    std::vector<Moved> list_;
};

// What a shot's way depended on: the steps at which it looked for bubbles, the cells near them and
// the empty cell it was fixed in, nearest to where it stopped. It goes the same way on any board on
// which it looks at the same steps, the cells near them are as they were, its landing cell is
// still empty and no cell as near is newly empty.
class ShotReads {
  public:
    // Whether the shot goes the same way on the board `tracer` follows shots through, on which
    // `moved` changed since this shot was traced.
    bool holds(const ShotTracer& tracer, const MovedCells& moved) const;

  private:
    friend class ShotTracer;

    void clear();
    void landed(const RowCol& cell, const engine::Vec2& at, float distance);
    // Whether the shot would be fixed elsewhere once `moved` changed.
    bool movesLanding(const MovedCells::Moved& moved) const;

    bool gems_ = false;
    // Where the last step not looked at and the first one looked at were (infinite: none).
    float lastUnchecked_ = -std::numeric_limits<float>::infinity();
    float firstChecked_ = std::numeric_limits<float>::infinity();
    CellRows near_;
    bool searched_ = false;  // for its landing cell
    RowCol landing_{-1, -1};
    engine::Vec2 stoppedAt_;
    float landingDistance_ = 0;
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
    // The same into `path`, whose list of passed bubbles is written over only as far as it goes.
    void trace(float angle, ShotKind shot, ShotPath& path) const;
    // The same, writing down into `reads` the cells the shot's way depended on.
    void trace(float angle, ShotKind shot, ShotPath& path, ShotReads& reads) const;

    // A shot's circle meets a board bubble's when their centres are closer than this.
    static float contactDistance();
    // How far a shot moves in one 1/60 s frame.
    static float stepLength();

  private:
    friend class ShotReads;

    // The rows and the column about under a point: the cells a shot there may overlap.
    struct Window {
        int firstRow;
        int lastRow;
        int nearCol;
    };
    Window windowAt(const engine::Vec2& point) const;
    // Of `row`, the columns of the window at most a window's reach away from `nearCol`.
    unsigned windowColumns(int row, int nearCol) const;
    void follow(float angle, ShotKind shot, ShotPath& path, ShotReads* reads) const;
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
