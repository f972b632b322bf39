/*
 * Keeps a light copy of the board on which the planner can try shots and take them back. Trial
 * edits go through a journal that stores each cell's earlier content, so undoing to a mark
 * restores the board without copying it, while loading writes directly. The last filled row is
 * kept up to date alongside the cells and journalled with them.
 */
#include "autoplay/PlanBoard.h"

#include <algorithm>

int PlanBoard::freeTiles() const {
    int free = 0;
    // A tile counts as free when no bubble covers its cell.
    for (const RowCol& cell : tileCells_) free += at(cell).empty() ? 1 : 0;
    return free;
}

int PlanBoard::kindIndex(const PlanKind& kind) {
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
        // Kinds are told apart by key alone; for a known key the other fields passed in are
        // ignored.
        if (kinds_[i].key == kind.key) return static_cast<int>(i);
    }
    kinds_.push_back(kind);
    return static_cast<int>(kinds_.size()) - 1;
}

PlanCell& PlanBoard::change(const RowCol& cell) {
    const int at = slot(cell.row, cell.col);
    // Must run before the caller writes, since it saves the old cell and last row.
    journal_.push_back({at, cells_[static_cast<std::size_t>(at)], lastRow_});
    return cells_[static_cast<std::size_t>(at)];
}

void PlanBoard::place(const RowCol& cell, int kind, const engine::Vec2& centre) {
    if (!IsValidPos(cell.row, cell.col)) return;
    PlanCell& c = change(cell);
    c = PlanCell();
    c.kind = static_cast<int16_t>(kind);
    c.body = true;
    c.display = centre - engine::Vec2(0, scrollOffset);
    lastRow_ = std::max(lastRow_, cell.row);
}

void PlanBoard::load(const RowCol& cell, const PlanCell& content) {
    if (!IsValidPos(cell.row, cell.col)) return;
    cells_[static_cast<std::size_t>(slot(cell.row, cell.col))] = content;
    if (!content.empty()) lastRow_ = std::max(lastRow_, cell.row);
}

void PlanBoard::clear(const RowCol& cell) {
    if (!IsValidPos(cell.row, cell.col) || at(cell).empty()) return;
    change(cell) = PlanCell();
    if (cell.row != lastRow_) return;
    // Steps up past empty rows: if row 7 loses its only bubble and row 6 is empty, the result is
    // 5. An empty board ends at -1.
    while (lastRow_ >= 0) {
        bool filled = false;
        for (int col = 0; col < columnsInRow(lastRow_) && !filled; ++col) filled = !at(lastRow_, col).empty();
        if (filled) break;
        --lastRow_;
    }
}

void PlanBoard::markTile(const RowCol& cell) {
    if (!IsValidPos(cell.row, cell.col) || tiles_[slot(cell.row, cell.col)]) return;
    tiles_[slot(cell.row, cell.col)] = true;
    tileCells_.push_back(cell);
}

void PlanBoard::undo(std::size_t mark) {
    // Newest first, so a cell changed twice ends with its oldest content.
    while (journal_.size() > mark) {
        const Change& last = journal_.back();
        cells_[static_cast<std::size_t>(last.slot)] = last.before;
        lastRow_ = last.lastRowBefore;
        journal_.pop_back();
    }
}

void PlanBoard::reset() {
    // Rows past the last filled one are already empty and are left alone.
    for (int row = 0; row <= lastRow_; ++row) {
        for (int col = 0; col < kBoardColumns; ++col)
            cells_[static_cast<std::size_t>(slot(row, col))] = PlanCell();
    }
    for (const RowCol& cell : tileCells_) tiles_[slot(cell.row, cell.col)] = false;
    tileCells_.clear();
    kinds_.clear();
    journal_.clear();
    lastRow_ = -1;
}
