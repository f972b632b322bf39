#pragma once

#include <array>

#include "board/RowCol.h"

// The contents of every board cell, one slot per cell at row x 11 + column (slot 10 of odd rows
// stays unused). Slots hold plain pointers: the objects belong to the board, not to the grid.
// Reads and writes outside the board are ignored (a read gives null), so a stray cell can never
// reach memory beyond the slots.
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
        slots_[slot(row, col)] = content;
        return true;
    }
    void clear() { slots_.fill(nullptr); }

    static constexpr int slot(int row, int col) { return row * kBoardColumns + col; }

  private:
    std::array<T*, kSlots> slots_{};
};
