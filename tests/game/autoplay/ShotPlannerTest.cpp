/*
 * Checks how a shot travels and which shot gets chosen, on small boards drawn as text. The tracer
 * tests fire at set angles and compare where the path ends, what it passed and how often it
 * bounced; they then change single cells and ask whether the reads recorded with an old path still
 * vouch for it. The planner tests go through planFor(), which puts the bubbles at hand on the
 * fixture's board and plans at a given skill level. They check what the chosen shot does, not its
 * exact angle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PlanBoardFixture.h"
#include "autoplay/ShotPlanner.h"
#include "autoplay/ShotTracer.h"

namespace {

constexpr float kStraightUp = 1.5707963f;

// Even rows have 11 cells and odd rows 10, so a drawn row must have the length its index calls
// for.
std::vector<std::string> emptyRows(int rows) {
    std::vector<std::string> out;
    for (int r = 0; r < rows; ++r) out.push_back(std::string(r % 2 ? 10 : 11, '.'));
    return out;
}

TEST(ShotTracerTest, AShotStopsAtTheFirstBubbleItMeetsAndIsFixedInTheNearestEmptyCell) {
    {
        SCOPED_TRACE("nothing in the way: the ceiling");
        PlanBoardFixture fixture({"..........."});
        const ShotPath path = ShotTracer(fixture.board, fixture.geometry).trace(kStraightUp, ShotKind::Plain);
        EXPECT_EQ(path.meets, ShotPath::Meets::Ceiling);
        EXPECT_EQ(path.landing, RowCol(0, 5));
        EXPECT_EQ(path.bounces, 0);
    }
    {
        SCOPED_TRACE("a bubble straight above the launcher");
        std::vector<std::string> rows = emptyRows(7);
        rows[0] = "bbbbbbbbbbb";
        // Odd rows are shifted half a cell, so the column zigzags between x = 327.5 (column 4) and
        // 360 (column 5), staying close to the shot's line at 365.
        for (int r = 1; r <= 6; ++r) rows[static_cast<std::size_t>(r)][r % 2 ? 4 : 5] = 'b';
        PlanBoardFixture fixture(rows);
        const ShotPath path = ShotTracer(fixture.board, fixture.geometry).trace(kStraightUp, ShotKind::Plain);
        EXPECT_EQ(path.meets, ShotPath::Meets::Bubble);
        EXPECT_EQ(path.touched, RowCol(6, 5));
        // In row 7 column 5 is centred at 392.5, 27.5 points from the shot's line, and column 4 at
        // 327.5, 37.5 away, so the shot settles to the right.
        EXPECT_EQ(path.landing, RowCol(7, 5)) << "the empty cell nearest to where the shot met it";
    }
    {
        SCOPED_TRACE("air pops and lets the shot through; a fireball burns through all but a gem");
        std::vector<std::string> rows = emptyRows(7);
        rows[0] = "bbbbbbbbbbb";
        for (int r = 1; r <= 6; ++r) rows[static_cast<std::size_t>(r)][r % 2 ? 4 : 5] = r == 6 ? 'a' : 'b';
        PlanBoardFixture fixture(rows);
        const ShotTracer tracer(fixture.board, fixture.geometry);
        const ShotPath shot = tracer.trace(kStraightUp, ShotKind::Plain);
        EXPECT_EQ(shot.touched, RowCol(5, 4));
        ASSERT_EQ(shot.passedCount, 1);
        EXPECT_EQ(shot.passed[0], RowCol(6, 5));
        const ShotPath fire = tracer.trace(kStraightUp, ShotKind::Fireball);
        EXPECT_EQ(fire.meets, ShotPath::Meets::Top);
        EXPECT_GE(fire.passedCount, 7) << "the column and the top row under it";
    }
    {
        SCOPED_TRACE("a shot flatter than the column is wide bounces off the wall");
        PlanBoardFixture fixture({"bbbbbbbbbbb"});
        // At 0.5 radians the shot climbs only about 0.55 points for each point sideways, some 200
        // by the time it reaches the wall, while row 0 lies about 900 above the launcher.
        const ShotPath path = ShotTracer(fixture.board, fixture.geometry).trace(0.5f, ShotKind::Plain);
        EXPECT_EQ(path.meets, ShotPath::Meets::Bubble);
        EXPECT_GE(path.bounces, 1);
        EXPECT_EQ(path.landing.row, 1);
    }
}

// Every change of one cell of the board, against shots across the range: where what a shot traced
// before the change depended on still holds, a shot traced after it goes the same way.
void expectReadsHoldOnlyWhereTheWayStays(PlanBoardFixture& fixture, int& held, int& failed) {
    PlanBoard& board = fixture.board;
    const int red = fixture.kind('r');
    constexpr int kDirections = 24;
    // One row past the last is included so that a bubble placed below all others is tried as well.
    for (int row = 0; row <= board.lastRow() + 1; ++row) {
        for (int col = 0; col < columnsInRow(row); ++col) {
            const RowCol cell(row, col);
            for (int i = 0; i < kDirections; ++i) {
                const float angle =
                    ShotPlanner::lowestAngle() + (ShotPlanner::highestAngle() - ShotPlanner::lowestAngle()) *
                                                     (static_cast<float>(i) + 0.5f) / kDirections;
                ShotPath before;
                ShotReads reads;
                ShotTracer(board, fixture.geometry).trace(angle, ShotKind::Plain, before, reads);
                // The change is made on the shared board and taken back by the undo below, so that
                // each direction starts from the same board.
                const std::size_t mark = board.mark();
                if (board.isEmpty(row, col)) {
                    board.place(cell, red, fixture.geometry.getPosByRowAndCol(row, col));
                } else {
                    board.clear(cell);
                }
                MovedCells moved;
                board.forEachMoved(mark, [&](const RowCol& c) {
                    moved.add(c, fixture.geometry.getPosByRowAndCol(c.row, c.col),
                              board.isEmpty(c.row, c.col));
                });
                const ShotTracer after(board, fixture.geometry);
                const ShotPath now = after.trace(angle, ShotKind::Plain);
                // The check goes one way only: reads that hold must mean the same path, but reads
                // that fail may still belong to a path that did not change, so those are just
                // counted.
                if (reads.holds(after, moved)) {
                    ++held;
                    EXPECT_TRUE(now.sameOutcome(before) && now.bounces == before.bounces)
                        << "cell " << row << "," << col << ", direction " << i;
                } else {
                    ++failed;
                }
                board.undo(mark);
            }
        }
    }
}

TEST(ShotTracerTest, AShotTracedBeforeAChangeGoesTheSameWayAfterItWhereWhatItDependedOnHolds) {
    for (const std::vector<std::string>& rows :
         {std::vector<std::string>{"bbbbbbbbbbb", "bbbrrbbbbb", "bb.bbbyb.bb", "b...bb..b.", "..b.....r.."},
          std::vector<std::string>{"bbbbbbbbbbb", "bbbbgGbbbb", "bbbbbggbbbb", "bb.a..b..b",
                                   "...r...y..."}}) {
        SCOPED_TRACE(rows[1]);
        PlanBoardFixture fixture(rows);
        int held = 0;
        int failed = 0;
        expectReadsHoldOnlyWhereTheWayStays(fixture, held, failed);
        // With holds() always false the helper would compare nothing and pass, so held must be the
        // larger count; failed above zero shows that some changes are noticed.
        EXPECT_GT(held, failed) << "most changes leave most shots as they were";
        EXPECT_GT(failed, 0);
    }
    {
        SCOPED_TRACE("a bubble lower than all others, off the way, changes the steps looked at");
        PlanBoardFixture fixture({"bbbbbbbbbbb", "bbbbbbbbbb"});
        ShotPath before;
        ShotReads reads;
        ShotTracer(fixture.board, fixture.geometry).trace(kStraightUp, ShotKind::Plain, before, reads);
        fixture.board.place(RowCol(2, 0), fixture.kind('r'), fixture.geometry.getPosByRowAndCol(2, 0));
        MovedCells moved;
        moved.add(RowCol(2, 0), fixture.geometry.getPosByRowAndCol(2, 0), false);
        EXPECT_FALSE(reads.holds(ShotTracer(fixture.board, fixture.geometry), moved));
    }
}

// A next of 0 means there is no next bubble and reaches the board as -1. The values stay on the
// fixture's board after the call, so each call sets both bubbles anew.
ShotPlan planFor(PlanBoardFixture& fixture, int skill, char current, char next, bool canSwap) {
    fixture.board.current = fixture.kind(current);
    fixture.board.next = next ? fixture.kind(next) : -1;
    fixture.board.shotsLeft = 10;
    PlanChoices choices;
    choices.canSwap = canSwap;
    ShotPlanner planner(PlayerSkill::forLevel(skill));
    return planner.plan(fixture.board, choices);
}

TEST(ShotPlannerTest, TakesTheShotThatPopsAndLeavesTheBoardAsItWas) {
    PlanBoardFixture fixture({"bbbbbbbbbbb", "bbbbrrbbbb"});
    const std::vector<std::string> before = fixture.rows();
    // The skill levels share one board, so a plan that left a trial shot behind would be caught
    // here before the next level starts.
    for (int skill = 1; skill <= 3; ++skill) {
        SCOPED_TRACE(skill);
        const ShotPlan plan = planFor(fixture, skill, 'r', 'b', false);
        ASSERT_TRUE(plan.valid);
        EXPECT_TRUE(plan.effect.cleared)
            << "landed at " << plan.path.landing.row << " " << plan.path.landing.col;
        EXPECT_GE(plan.angle, ShotPlanner::lowestAngle());
        EXPECT_LE(plan.angle, ShotPlanner::highestAngle());
        EXPECT_EQ(fixture.rows(), before);
    }
}

TEST(ShotPlannerTest, AGoalItemOutweighsMorePopsElsewhere) {
    // Four yellows on the left; on the right two, with the cat hanging from them.
    PlanBoardFixture fixture({"bbbbbbbbbbb", "yyyybbbyyb", "........c.."}, GoalKind::Bubbles, 1, "cat");
    // A fifth yellow on the left pops five bubbles; on the right the shot pops three and the cat,
    // four in all, so a plain count of pops would choose the left.
    const ShotPlan plan = planFor(fixture, 2, 'y', 'b', false);
    ASSERT_TRUE(plan.valid);
    EXPECT_EQ(plan.effect.goalItems, 1)
        << "landed at " << plan.path.landing.row << " " << plan.path.landing.col;
}

TEST(ShotPlannerTest, KeepsTheBubblesAColourGoalNeedsOnTheBoard) {
    // The three blues the goal needs hang from the red pair on the left: popping it drops them, and
    // fallen bubbles do not count. The red pair on the right can go instead.
    PlanBoardFixture fixture({"rr.yyyyyyrr", "bb........", "b.........."}, GoalKind::Bubbles, 3, "lan");
    const ShotPlan plan = planFor(fixture, 2, 'r', 'y', false);
    ASSERT_TRUE(plan.valid);
    EXPECT_TRUE(plan.effect.cleared);
    EXPECT_EQ(plan.effect.goalItemsLost, 0)
        << "landed at " << plan.path.landing.row << " " << plan.path.landing.col;
}

TEST(ShotPlannerTest, SwapsWhenTheOtherBubblePopsAndOnlyFromSkillTwo) {
    PlanBoardFixture fixture({"bbbbbbbbbbb", "bbbbrrbbbb"});
    // No yellow is on the board, so the current bubble has no group to complete and only the red
    // held next has one.
    EXPECT_TRUE(planFor(fixture, 2, 'y', 'r', true).swapFirst);
    EXPECT_TRUE(planFor(fixture, 3, 'y', 'r', true).swapFirst);
    EXPECT_FALSE(planFor(fixture, 1, 'y', 'r', true).swapFirst);
    EXPECT_FALSE(planFor(fixture, 3, 'y', 'r', false).swapFirst) << "a swap that cannot be made";
}

TEST(ShotPlannerTest, OnlyTheCarefulPlayersAimOffTheWalls) {
    // A red pair in the top left corner, the way to it from the launcher barred but for a gap at the
    // left wall that only a shot off the wall finds.
    std::vector<std::string> rows = emptyRows(8);
    rows[0] = "rryyyyyyyyy";
    // A chain of yellows down the right side joins row 7 to row 0, so the bar hangs from the
    // ceiling rather than floating free.
    for (int r = 1; r < 8; ++r) rows[static_cast<std::size_t>(r)][r % 2 ? 9 : 10] = 'y';
    rows[7] = "..yyyyyyyy";
    PlanBoardFixture fixture(rows);
    const ShotPlan careful = planFor(fixture, 2, 'r', 0, false);
    ASSERT_TRUE(careful.valid);
    EXPECT_TRUE(careful.effect.cleared);
    EXPECT_GE(careful.path.bounces, 1);
    const ShotPlan casual = planFor(fixture, 1, 'r', 0, false);
    ASSERT_TRUE(casual.valid);
    EXPECT_EQ(casual.path.bounces, 0);
    // No straight way leads to the red pair, so the casual player still gets a valid plan, but one
    // that clears nothing.
    EXPECT_FALSE(casual.effect.cleared);
}

}  // namespace
