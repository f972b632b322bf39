#pragma once

#include <array>

#include "board/RowCol.h"

// The contents of every board cell, one slot per cell at row x 11 + column (slot 10 of odd rows
// stays unused). Slots hold plain pointers: the objects belong to the board, not to the grid.
// Reads and writes outside the board are ignored (a read gives null), so a stray cell can never
// reach memory beyond the slots.
//
// The grid also counts what each row holds and stamps every change of a row, so that per-frame
// passes can find the lowest filled row, skip empty rows and notice changed ones without visiting
// every cell.
template <class T>
class CellGrid {
  public:
    static constexpr int kSlots = kBoardRows * kBoardColumns;

    T* at(int row, int col) const { return IsValidPos(row, col) ? slots_[slot(row, col)] : nullptr; }
    T* at(const RowCol& cell) const { return at(cell.row, cell.col); }
    bool isEmpty(int row, int col) const { return at(row, col) == nullptr; }

    // Returns false (and stores nothing) for a cell outside the board.
    bool set(int row, int col, T* content) {
        if (!IsValidPos(row, col)) return false;
        T*& held = slots_[slot(row, col)];
        if (held == content) return true;
        ++rowVersions_[row];
        if (!held) {
            ++rowCounts_[row];
            if (row > lastRow_) lastRow_ = row;
        } else if (!content) {
            --rowCounts_[row];
            while (lastRow_ >= 0 && rowCounts_[lastRow_] == 0) --lastRow_;
        }
        held = content;
        return true;
    }
    void clear() {
        slots_.fill(nullptr);
        rowCounts_.fill(0);
        for (unsigned& version : rowVersions_) ++version;
        lastRow_ = -1;
    }

    // The highest-numbered (lowest on the board) row holding anything; -1 when the grid is empty.
    int lastOccupiedRow() const { return lastRow_; }
    // How many cells of the row hold something; 0 for a row off the board.
    int countInRow(int row) const { return row >= 0 && row < kBoardRows ? rowCounts_[row] : 0; }
    // Changes whenever a cell of the row changes its content; 0 for a row off the board.
    unsigned rowVersion(int row) const { return row >= 0 && row < kBoardRows ? rowVersions_[row] : 0; }

    static constexpr int slot(int row, int col) { return row * kBoardColumns + col; }

  private:
    std::array<T*, kSlots> slots_{};
    std::array<int, kBoardRows> rowCounts_{};
    std::array<unsigned, kBoardRows> rowVersions_{};
    int lastRow_ = -1;
};
