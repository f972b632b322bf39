#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <vector>

#include "board/BoardGrid.h"
#include "board/RowCol.h"

class qam_GameBubble;

namespace {

constexpr float kHeight = 1280;
constexpr double kPitch = 65 * 0.8657598394923444;

// Any non-null pointer marks a cell as occupied; the grid never dereferences its slots.
qam_GameBubble* occupant() {
    static char marker;
    return reinterpret_cast<qam_GameBubble*>(&marker);
}

TEST(BoardGridTest, CellCentres) {
    struct Case {
        int row, col;
        double x, y;
    };
    const Case cases[] = {
        {0, 0, 35, kHeight - 32.5},
        {1, 0, 67.5, kHeight - 32.5 - kPitch},
        {0, 10, 685, kHeight - 32.5},
        {1, 9, 652.5, kHeight - 32.5 - kPitch},
        {199, 0, 67.5, kHeight - 32.5 - 199 * kPitch},
        {198, 10, 685, kHeight - 32.5 - 198 * kPitch},
        // Off the board: the parity of a negative odd row is -1, so the row shifts left.
        {-1, 0, 2.5, kHeight - 32.5 + kPitch},
    };
    BoardGrid grid(kHeight);
    for (const Case& c : cases) {
        const engine::Vec2 p = grid.getPosByRowAndCol(c.row, c.col);
        EXPECT_EQ(p.x, static_cast<float>(c.x)) << c.row << "," << c.col;
        EXPECT_EQ(p.y, static_cast<float>(c.y)) << c.row << "," << c.col;
    }
    grid.setScrollOffset(100);
    EXPECT_FLOAT_EQ(grid.getPosByRowAndCol(0, 0).y, kHeight - 32.5f + 100);
}

TEST(BoardGridTest, Validity) {
    struct Case {
        int row, col;
        bool valid;
    };
    const Case cases[] = {
        {0, 0, true},   {0, 10, true},    {0, 11, false},  {1, 9, true},    {1, 10, false}, {199, 0, true},
        {199, 9, true}, {199, 10, false}, {198, 10, true}, {200, 0, false}, {-1, 0, false}, {0, -1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidPos(c.row, c.col), c.valid) << c.row << "," << c.col;
}

TEST(BoardGridTest, NeighboursInOrderAndAppended) {
    struct Case {
        int row, col;
        std::vector<RowCol> expected;
    };
    const Case cases[] = {
        {0, 0, {{0, 1}, {1, 0}}},
        {0, 10, {{0, 9}, {1, 9}}},
        {1, 9, {{1, 8}, {0, 9}, {2, 9}, {0, 10}, {2, 10}}},
        {1, 0, {{1, 1}, {0, 0}, {2, 0}, {0, 1}, {2, 1}}},
        {2, 5, {{2, 4}, {2, 6}, {1, 5}, {3, 5}, {1, 4}, {3, 4}}},
        {3, 4, {{3, 3}, {3, 5}, {2, 4}, {4, 4}, {2, 5}, {4, 5}}},
        {199, 9, {{199, 8}, {198, 9}, {198, 10}}},
        {198, 0, {{198, 1}, {197, 0}, {199, 0}}},
        {1, 10, {}},
        {200, 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<RowCol> out;
        GetAround(c.row, c.col, out);
        EXPECT_EQ(out, c.expected) << c.row << "," << c.col;
    }
    std::vector<RowCol> out{{7, 7}};
    GetAround(0, 0, out);
    EXPECT_EQ(out, (std::vector<RowCol>{{7, 7}, {0, 1}, {1, 0}}));
}

TEST(BoardGridTest, CellStorageIgnoresCellsOffTheBoard) {
    BoardGrid grid(kHeight);
    EXPECT_TRUE(grid.bubbles().set(199, 9, occupant()));
    EXPECT_EQ(grid.bubbles().at(199, 9), occupant());
    EXPECT_FALSE(grid.bubbles().set(1, 10, occupant()));
    EXPECT_FALSE(grid.bubbles().set(200, 0, occupant()));
    EXPECT_EQ(grid.bubbles().at(1, 10), nullptr);
    EXPECT_EQ(grid.bubbles().at(-1, 3), nullptr);
    EXPECT_EQ(CellGrid<qam_GameBubble>::slot(3, 4), 37);
    grid.clear();
    EXPECT_TRUE(grid.bubbles().isEmpty(199, 9));
}

TEST(BoardGridTest, NearestEmptyCell) {
    BoardGrid grid(kHeight);
    const engine::Vec2 c45 = grid.getPosByRowAndCol(4, 5);
    // On an empty board: the cell under the point.
    EXPECT_EQ(grid.GetByPosRowCol(static_cast<int>(c45.x) + 3, static_cast<int>(c45.y) - 4), RowCol(4, 5));
    // x = 100 is exactly between (1,0) and (1,1): the later cell wins.
    const int row1 = static_cast<int>(grid.getPosByRowAndCol(1, 0).y);
    EXPECT_EQ(grid.GetByPosRowCol(100, row1), RowCol(1, 1));
    EXPECT_EQ(grid.GetByPosRowCol(99, row1), RowCol(1, 0));
    // Far outside the board: the nearest border cell.
    EXPECT_EQ(grid.GetByPosRowCol(-500, 5000), RowCol(0, 0));
    EXPECT_EQ(grid.GetByPosRowCol(5000, -100000), RowCol(199, 9));
    // An occupied cell is passed over for the nearest free one.
    grid.bubbles().set(4, 5, occupant());
    const RowCol next = grid.GetByPosRowCol(static_cast<int>(c45.x) + 3, static_cast<int>(c45.y) - 4);
    EXPECT_EQ(next, RowCol(5, 5));
    // The scroll offset moves every centre with it.
    grid.setScrollOffset(-kPitch * 2);
    EXPECT_EQ(grid.GetByPosRowCol(static_cast<int>(c45.x) + 3, static_cast<int>(c45.y) - 4), RowCol(2, 5));
}

// What the search must agree with: every cell visited in order, each at most as near as the best
// so far taking its place.
RowCol nearestByFullScan(const BoardGrid& grid, int x, int y) {
    const engine::Vec2 point(static_cast<float>(x), static_cast<float>(y));
    float best = std::numeric_limits<float>::max();
    RowCol result(-1, -1);
    for (int row = 0; row < kBoardRows; ++row) {
        for (int col = 0; col < columnsInRow(row); ++col) {
            if (!grid.bubbles().isEmpty(row, col)) continue;
            const float distance = grid.getPosByRowAndCol(row, col).distance(point);
            if (distance <= best) {
                best = distance;
                result = RowCol(row, col);
            }
        }
    }
    return result;
}

TEST(BoardGridTest, NearestEmptyCellAgreesWithAScanOfEveryCell) {
    srand48(19);
    BoardGrid grid(kHeight);
    for (int round = 0; round < 40; ++round) {
        grid.clear();
        grid.setScrollOffset(static_cast<float>(round % 4 == 0 ? 0 : drand48() * 9000 - 1000));
        // Boards from nearly empty to nearly full, with a filled band like a level's.
        const double fill = round / 40.0;
        const int lastRow = static_cast<int>(drand48() * kBoardRows);
        for (int row = 0; row <= lastRow; ++row) {
            for (int col = 0; col < columnsInRow(row); ++col) {
                if (drand48() < fill) grid.bubbles().set(row, col, occupant());
            }
        }
        for (int probe = 0; probe < 200; ++probe) {
            int x, y;
            if (probe % 4 == 0) {
                // Exactly between cells, where ties decide.
                const engine::Vec2 a = grid.getPosByRowAndCol(static_cast<int>(drand48() * kBoardRows), 3);
                x = static_cast<int>(a.x + 32.5f);
                y = static_cast<int>(a.y);
            } else {
                x = static_cast<int>(drand48() * 900 - 90);
                y = static_cast<int>(grid.getPosByRowAndCol(lastRow, 0).y + drand48() * 1600 - 800);
            }
            ASSERT_EQ(grid.GetByPosRowCol(x, y), nearestByFullScan(grid, x, y))
                << "round " << round << ", point " << x << " " << y;
        }
    }
}

TEST(BoardGridTest, FullBoardHasNoFreeCell) {
    BoardGrid grid(kHeight);
    for (int row = 0; row < kBoardRows; ++row) {
        for (int col = 0; col < columnsInRow(row); ++col) grid.bubbles().set(row, col, occupant());
    }
    EXPECT_EQ(grid.GetByPosRowCol(35, 1247), RowCol(-1, -1));
    grid.bubbles().set(150, 3, nullptr);
    EXPECT_EQ(grid.GetByPosRowCol(35, 1247), RowCol(150, 3));
}

TEST(BoardGridTest, AimObstacles) {
    BoardGrid grid(kHeight);
    grid.setScrollOffset(40);
    const RowCol cell(3, 4);
    // The display sits at the cell centre without the scroll offset, as the board places it.
    // The obstacle stands on whole coordinates near the cell centre, so the test distances are exact.
    const engine::Vec2 centre = grid.getPosByRowAndCol(cell.row, cell.col);
    const int cx = static_cast<int>(centre.x);
    const int cy = static_cast<int>(centre.y);
    // The board places displays without the scroll offset.
    const engine::Vec2 display(static_cast<float>(cx), static_cast<float>(cy - 40));
    const AimObstacle plain{0, true, display, cell, 0};

    struct Case {
        const char* what;
        int kindCode;
        bool joined;
        int armatureFileCount;
        int dx, dy;
        bool blocks;
    };
    const Case cases[] = {
        {"51 points away", 0, true, 0, 51, 0, true},
        {"52 points away", 0, true, 0, 52, 0, false},
        {"air, however close", 1, true, 0, 0, 0, false},
        {"not joined", 0, false, 0, 0, 0, false},
        // 52 to the right of (3,4) is 13.5 from the centre of its neighbour (3,5).
        {"gem: a neighbour cell is near", 6, true, 0, 52, 0, true},
        {"armature files: a neighbour cell is near", 0, true, 2, 52, 0, true},
        {"gem: far from every neighbour", 6, true, 0, 0, 200, false},
    };
    for (const Case& c : cases) {
        AimObstacle obstacle = plain;
        obstacle.kindCode = c.kindCode;
        obstacle.joined = c.joined;
        obstacle.armatureFileCount = c.armatureFileCount;
        EXPECT_EQ(grid.blocksAim(obstacle, cx + c.dx, cy + c.dy), c.blocks) << c.what;
    }
    // A shot's circle meets a bubble's closer than 50 points: a nearer clearance than the aim line's.
    const engine::Vec2 beside(static_cast<float>(cx + 51), static_cast<float>(cy));
    EXPECT_TRUE(grid.blocksAim(plain, beside, BoardGrid::kAimClearance));
    EXPECT_FALSE(grid.blocksAim(plain, beside, 50));
    EXPECT_TRUE(grid.blocksAim(plain, beside - engine::Vec2(1.5f, 0), 50));
}

}  // namespace
