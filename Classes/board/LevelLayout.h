#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "board/CellGrid.h"
#include "board/RowCol.h"
#include "engine/base/Log.h"

// Lays one placement list of a level file ("bubble" or "tile" entries, with their row in `x` and
// column in `y`) on a board grid, in file order. An entry off the board, or on a cell an earlier
// entry took, is skipped with a log line naming the file and the entry. `make(entry)` builds what
// goes in the cell; null leaves the cell empty (it has said why). Returns how many were placed.
template <class Entry, class T, class Make>
int layOnGrid(const std::vector<Entry>& entries, CellGrid<T>& grid, const char* list, const std::string& file,
              Make make) {
    int placed = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const char* fault = !IsValidPos(entry.x, entry.y)     ? "lies outside the board"
                            : !grid.isEmpty(entry.x, entry.y) ? "is on a cell already taken"
                                                              : nullptr;
        if (fault) {
            engine::log("%s: %s entry %zu ('%s' at row %d column %d) %s; skipped", file.c_str(), list, i,
                        entry.key.c_str(), entry.x, entry.y, fault);
            continue;
        }
        T* content = make(entry);
        if (!content) continue;
        grid.set(entry.x, entry.y, content);
        ++placed;
    }
    return placed;
}

// The cells of `pieces` that hold something while the same cell of `cover` holds nothing: the
// bottom pieces no bubble covers, which is what the tile goal counts.
template <class Piece, class Cover>
int countUncovered(const CellGrid<Piece>& pieces, const CellGrid<Cover>& cover) {
    int uncovered = 0;
    for (int row = 0; row <= pieces.lastOccupiedRow(); ++row) {
        if (pieces.countInRow(row) == 0) continue;
        for (int col = 0; col < columnsInRow(row); ++col) {
            if (!pieces.isEmpty(row, col) && cover.isEmpty(row, col)) ++uncovered;
        }
    }
    return uncovered;
}
