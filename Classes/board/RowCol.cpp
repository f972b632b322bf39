/*
 * Lets callers collect neighboursOf results, at most six cells, in a vector.
 */
#include "board/RowCol.h"

void GetAround(int row, int col, std::vector<RowCol>& out) {
    RowCol around[6];
    const int count = neighboursOf(row, col, around);
    out.insert(out.end(), around, around + count);
}
