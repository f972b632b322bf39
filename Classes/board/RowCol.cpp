#include "board/RowCol.h"

int neighboursOf(int row, int col, RowCol (&out)[6]) {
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

void GetAround(int row, int col, std::vector<RowCol>& out) {
    RowCol around[6];
    const int count = neighboursOf(row, col, around);
    out.insert(out.end(), around, around + count);
}
