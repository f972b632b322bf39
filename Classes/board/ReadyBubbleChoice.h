#pragma once

#include <cstddef>
#include <vector>

#include "board/CellGrid.h"
#include "data/LevelRecords.h"

class qam_GameBubble;

// Which kinds the launcher may offer: those of the level's weighted list that still hang in the
// eight rows just above the first empty row, or every listed kind when none does.
class ReadyBubbleChoice {
  public:
    static constexpr int kRowsScanned = 8;

    // The first row from the top whose cells are all empty; 0 when every row holds a bubble.
    static int firstEmptyRow(const CellGrid<qam_GameBubble>& bubbles);

    // Clears every entry's "used" mark, then marks and returns the entries whose key hangs in the
    // scanned rows, in list order; all entries when none does (empty only for an empty list).
    static std::vector<ObjChance*> candidates(std::vector<ObjChance>& chances,
                                              const CellGrid<qam_GameBubble>& bubbles);

    // An index below `count` (above 0), drawn uniformly from lrand48; the weights play no part.
    static std::size_t pickIndex(std::size_t count);
};
