/*
 * Checks how level JSON ends up in the fields of the qam_planeData singleton, either from an asset
 * picked by number through InitLveleData or from text through InitLevelDataFromString. A document
 * that parses to an object replaces the previous level, with a fallback for each member it lacks
 * or gives in the wrong type. Text that fails to parse, or whose root is not an object, leaves the
 * previous level as it was and is logged under its name.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/data/DataFixture.h"
#include "support/LogCapture.h"

namespace {

class LevelFile : public DataFixture {
  protected:
    qam_planeData* level() { return qam_planeData::getInstance(); }
};

TEST_F(LevelFile, ReadsEveryListAndValueInFileOrder) {
    level()->InitLveleData(1);
    ASSERT_EQ(level()->objChanceList.size(), 2u);
    EXPECT_EQ(level()->objChanceList[1].Key, "b_blue");
    EXPECT_EQ(level()->objChanceList[1].P, 50);
    EXPECT_FALSE(level()->objChanceList[1].used);
    ASSERT_EQ(level()->bubbleList.size(), 2u);
    const LEVELDATA& gem = level()->bubbleList[1];
    EXPECT_EQ(gem.key, "b_gem");
    EXPECT_EQ(gem.x, 1);
    EXPECT_EQ(gem.y, 4);
    EXPECT_EQ(gem.T, 2);
    EXPECT_EQ(gem.C, 3);
    EXPECT_EQ(gem.F, "u_cloud");
    ASSERT_EQ(level()->subList.size(), 1u);
    EXPECT_EQ(level()->subList[0].T, 1);
    ASSERT_EQ(level()->tileList.size(), 1u);
    EXPECT_EQ(level()->tileList[0].key, "d_ice");
    EXPECT_EQ(level()->tileList[0].y, 5);
    EXPECT_EQ(level()->star1, 1000);
    EXPECT_EQ(level()->star3, 3000);
    EXPECT_EQ(level()->goalType, 1);
    EXPECT_EQ(level()->goalNumber, 12);
    EXPECT_EQ(level()->goalKey, "b_red");
    EXPECT_EQ(level()->ballNumber, 25);
}

TEST_F(LevelFile, ANonArrayBubbleListStillReadsTheGoal) {
    level()->InitLveleData(1);
    // Loaded on top of level 1 on purpose: the chance list goes from two entries to one, so lists
    // are replaced and not appended to.
    level()->InitLveleData(2);
    EXPECT_TRUE(level()->bubbleList.empty());
    EXPECT_TRUE(level()->subList.empty());
    EXPECT_EQ(level()->objChanceList.size(), 1u);
    EXPECT_EQ(level()->goalKey, "d_ice");
    EXPECT_EQ(level()->star2, 20);
    EXPECT_EQ(level()->ballNumber, 30);
}

TEST_F(LevelFile, MissingOrMalformedFilesKeepThePreviousLevel) {
    // Level 7 is cut off before its closing brace, while level 8 is valid JSON with an array at
    // its root. Both must be rejected before a field of level 1 changes.
    writeAsset("qam_Level/Level_7.json", "{\"BallNumber\": 3,");
    writeAsset("qam_Level/Level_8.json", "[1, 2]");
    level()->InitLveleData(1);
    testing_support::LogCapture log;
    for (int n : {4, 7, 8, -1}) level()->InitLveleData(n);
    EXPECT_EQ(level()->ballNumber, 25);
    EXPECT_EQ(level()->bubbleList.size(), 2u);
    EXPECT_EQ(log.count("qam_Level/Level_4.json"), 1);
    EXPECT_EQ(log.count("qam_Level/Level_7.json"), 1);
    EXPECT_EQ(log.count("qam_Level/Level_8.json"), 1);
    // The explicit length of 19 keeps the NUL and the brace behind it in the string. A reader that
    // stopped at the NUL would accept the first 17 characters and set ballNumber to 1.
    EXPECT_FALSE(level()->InitLevelDataFromString(std::string("{\"BallNumber\": 1}\0{", 19), "nul.json"));
    EXPECT_EQ(level()->ballNumber, 25);
    EXPECT_EQ(log.count("nul.json"), 1);
}

TEST_F(LevelFile, MissingAndMistypedMembersFallBackWithALogLine) {
    testing_support::LogCapture log;
    ASSERT_TRUE(level()->InitLevelDataFromString(
        R"({"bubble": [{"x": 3, "y": "4", "key": 5, "I": 2.5, "C": 99999999999},
                      7, {"key": "b_red", "F": null}],
            "tile": [{"key": "d_ice"}], "Star": 12, "LevelType": {"Type": 2}})",
        "test.json"));
    ASSERT_EQ(level()->bubbleList.size(), 2u);
    const LEVELDATA& odd = level()->bubbleList[0];
    EXPECT_EQ(odd.key, "");
    EXPECT_EQ(odd.x, 3);
    EXPECT_EQ(odd.y, 0);
    // Numbers are not rounded or clamped: 2.5 is no integer and 99999999999 does not fit an int,
    // so both read as 0.
    EXPECT_EQ(odd.I, 0);
    EXPECT_EQ(odd.C, 0);
    EXPECT_EQ(odd.F, "");
    EXPECT_EQ(level()->bubbleList[1].F, "");
    EXPECT_EQ(level()->tileList[0].x, 0);
    EXPECT_EQ(level()->star1, 0);
    EXPECT_EQ(level()->goalType, 2);
    EXPECT_EQ(level()->goalKey, "");
    EXPECT_EQ(level()->ballNumber, 0);
    EXPECT_TRUE(level()->objChanceList.empty());
    EXPECT_EQ(log.count("element 1 of \"bubble\""), 1);
    // key, y, I, C and F of the first element, F of the third, and the goal key.
    EXPECT_EQ(log.count("test.json: "), 8);
}

TEST_F(LevelFile, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    const std::string deep = "{\"bubble\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
    // Only the nested list is refused: the call still returns true and bubbleList stays empty.
    EXPECT_TRUE(level()->InitLevelDataFromString(deep, "deep.json"));
    EXPECT_TRUE(level()->bubbleList.empty());
}

}  // namespace
