/*
 * Checks that an aim path mirrors x between its two fold lines, also for points several column
 * widths out, and leaves y on the straight line.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "board/AimPath.h"

namespace {

// A 720-wide column: the fold lines are at 18 and 702, 684 apart.
TEST(AimPathTest, FoldsAtTheFoldLinesAsOftenAsTheLineCrossesThem) {
    const AimPath path(engine::Vec2(365, 344), 0, 720);
    struct Case {
        const char* what;
        float x;
        float folded;
    };
    // Mirroring at 702 gives 1404 - x and at 18 gives 36 - x: -700 becomes 736 and then 668. A
    // round trip is twice 684, or 1368, and leaves x unchanged.
    const Case cases[] = {
        {"inside the column", 400, 400},
        {"on the right fold line", 702, 702},
        {"beyond the right fold line", 710, 694},
        {"beyond the right wall", 730, 674},
        {"beyond the left fold line", 10, 26},
        {"beyond the left wall", -20, 56},
        {"back across the column to the left fold line", 1386, 18},
        {"across the column and beyond the left fold line", 1400, 32},
        {"once to the left and back again", -700, 668},
        {"three round trips and a bit", 18 + 3 * 1368 + 100, 118},
    };
    for (const Case& c : cases) EXPECT_NEAR(path.foldX(c.x), c.folded, 0.01f) << c.what;
}

TEST(AimPathTest, PointsLieOnTheStraightLineWithXFolded) {
    const float angle = std::atan2(1.f, 1.f);
    const AimPath path(engine::Vec2(365, 344), angle, 720);
    const engine::Vec2 straight = path.straightAt(502);
    EXPECT_NEAR(straight.x, 365 + 502 * 0.70710678f, 0.01f);
    EXPECT_NEAR(straight.y, 344 + 502 * 0.70710678f, 0.01f);
    const engine::Vec2 folded = path.pointAt(502);
    // At 502 points x is 719.97, past 702, so it folds once to 684.03.
    EXPECT_NEAR(folded.x, 1404 - straight.x, 0.01f);
    EXPECT_FLOAT_EQ(folded.y, straight.y);
    // A narrower column (side bars) moves the right fold line with its wall.
    EXPECT_FLOAT_EQ(AimPath(engine::Vec2(), 0, 600).rightFold(), 582);
}

}  // namespace
