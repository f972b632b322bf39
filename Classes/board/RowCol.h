#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

// One cell of the hexagonal board: row 0 is the top, column 0 the leftmost cell of its row.
// Even rows hold 11 cells; odd rows hold 10 and sit half a cell to the right.
struct RowCol {
    int32_t row = 0;
    int32_t col = 0;

    RowCol() = default;
    RowCol(int32_t r, int32_t c) : row(r), col(c) {}

    bool operator==(const RowCol& other) const { return row == other.row && col == other.col; }
    bool operator!=(const RowCol& other) const { return !(*this == other); }
};

constexpr int kBoardRows = 200;
constexpr int kBoardColumns = 11;

// Cells in a row: 11 on even rows, 10 on odd ones.
constexpr int columnsInRow(int row) {
    return kBoardColumns - (row & 1);
}

// True for row 0-199 and column 0 up to (not including) the row's cell count. Inline, so that the
// compiler sees the bounds every grid access is guarded by.
constexpr bool IsValidPos(int row, int col) {
    return col >= 0 && row >= 0 && row < kBoardRows && col < columnsInRow(row);
}

// Writes the valid neighbours of a valid cell into `out` in GetAround's order; returns how many.
// Inline: the searches over the board call it for every cell they visit.
inline int neighboursOf(int row, int col, RowCol (&out)[6]) {
    if (!IsValidPos(row, col)) return 0;
    const int otherCol = (row & 1) ? col + 1 : col - 1;
    const RowCol candidates[] = {
        {row, col - 1}, {row, col + 1},      {row - 1, col},
        {row + 1, col}, {row - 1, otherCol}, {row + 1, otherCol},
    };
    int count = 0;
    for (const RowCol& cell : candidates) {
        if (IsValidPos(cell.row, cell.col)) out[count++] = cell;
    }
    return count;
}

// Visits the valid neighbours of a valid cell in GetAround's order (none for a cell off the board).
// A visitor that returns bool ends the walk by returning true, and the walk then returns true.
template <class Visit>
bool forEachNeighbour(const RowCol& cell, Visit&& visit) {
    RowCol around[6];
    const int count = neighboursOf(cell.row, cell.col, around);
    for (int i = 0; i < count; ++i) {
        if constexpr (std::is_same_v<decltype(visit(around[i])), bool>) {
            if (visit(around[i])) return true;
        } else {
            visit(around[i]);
        }
    }
    return false;
}

// Appends the valid neighbours of a valid cell, in this order: left, right, upper and lower in the
// same column, then the other upper and the other lower neighbour (column + 1 on odd rows, - 1 on
// even ones). `out` is not cleared first; an invalid cell appends nothing.
void GetAround(int row, int col, std::vector<RowCol>& out);
