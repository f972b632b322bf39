/*
 * Checks the shots a level starts with: the file's number held within limits, plus gift and tool
 * shots.
 */
#include <gtest/gtest.h>

#include <limits>

#include "level/LevelShots.h"
#include "support/LogCapture.h"

namespace {

// With the tool adding 5, 20 + 2 + 5 = 27. A file number of -5 counts as 1, so 1 + 3 = 4; the
// lowest gift counts as 0, giving 1 + 0 + 5 = 6.
TEST(LevelShots, TheFileNumberIsKeptWithinOneAndTheMostAndNothingOverflows) {
    const int highest = std::numeric_limits<int>::max();
    const int lowest = std::numeric_limits<int>::min();
    struct Case {
        int file, gift;
        bool tool;
        int shots;
        int logLines;
    } cases[] = {
        {20, 0, false, 20, 0},        {20, 2, true, 27, 0},
        {0, 0, false, 1, 1},          {-5, 3, false, 4, 1},
        {lowest, lowest, true, 6, 1}, {highest, highest, true, 2 * LevelShots::kMostFileShots + 5, 1},
    };
    for (const Case& c : cases) {
        testing_support::LogCapture log;
        EXPECT_EQ(LevelShots::atStart(c.file, c.gift, c.tool, "Level_7.json"), c.shots) << c.file;
        EXPECT_EQ(log.count("Level_7.json: \"BallNumber\""), c.logLines) << c.file;
    }
}

}  // namespace
