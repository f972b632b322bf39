#pragma once

#include <string>
#include <vector>

#include "autoplay/PlanBoard.h"
#include "board/BoardGrid.h"

// Small boards for the planner, drawn as text: one string per row from row 0 down, one letter per
// cell (odd rows have ten). Letters: . empty, r red, b blue, y yellow, c cat, a air, l lightning,
// s rock, h black hole, G a red gem's centre, g one of its parts. The board stands on a 1280-high
// screen with no scroll, its launcher at (365, 344) under a 720-wide column.
struct PlanBoardFixture {
    static constexpr float kHeight = 1280;

    explicit PlanBoardFixture(const std::vector<std::string>& rows, GoalKind goal = GoalKind::None,
                              int goalNumber = 0, const char* goalKey = "");

    // The index of the kind a letter stands for.
    int kind(char letter);
    void tile(int row, int col) { board.markTile(RowCol(row, col)); }
    // The rows as text again, the way they were drawn.
    std::vector<std::string> rows() const;

    PlanBoard board;
    BoardGrid geometry{kHeight};
    std::string goalKey;
};
