#include "autoplay/PlanBoard.h"

#include <algorithm>

int PlanBoard::freeTiles() const {
    int free = 0;
    for (const RowCol& cell : tileCells_) free += at(cell).empty() ? 1 : 0;
    return free;
}

int PlanBoard::kindIndex(const PlanKind& kind) {
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
        if (kinds_[i].key == kind.key) return static_cast<int>(i);
    }
    kinds_.push_back(kind);
    return static_cast<int>(kinds_.size()) - 1;
}

void PlanBoard::place(const RowCol& cell, int kind, const engine::Vec2& centre) {
    if (!IsValidPos(cell.row, cell.col)) return;
    PlanCell& c = at(cell);
    c = PlanCell();
    c.kind = static_cast<int16_t>(kind);
    c.body = true;
    c.display = centre - engine::Vec2(0, scrollOffset);
    lastRow_ = std::max(lastRow_, cell.row);
}

void PlanBoard::markTile(const RowCol& cell) {
    if (!IsValidPos(cell.row, cell.col) || tiles_[slot(cell.row, cell.col)]) return;
    tiles_[slot(cell.row, cell.col)] = true;
    tileCells_.push_back(cell);
}

void PlanBoard::clear(const RowCol& cell) {
    if (!IsValidPos(cell.row, cell.col)) return;
    at(cell) = PlanCell();
    if (cell.row != lastRow_) return;
    while (lastRow_ >= 0) {
        bool filled = false;
        for (int col = 0; col < columnsInRow(lastRow_) && !filled; ++col) filled = !at(lastRow_, col).empty();
        if (filled) break;
        --lastRow_;
    }
}

void PlanBoard::assign(const PlanBoard& other) {
    // Rows below both boards' last rows are empty in both: only the rows above need copying.
    const int rows = std::max(lastRow_, other.lastRow_) + 1;
    std::copy(other.cells_.begin(), other.cells_.begin() + rows * kBoardColumns, cells_.begin());
    if (tileCells_ != other.tileCells_) {
        tiles_ = other.tiles_;
        tileCells_ = other.tileCells_;
    }
    const bool sameKinds = kinds_.size() == other.kinds_.size() &&
                           std::equal(kinds_.begin(), kinds_.end(), other.kinds_.begin(),
                                      [](const PlanKind& a, const PlanKind& b) { return a.key == b.key; });
    if (!sameKinds) kinds_ = other.kinds_;
    lastRow_ = other.lastRow_;
    windowHeight = other.windowHeight;
    scrollOffset = other.scrollOffset;
    wallX = other.wallX;
    ceilingY = other.ceilingY;
    launcher = other.launcher;
    lowestRow = other.lowestRow;
    goal = other.goal;
    goalNumber = other.goalNumber;
    goalCounted = other.goalCounted;
    shotsLeft = other.shotsLeft;
    current = other.current;
    next = other.next;
    currentShot = other.currentShot;
}
