#include <gtest/gtest.h>

#include <limits>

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

// Thresholds come from level files: any int may stand there, in any order, and every score must
// still give a star count and a bar between 0 and 100.
TEST(LevelStars, ExtremeThresholdsGiveSoundAnswers) {
    const int lowest = std::numeric_limits<int>::min();
    const int highest = std::numeric_limits<int>::max();
    const int thresholds[][3] = {
        {-1, highest, highest},      {lowest, 0, highest}, {lowest, lowest, lowest},
        {highest, highest, highest}, {5000, 10, -7},       {0, 0, 0},
    };
    for (const auto& t : thresholds) {
        LevelStars stars(t[0], t[1], t[2]);
        for (int score : {lowest, -1, 0, 1, 1000, highest - 1, highest}) {
            const int percent = stars.progressPercent(score);
            EXPECT_GE(percent, 0) << t[0] << " " << t[1] << " " << t[2] << " score " << score;
            EXPECT_LE(percent, 100) << t[0] << " " << t[1] << " " << t[2] << " score " << score;
            const int count = stars.findStarNum(score);
            EXPECT_GE(count, 0);
            EXPECT_LE(count, 3);
            int started[2];
            EXPECT_LE(stars.takeStarsToShow(score, started), 2);
        }
    }
    // Halfway between -1 and the largest int is a sixth of the bar past the first third.
    EXPECT_EQ(LevelStars(-1, highest, highest).progressPercent(highest / 2), 49);
}

}  // namespace
