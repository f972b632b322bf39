/*
 * Narrows the level's weighted list to the kinds a shot could still match near the bottom of the
 * board, and draws an index for the caller to use on that result.
 */
#include "board/ReadyBubbleChoice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "board/qam_GameBubble.h"

namespace {

bool rowIsEmpty(const CellGrid<qam_GameBubble>& bubbles, int row) {
    for (int col = 0; col < columnsInRow(row); ++col) {
        if (!bubbles.isEmpty(row, col)) return false;
    }
    return true;
}

bool hangsIn(const CellGrid<qam_GameBubble>& bubbles, int firstRow, int lastRow, const std::string& key) {
    for (int row = lastRow; row >= firstRow; --row) {
        for (int col = 0; col < columnsInRow(row); ++col) {
            const qam_GameBubble* bubble = bubbles.at(row, col);
            if (bubble && bubble->getType().key == key) return true;
        }
    }
    return false;
}

}  // namespace

int ReadyBubbleChoice::firstEmptyRow(const CellGrid<qam_GameBubble>& bubbles) {
    for (int row = 0; row < kBoardRows; ++row) {
        if (rowIsEmpty(bubbles, row)) return row;
    }
    return 0;
}

// The returned pointers point into `chances`, so they dangle once that vector grows or is
// destroyed.
std::vector<ObjChance*> ReadyBubbleChoice::candidates(std::vector<ObjChance>& chances,
                                                      const CellGrid<qam_GameBubble>& bubbles) {
    for (ObjChance& chance : chances) chance.used = false;
    const int emptyRow = firstEmptyRow(bubbles);
    const int lastRow = emptyRow - 1;
    // With row 12 the first empty one, rows 4 to 11 are scanned; with row 3, rows 0 to 2. Row 0
    // gives an empty range, so no key is found and the whole list is offered.
    const int firstRow = std::max(0, emptyRow - kRowsScanned);
    std::vector<ObjChance*> found;
    for (ObjChance& chance : chances) {
        if (hangsIn(bubbles, firstRow, lastRow, chance.Key)) {
            chance.used = true;
            found.push_back(&chance);
        }
    }
    if (found.empty()) {
        for (ObjChance& chance : chances) found.push_back(&chance);
    }
    return found;
}

std::size_t ReadyBubbleChoice::pickIndex(std::size_t count) {
    // lrand48 yields 0 to 2^31 - 1, so u stays below 1: a u of 0.5 with five candidates gives
    // index 2.
    const double u = static_cast<double>(lrand48()) * std::ldexp(1.0, -31);
    auto index = static_cast<std::size_t>(std::floor(u * static_cast<double>(count)));
    return index >= count ? 0 : index;
}
