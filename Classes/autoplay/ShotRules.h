#pragma once

#include <array>
#include <vector>

#include "autoplay/PlanBoard.h"
#include "autoplay/ShotTracer.h"

class BoardGrid;

// What one shot did to the board.
struct ShotEffect {
    int popped = 0;         // bubbles popped by the shot and everything it set off
    int fallen = 0;         // bubbles cut loose that fall into the catch zone
    int goalItems = 0;      // counted towards the goal (tiles: tiles freed, less those covered)
    int goalItemsLost = 0;  // bubbles of a goal's kind that fell: they can no longer count
    bool cleared = false;   // the landed shot popped a group of its kind: the combo goes on
    bool stays = false;     // the shot was fixed in `landed` and is still there
    RowCol landed{-1, -1};  // where the shot was fixed, if it was
    int points = 0;         // about what the shot scores: pops, and falls into the buckets
};

// The board's rules as the planner applies them to its copy of the board: fixing a shot in its
// landing cell, the group of its kind popping, what no longer hangs from row 0 falling or popping
// in place, and the special bubbles and shots. It follows the game's rules closely enough to tell
// good shots from bad ones; the game's own match logic decides what really happens. One object is
// reused for many shots: it keeps its working space.
class ShotRules {
  public:
    // A bubble falling into the catch zone scores about this in its bucket.
    static constexpr int kFallPoints = 400;

    // Cell centres come from `geometry` (the board's window height and scroll offset); it must
    // outlive the rules.
    explicit ShotRules(const BoardGrid& geometry);

    // Plays the shot of `kind` (an index into the board's kinds) along `path` on `board`.
    ShotEffect apply(PlanBoard& board, const ShotPath& path, int kind, ShotKind shot);

    // How far each bubble of `board` hangs from row 0: the way a search for what came loose tries
    // first, and where it may stop. Measured on the board a decision starts from, right after its
    // changes were kept; the boards tried from it are close.
    void measureDepths(const PlanBoard& board);

  private:
    static constexpr unsigned short kFarDepth = 0xFFFF;

    friend class ShotPlay;

    // A mark no cell carries yet, for the searches' visited and held marks.
    unsigned nextStamp();

    const BoardGrid& geometry_;
    std::array<unsigned, PlanBoard::kSlots> seen_{};
    std::array<unsigned, PlanBoard::kSlots> held_{};
    std::array<unsigned short, PlanBoard::kSlots> depth_{};
    unsigned stamp_ = 0;
    std::vector<RowCol> removed_;  // emptied since what hangs was last worked out
    std::vector<RowCol> loose_;
    std::vector<RowCol> stack_;
    std::vector<RowCol> group_;
};
