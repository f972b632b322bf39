/*
 * Plays shots on small drawn boards and compares the board and the reported effect with what the
 * rules call for. The paths are made by hand with landing() and touching() instead of being
 * traced, so a case fixes just where the shot ended or what it met. ShotRules::apply() changes the
 * fixture's board in place and returns the counts; a mark taken beforehand lets a test undo its
 * shots, while tests that fire several in a row rely on the changes staying.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlanBoardFixture.h"
#include "autoplay/ShotRules.h"

namespace {

ShotPath landing(int row, int col) {
    ShotPath path;
    path.meets = ShotPath::Meets::Bubble;
    path.landing = RowCol(row, col);
    return path;
}

// Left without a landing cell, the path stands for a shot that takes no place on the board, such
// as one that breaks a gem or goes into a black hole.
ShotPath touching(int row, int col, RowCol landingCell = RowCol(-1, -1)) {
    ShotPath path;
    path.meets = ShotPath::Meets::Bubble;
    path.touched = RowCol(row, col);
    path.landing = landingCell;
    return path;
}

struct RuleCase {
    const char* name;
    std::vector<std::string> before;
    char shot;
    ShotKind kind;
    ShotPath path;
    std::vector<std::string> after;
    int popped;
    int fallen;
    // Set where a colour group popped, not where lightning, a gem or a bomb did the clearing.
    bool cleared;
    bool stays;
};

// Rows as PlanBoardFixture draws them; the gem's six parts sit around its centre at (2, 5).
const std::vector<std::string> kGemBoard = {
    "bbbbbbbbbbb",
    "bbbbggbbbb",
    "bbbbgGgbbbb",
    "bbbbggbbbb",
};

TEST(ShotRulesTest, ALandedShotPlaysOutAsTheBoardsRulesSay) {
    // Popped leaves out what falls: in the hanging case two reds, the shot and the cat make 4, and
    // the blue below is the 1 fallen. In the lightning case the lightning, eight yellows and the
    // shot make 10. The bomb itself is not counted, so its single pop is the blue at (3, 6).
    const std::vector<RuleCase> cases = {
        {"three of a kind pop",
         {"rrbbbbbbbbb"},
         'r',
         ShotKind::Plain,
         landing(1, 0),
         {"..bbbbbbbbb"},
         3,
         0,
         true,
         false},
        {"two stay, with the shot",
         {"rbbbbbbbbbb"},
         'r',
         ShotKind::Plain,
         landing(1, 0),
         {"rbbbbbbbbbb", "r........."},
         0,
         0,
         false,
         true},
        {"what hangs below falls; a cat pops where it hangs",
         {"rrbbbbbbbbb", "c.........", "b.........."},
         'r',
         ShotKind::Plain,
         landing(1, 1),
         {"..bbbbbbbbb"},
         4,
         1,
         true,
         false},
        {"lightning beside the landing clears its row, the shot too",
         {"bbbbbbbbbbb", "l.yyyyyyyy"},
         'r',
         ShotKind::Plain,
         landing(1, 1),
         {"bbbbbbbbbbb"},
         10,
         0,
         false,
         false},
        {"a rock beside a popped bubble pops",
         {"rrsbbbbbbbb"},
         'r',
         ShotKind::Plain,
         landing(1, 0),
         {"...bbbbbbbb"},
         4,
         0,
         true,
         false},
        {"a shot of the gem's colour breaks it and its parts",
         kGemBoard,
         'r',
         ShotKind::Plain,
         touching(2, 5),
         {"bbbbbbbbbbb", "bbbb..bbbb", "bbbb...bbbb", "bbbb..bbbb"},
         7,
         0,
         false,
         false},
        {"another colour stays where it landed",
         kGemBoard,
         'b',
         ShotKind::Plain,
         touching(2, 5, RowCol(4, 5)),
         {"bbbbbbbbbbb", "bbbbggbbbb", "bbbbgGgbbbb", "bbbbggbbbb", ".....b....."},
         0,
         0,
         false,
         true},
        {"a bomb pops around its landing cell, sparing the gem",
         kGemBoard,
         'r',
         ShotKind::Bomb,
         touching(3, 6, RowCol(4, 6)),
         {"bbbbbbbbbbb", "bbbbggbbbb", "bbbbgGgbbbb", "bbbbgg.bbb"},
         1,
         0,
         false,
         false},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlanBoardFixture fixture(c.before);
        ShotRules rules(fixture.geometry);
        const std::size_t mark = fixture.board.mark();
        const ShotEffect effect = rules.apply(fixture.board, c.path, fixture.kind(c.shot), c.kind);
        // rows() ends at the board's last row, so the expected boards leave out rows that emptied
        // at the bottom.
        EXPECT_EQ(fixture.rows(), c.after);
        EXPECT_EQ(effect.popped, c.popped);
        EXPECT_EQ(effect.fallen, c.fallen);
        EXPECT_EQ(effect.cleared, c.cleared);
        EXPECT_EQ(effect.stays, c.stays);
        // Every shot the planner tries is undone again, to the last cell.
        fixture.board.undo(mark);
        EXPECT_EQ(fixture.rows(), PlanBoardFixture(c.before).rows());
    }
}

TEST(ShotRulesTest, AGemTakesTheColourOfAShotOfAnother) {
    PlanBoardFixture fixture(kGemBoard);
    ShotRules rules(fixture.geometry);
    rules.apply(fixture.board, touching(2, 5, RowCol(4, 5)), fixture.kind('b'), ShotKind::Plain);
    // The gem was drawn red, colour 1; 3 is blue's colour in the fixture's table.
    EXPECT_EQ(fixture.board.at(2, 5).gemColour, 3);
    // Now a blue shot breaks it.
    const ShotEffect effect = rules.apply(fixture.board, touching(2, 5), fixture.kind('b'), ShotKind::Plain);
    EXPECT_EQ(effect.popped, 7);
}

TEST(ShotRulesTest, ABlackHoleSwallowsTwoShotsAndGoesWithTheThird) {
    PlanBoardFixture fixture({"bbbbbhbbbbb"});
    ShotRules rules(fixture.geometry);
    // The shots follow one another without an undo, since the hole's count has to carry over from
    // one to the next.
    for (int shot = 1; shot <= 3; ++shot) {
        SCOPED_TRACE(shot);
        const ShotEffect effect =
            rules.apply(fixture.board, touching(0, 5), fixture.kind('r'), ShotKind::Plain);
        EXPECT_EQ(effect.popped, shot == 3 ? 1 : 0);
        EXPECT_EQ(effect.points, shot == 3 ? 300 : 0);
        EXPECT_FALSE(effect.stays) << "the shot vanished into the hole";
    }
    EXPECT_EQ(fixture.rows(), (std::vector<std::string>{"bbbbb.bbbbb"}));
}

TEST(ShotRulesTest, ARainbowPopsTheTouchedKindFromTenRowsAboveTheLowest) {
    std::vector<std::string> rows(14, "bbbbbbbbbbb");
    for (std::size_t r = 1; r < rows.size(); r += 2) rows[r] = "bbbbbbbbbb";
    rows[0][3] = 'r';
    // With the lowest row at 13, ten rows up is row 3, so this red in row 2 is the nearest one out
    // of reach.
    rows[2][3] = 'r';
    rows[13][3] = 'r';
    PlanBoardFixture fixture(rows);
    fixture.board.lowestRow = 13;
    ShotRules rules(fixture.geometry);
    const ShotEffect effect =
        rules.apply(fixture.board, touching(13, 3), fixture.kind('y'), ShotKind::Rainbow);
    // Rows 3 to 13 lose their red; those higher up keep theirs.
    EXPECT_EQ(effect.popped, 1);
    EXPECT_EQ(fixture.board.at(0, 3).kind, fixture.kind('r'));
    EXPECT_EQ(fixture.board.at(2, 3).kind, fixture.kind('r'));
}

TEST(ShotRulesTest, GoalItemsAreCountedAsTheGameCountsThem) {
    {
        SCOPED_TRACE("cats count as they pop; what falls does not count");
        PlanBoardFixture fixture({"rrbbbbbbbbb", "c.........", "c.........."}, GoalKind::Bubbles, 5, "cat");
        ShotRules rules(fixture.geometry);
        // The cat in row 2 touches only the cat above it, not the popped reds, and still counts.
        EXPECT_EQ(rules.apply(fixture.board, landing(1, 1), fixture.kind('r'), ShotKind::Plain).goalItems, 2);
    }
    {
        SCOPED_TRACE("a gem counts once, its parts not at all");
        PlanBoardFixture fixture(kGemBoard, GoalKind::Gems, 1);
        ShotRules rules(fixture.geometry);
        EXPECT_EQ(rules.apply(fixture.board, touching(2, 5), fixture.kind('r'), ShotKind::Plain).goalItems,
                  1);
    }
    {
        SCOPED_TRACE("a tile freed counts, a free tile covered again counts against");
        PlanBoardFixture fixture({"rrbbbbbbbbb", "b........."}, GoalKind::Tiles, 2);
        fixture.tile(0, 0);
        fixture.tile(1, 5);
        ShotRules rules(fixture.geometry);
        // Popping the red at (0, 0) frees its tile, for 1. The next shot plays on the board left
        // by this one and stays on the bare tile at (1, 5), for -1.
        EXPECT_EQ(rules.apply(fixture.board, landing(1, 1), fixture.kind('r'), ShotKind::Plain).goalItems, 1);
        EXPECT_EQ(rules.apply(fixture.board, landing(1, 5), fixture.kind('y'), ShotKind::Plain).goalItems,
                  -1);
    }
}

TEST(ShotRulesTest, WhatTwoShotsInARowCutLooseFallsThoughEitherAloneLeavesItHanging) {
    // The bottom row hangs from row 0 by the left column and by the right one; the first shot cuts
    // the left way high up, the second the bottom row on the right, as the planner's look one
    // shot ahead plays them. Where the board's depths were measured before the first shot, the
    // left part (nearer row 0 by the old way than what the second shot pops) must still fall.
    const std::vector<std::string> bridge = {
        "b.........b", "r........b", "r.........b", "b........b", "yyyyyyrryyy",
    };
    const ShotPath cutLeft = landing(1, 1);
    const ShotPath cutBottom = landing(5, 6);
    for (const bool first : {false, true}) {
        SCOPED_TRACE(first ? "both shots" : "the second alone");
        PlanBoardFixture fixture(bridge);
        ShotRules rules(fixture.geometry);
        fixture.board.keepChanges();
        // Measured before either shot and not again by the test, so the second shot meets depths
        // taken from the uncut bridge.
        rules.measureDepths(fixture.board);
        // One mark before both shots, so a single undo takes back the pair.
        const std::size_t mark = fixture.board.mark();
        if (first) {
            const ShotEffect effect = rules.apply(fixture.board, cutLeft, fixture.kind('r'), ShotKind::Plain);
            // The reds at (1, 0) and (2, 0) and the shot.
            EXPECT_EQ(effect.popped, 3);
            EXPECT_EQ(effect.fallen, 0) << "still held by the right";
        }
        const ShotEffect effect = rules.apply(fixture.board, cutBottom, fixture.kind('r'), ShotKind::Plain);
        EXPECT_EQ(effect.popped, 3);
        // The left part is the blue at (3, 0) and the six yellows in columns 0 to 5 of row 4, 7 in
        // all. When the second shot comes alone they still hang from the left column; the yellows
        // on the right are held through (3, 9) either way.
        EXPECT_EQ(effect.fallen, first ? 7 : 0);
        fixture.board.undo(mark);
        EXPECT_EQ(fixture.rows(), bridge);
    }
}

}  // namespace
