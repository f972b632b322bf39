/*
 * Checks how qam_planeMapData turns the rows of qam_CSV/qam_Point.csv into level entries. The
 * first line is a header, blank lines are skipped, and the table is read once per instance.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/data/DataFixture.h"

namespace {

class MapData : public DataFixture {};

TEST_F(MapData, ConvertsTheFirstFiveColumnsOfEveryDataRow) {
    const auto& levels = qam_planeMapData::ShareLevelMapData()->GetUserLevelData();
    ASSERT_EQ(levels.size(), 5u);  // blank lines are no rows
    EXPECT_EQ(levels[0].level, 1);
    EXPECT_FLOAT_EQ(levels[0].x, 100.5f);
    EXPECT_FLOAT_EQ(levels[0].y, 200.f);
    EXPECT_EQ(levels[3].value4, 1);
    EXPECT_EQ(levels[4].page, 2);
}

TEST_F(MapData, CountsOnlyDataRows) {
    std::string points = "level,x,y,k,page\n";
    for (int i = 1; i <= 120; ++i) points += std::to_string(i) + ",1,2,0,1\n\n";
    struct Case {
        std::string content;
        std::size_t count;
    };
    for (const Case& c : {Case{points, 120}, Case{"level,x,y,k,page\n", 0},
                          Case{"level,x,y,k,page\r\n1,2,3,4,5\r\n", 1}, Case{"", 0}}) {
        // The table stays loaded for the life of the instance, so each case drops it before
        // writing its own file.
        qam_planeMapData::destroyInstance();
        writeAsset("qam_CSV/qam_Point.csv", c.content);
        EXPECT_EQ(qam_planeMapData::ShareLevelMapData()->GetUserLevelData().size(), c.count) << c.content;
    }
}

TEST_F(MapData, AMissingTableKnowsNoLevelsAndLoadsOnce) {
    useAssets(false);
    qam_planeMapData* map = qam_planeMapData::ShareLevelMapData();
    EXPECT_TRUE(map->GetUserLevelData().empty());
    writeAsset("qam_CSV/qam_Point.csv", "h\n1,1,1,1,1\n");
    // The failed first load counts as the load: even an explicit initData does not pick up the
    // file written since.
    map->initData();
    EXPECT_TRUE(map->GetUserLevelData().empty());
}

}  // namespace
