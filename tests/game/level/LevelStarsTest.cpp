#include <gtest/gtest.h>

#include "level/LevelStars.h"

namespace {

TEST(LevelStars, StarCountAndProgressBarByScore) {
    const LevelStars stars(1000, 2000, 4000);
    struct Case {
        int score;
        int stars;
        int percent;
    };
    const Case cases[] = {
        {-5, 0, 0},    {0, 0, 0},     {500, 0, 16},  {999, 0, 32},   {1000, 1, 33},
        {1500, 1, 49}, {2000, 2, 66}, {3000, 2, 82}, {4000, 3, 100}, {90000, 3, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stars.findStarNum(c.score), c.stars) << c.score;
        EXPECT_EQ(stars.progressPercent(c.score), c.percent) << c.score;
    }
}

TEST(LevelStars, EachStarFliesOnceAndStarOneWaitsForStarTwo) {
    LevelStars stars(1000, 2000, 4000);
    int out[2];
    EXPECT_EQ(stars.takeStarsToShow(999, out), 0);
    // Exactly star 2: star 2 starts now, star 1 on the next frame.
    ASSERT_EQ(stars.takeStarsToShow(2000, out), 1);
    EXPECT_EQ(out[0], 2);
    ASSERT_EQ(stars.takeStarsToShow(2000, out), 1);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(stars.takeStarsToShow(2000, out), 0);
    ASSERT_EQ(stars.takeStarsToShow(5000, out), 1);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(stars.takeStarsToShow(5000, out), 0);
    EXPECT_TRUE(stars.isShown(1) && stars.isShown(2) && stars.isShown(3));
}

TEST(LevelStars, JumpStraightToThreeStartsStarThreeAndTwoTogether) {
    LevelStars stars(10, 20, 30);
    int out[2];
    ASSERT_EQ(stars.takeStarsToShow(30, out), 2);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[1], 2);
    ASSERT_EQ(stars.takeStarsToShow(30, out), 1);
    EXPECT_EQ(out[0], 1);
}

}  // namespace
