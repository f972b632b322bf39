#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/RowCol.h"
#include "engine/base/Geometry.h"

// A kind of bubble as the planner tells kinds apart: bubbles match when their kinds are the same.
struct PlanKind {
    std::string key;
    int code = 0;           // the kind code: 0 plain, 1 air, 2 lightning, 3 rock, 4 black hole, 5 cat, 6 gem
    int colour = 0;         // the colour number a gem compares a shot's with
    bool goalItem = false;  // removing one counts for a goal of removing bubbles of one kind
};

// One cell as the planner sees it.
struct PlanCell {
    int16_t kind = -1;       // index into PlanBoard::kinds; -1: empty
    int8_t gemColour = 0;    // a gem's colour (its level value C)
    int8_t lives = 0;        // a black hole's shots to go
    bool gemCentre = false;  // the part of a gem that carries its body (level value I 0)
    bool cloud = false;      // wears a cloud cover
    bool body = false;       // hangs on the board by a body: a shot meets it
    engine::Vec2 display;    // where its display stands, without the scroll offset

    bool empty() const { return kind < 0; }
};

// What the player can shoot: a bubble of a kind, or one turned into a special shot by a skill.
enum class ShotKind { Plain, Bomb, Fireball, Rainbow };

// What counts for the level's goal.
enum class GoalKind { Tiles, Bubbles, Gems, None };

// The board of a running level as the planner works on it: every cell's kind and state, the tiles
// under the cells, the goal and the shots, and the geometry a shot follows. The planner tries a
// shot on the board itself and then undoes it: every change of a cell is written down, and
// `undo` takes the board back to a mark.
class PlanBoard {
  public:
    static constexpr int kSlots = kBoardRows * kBoardColumns;

    const PlanCell& at(int row, int col) const { return cells_[slot(row, col)]; }
    const PlanCell& at(const RowCol& cell) const { return at(cell.row, cell.col); }
    bool isEmpty(int row, int col) const { return !IsValidPos(row, col) || at(row, col).empty(); }
    bool hasTile(int row, int col) const { return IsValidPos(row, col) && tiles_[slot(row, col)]; }
    const std::vector<RowCol>& tileCells() const { return tileCells_; }
    // Tiles with no bubble over them.
    int freeTiles() const;

    // The index of the kind with this key, added when it is new.
    int kindIndex(const PlanKind& kind);
    const PlanKind& kind(int index) const { return kinds_[static_cast<std::size_t>(index)]; }
    const PlanKind& kindAt(const RowCol& cell) const { return kind(at(cell).kind); }
    std::size_t kindCount() const { return kinds_.size(); }

    // The cell to change, written down first (a cell on the board).
    PlanCell& change(const RowCol& cell);
    // Puts a bubble of `kind` into the cell, with a body at the cell's centre.
    void place(const RowCol& cell, int kind, const engine::Vec2& centre);
    // Fills a cell as it is read in from the level; nothing to undo.
    void load(const RowCol& cell, const PlanCell& content);
    void clear(const RowCol& cell);
    void markTile(const RowCol& cell);
    // The lowest row (highest index) holding a bubble; -1 for an empty board.
    int lastRow() const { return lastRow_; }

    // A point to come back to, and the way back: every change since the mark is undone.
    std::size_t mark() const { return journal_.size(); }
    void undo(std::size_t mark);
    // What was read in stays as it is: nothing before now can be undone.
    void keepChanges() { journal_.clear(); }
    // Calls `visit` with every cell that held a bubble when the changes were last kept and is
    // empty now (a cell may come more than once).
    template <class Visit>
    void forEachEmptied(Visit&& visit) const {
        for (const Change& c : journal_) {
            if (!c.before.empty() && cells_[static_cast<std::size_t>(c.slot)].empty())
                visit(RowCol(c.slot / kBoardColumns, c.slot % kBoardColumns));
        }
    }
    // Calls `visit` with every cell changed since `mark` in a way that can change where a shot
    // goes: its bubble, whether it has a body or where that stands (a cell may come more than once).
    template <class Visit>
    void forEachMoved(std::size_t mark, Visit&& visit) const {
        for (std::size_t i = mark; i < journal_.size(); ++i) {
            const Change& c = journal_[i];
            const PlanCell& now = cells_[static_cast<std::size_t>(c.slot)];
            if (c.before.kind != now.kind || c.before.body != now.body || c.before.display != now.display)
                visit(RowCol(c.slot / kBoardColumns, c.slot % kBoardColumns));
        }
    }
    // An empty board: no bubbles, kinds, tiles or changes (the settings below stay as they were).
    void reset();

    // --- geometry, in board-layer points
    float windowHeight = 1280;
    float visibleHeight = 1280;  // of the screen: a shot that leaves it upwards is gone
    float scrollOffset = 0;
    float wallX = 720;      // the right wall; the left one is at 0
    float ceilingY = 1280;  // the underside of the ceiling bar
    engine::Vec2 launcher;  // the centre of the bubble about to be shot
    int lowestRow = 0;      // the scrolling's lowest row: a rainbow reaches ten rows above it

    // --- the level
    GoalKind goal = GoalKind::None;
    int goalNumber = 0;
    int goalCounted = 0;  // items already counted towards it
    int goalOnBoard = 0;  // for a goal of bubbles of one kind: how many of them the board holds
    int shotsLeft = 0;
    int current = -1;  // kind of the bubble about to be shot; -1: none
    int next = -1;     // kind of the bubble waiting beside it; -1: none
    ShotKind currentShot = ShotKind::Plain;

  private:
    struct Change {
        int slot;
        PlanCell before;
        int lastRowBefore;
    };

    static constexpr int slot(int row, int col) { return row * kBoardColumns + col; }

    std::vector<PlanKind> kinds_;
    std::array<PlanCell, kSlots> cells_{};
    std::array<bool, kSlots> tiles_{};
    std::vector<RowCol> tileCells_;
    std::vector<Change> journal_;
    int lastRow_ = -1;
};
