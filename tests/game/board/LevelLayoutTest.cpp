/*
 * Checks that level entries are laid on a grid with bad ones skipped, that logging stays bounded,
 * and that pieces without a bubble on their cell are counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/LevelLayout.h"
#include "engine/base/Log.h"
#include "support/LogCapture.h"

namespace {

// As the expected log lines show, x is the row and y the column.
struct Entry {
    std::string key;
    int x = 0;
    int y = 0;
};

struct Piece {};

TEST(LevelLayout, EntriesOffTheBoardOrOnATakenCellAreSkippedAndLogged) {
    // Odd rows are one cell shorter: column 10 is off the board in row 1, column 9 is on it.
    const std::vector<Entry> entries = {{"a", 0, 0},  {"b", 0, 0}, {"c", 1, 10}, {"d", 200, 0},
                                        {"e", -1, 3}, {"f", 1, 9}, {"g", 5, 5}};
    CellGrid<Piece> grid;
    Piece piece;
    std::vector<std::string> made;
    testing_support::LogCapture log;
    const int placed = layOnGrid(entries, grid, "tile", "Level_4.json", [&](const Entry& e) -> Piece* {
        made.push_back(e.key);
        return e.key == "g" ? nullptr : &piece;  // g's piece cannot be made
    });
    EXPECT_EQ(placed, 2);
    // The maker is not called for rejected entries. It is called for "g", whose null result leaves
    // the cell empty and the entry uncounted.
    EXPECT_EQ(made, (std::vector<std::string>{"a", "f", "g"}));
    EXPECT_EQ(log.count("Level_4.json: tile entry 1 ('b' at row 0 column 0) is on a cell already taken"), 1);
    EXPECT_EQ(log.count("lies outside the board"), 3);
    EXPECT_TRUE(grid.isEmpty(5, 5));
}

// 200,000 copies of one placement place one piece and write a bounded log.
TEST(LevelLayout, AFloodOfDuplicatesPlacesOnceAndLogsBoundedly) {
    const std::vector<Entry> entries(200000, Entry{"hong", 3, 4});
    CellGrid<Piece> grid;
    Piece piece;
    testing_support::LogCapture log;
    EXPECT_EQ(layOnGrid(entries, grid, "bubble", "Level_5.json", [&](const Entry&) { return &piece; }), 1);
    EXPECT_LE(log.lines().size(), static_cast<size_t>(engine::kLogRepeats) + 1);
}

TEST(LevelLayout, OnlyPiecesWithoutACoverCount) {
    CellGrid<Piece> pieces;
    CellGrid<Piece> bubbles;
    Piece p;
    for (const RowCol& cell : {RowCol(0, 0), RowCol(0, 1), RowCol(7, 9), RowCol(198, 10)})
        pieces.set(cell.row, cell.col, &p);
    bubbles.set(0, 1, &p);
    // A bubble on a cell without a piece must not change the count: four pieces less the one at
    // (0,1) leaves three.
    bubbles.set(3, 3, &p);
    EXPECT_EQ(countUncovered(pieces, bubbles), 3);
    bubbles.set(198, 10, &p);
    EXPECT_EQ(countUncovered(pieces, bubbles), 2);
}

}  // namespace
