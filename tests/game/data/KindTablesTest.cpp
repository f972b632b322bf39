/*
 * Checks the three kind tables, for bubbles, top pieces and bottom pieces, from CSV text to the
 * list of armature files to preload. Rows are converted once, at loading, and name patterns that
 * cannot be filled are blanked and logged at that point. Lookups by key and the file list then
 * work on the converted rows, so a table has to be loaded before either is used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ArmatureFileList.h"
#include "game/data/DataFixture.h"
#include "support/LogCapture.h"

namespace {

class KindTables : public DataFixture {
  protected:
    static void loadAll() {
        qam_GameBubbleData::SharedBubbleDate()->initData();
        qam_UpData::SharedUpDate()->initData();
        qam_underDataLayer::SharedDownDate()->initData();
    }
};

TEST_F(KindTables, BubbleRowsConvertTheirColumns) {
    qam_GameBubbleData* table = qam_GameBubbleData::SharedBubbleDate();
    table->initData();
    ASSERT_EQ(table->GetBubbleDate().size(), 5u);
    const BUBBLE_DATA gem = table->GetBubbleDateByKey("b_gem");
    EXPECT_EQ(gem.key, "b_gem");
    EXPECT_EQ(gem.color, "0");
    // The pattern stays unfilled in the record; loading only checks that it can be filled.
    EXPECT_EQ(gem.armatureName, "qam_gem%d");
    EXPECT_EQ(gem.bodyKind, "1");
    EXPECT_EQ(gem.armatureFile, "Centro/gem%d/gem%d.ExportJson");
    EXPECT_EQ(gem.armatureFileCount, 3);
    EXPECT_EQ(gem.kindCode, 6);
    EXPECT_EQ(gem.column13, "x");
    EXPECT_EQ(gem.levelI, 0);
    EXPECT_EQ(gem.levelC, 0);
}

TEST_F(KindTables, LookupTakesTheFirstMatchAndFallsBackToTheLastRow) {
    qam_GameBubbleData* table = qam_GameBubbleData::SharedBubbleDate();
    table->initData();
    EXPECT_EQ(table->GetBubbleDateByKey("b_red").armatureName, "qam_red");
    // The fallback is the last row of the table, so the order of the rows matters: b_air has to
    // stay at the end.
    EXPECT_EQ(table->GetBubbleDateByKey("no_such_kind").key, "b_air");
    EXPECT_EQ(table->GetBubbleDateByKey("").key, "b_air");
}

TEST_F(KindTables, EmptyOrMissingTablesGiveEmptyRecords) {
    useAssets(false);
    loadAll();
    // Without rows there is no last row to fall back to, so the lookup gives a record with empty
    // texts and zeros.
    const BUBBLE_DATA none = qam_GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey("b_red");
    EXPECT_EQ(none.key, "");
    EXPECT_EQ(none.armatureFileCount, 0);
    EXPECT_EQ(none.kindCode, 0);
    EXPECT_EQ(qam_UpData::SharedUpDate()->GetUpDateByKey("u").armatureFileCount, 0);
    EXPECT_TRUE(qam_underDataLayer::SharedDownDate()->GetDownDate().empty());
    EXPECT_TRUE(allKindArmatureFiles().empty());
}

TEST_F(KindTables, LoadsOnceAndShortRowsReadEmpty) {
    qam_GameBubbleData* table = qam_GameBubbleData::SharedBubbleDate();
    // The first line is skipped as the header. Columns count from 0: the file is column 9, its
    // count 10 and the kind code 11. The short row ends after column 1, so its later fields read
    // as empty or 0.
    table->initDataFromString("header\nshort,3\nfull,1,arm,,,,,,0,f.json,0,2,,z");
    table->initData();  // already loaded: the fixture file is not read
    ASSERT_EQ(table->GetBubbleDate().size(), 2u);
    const BUBBLE_DATA shortRow = table->GetBubbleDate()[0];
    EXPECT_EQ(shortRow.color, "3");
    EXPECT_EQ(shortRow.armatureName, "");
    EXPECT_EQ(shortRow.kindCode, 0);
    EXPECT_EQ(shortRow.column13, "");
}

TEST_F(KindTables, PieceTablesKeepCrLfOnTheirLastColumnOnly) {
    loadAll();
    const Up_Ddata cloud = qam_UpData::SharedUpDate()->GetUpDateByKey("u_cloud");
    EXPECT_EQ(cloud.armatureName, "qam_cloud");
    // A number in the last column has to read correctly even if a carriage return follows it.
    EXPECT_EQ(cloud.column8, 7);
    const Down_Ddata rock = qam_underDataLayer::SharedDownDate()->GetUnderDateByKey("d_rock");
    EXPECT_EQ(rock.armatureFile, "Centro/rock%d_%d.ExportJson");
    EXPECT_EQ(rock.armatureFileCount, 2);
}

TEST_F(KindTables, HostileNamePatternsAreRefusedAndLogged) {
    testing_support::LogCapture log;
    qam_GameBubbleData* table = qam_GameBubbleData::SharedBubbleDate();
    // An armature name is filled with one number and a file pattern with two, so "a%d%d" and
    // "f%d%d%d" each ask for one too many.
    table->initDataFromString(
        "h\n"
        "evil_file,0,arm,,,,,,0,%s%n%s,2,0\n"
        "evil_name,0,%s%n%s,,,,,,0,ok.json,0,0\n"
        "too_many,0,a%d%d,,,,,,0,f%d%d%d,1,0\n"
        "single_file,0,arm,,,,,,0,100%.json,0,0\n");
    EXPECT_EQ(table->GetBubbleDateByKey("evil_file").armatureFile, "");
    EXPECT_EQ(table->GetBubbleDateByKey("evil_name").armatureName, "");
    EXPECT_EQ(table->GetBubbleDateByKey("evil_name").armatureFile, "ok.json");
    EXPECT_EQ(table->GetBubbleDateByKey("too_many").armatureName, "");
    EXPECT_EQ(table->GetBubbleDateByKey("too_many").armatureFile, "");
    // A single file (count below 1) is a plain path, never filled.
    EXPECT_EQ(table->GetBubbleDateByKey("single_file").armatureFile, "100%.json");
    // One message for each blanked field: the file of evil_file, the name of evil_name, and both
    // in too_many.
    EXPECT_EQ(log.count("qam_CSV/qam_Bubble.csv"), 4);
    // Rows whose file was blanked add nothing to the preload list, while evil_name keeps its file
    // although its name was refused.
    EXPECT_EQ(allKindArmatureFiles(), (std::vector<std::string>{"ok.json", "100%.json"}));
}

TEST(ArmatureFiles, NumberedFilesFillBothConversions) {
    // Numbers run from 1 to the count, and both conversions receive the same one.
    EXPECT_EQ(armatureFilesOf("Centro/g%d/g%d.json", 3),
              (std::vector<std::string>{"Centro/g1/g1.json", "Centro/g2/g2.json", "Centro/g3/g3.json"}));
    EXPECT_EQ(armatureFilesOf("one.json", 0), std::vector<std::string>{"one.json"});
    EXPECT_EQ(armatureFilesOf("one.json", -4), std::vector<std::string>{"one.json"});
    EXPECT_TRUE(armatureFilesOf("", 2).empty());
    EXPECT_TRUE(armatureFilesOf("x%s", 2).empty());
    testing_support::LogCapture log;
    // An absurd count gives an empty list and a single message, so a bad table row cannot make the
    // list exhaust memory.
    EXPECT_TRUE(armatureFilesOf("g%d_%d", 2000000000).empty());
    EXPECT_EQ(log.count("g%d_%d"), 1);
}

// The order comes from the list function and not from loading, since loadAll fills the top pieces
// before the bottom ones. Within a table the rows keep their order, and a numbered entry expands
// in place, as the gem does into three files.
TEST_F(KindTables, PreloadListRunsBubblesThenBottomThenTopPieces) {
    loadAll();
    EXPECT_EQ(allKindArmatureFiles(),
              (std::vector<std::string>{
                  "Centro/qam_red.ExportJson", "Centro/qam_blue.ExportJson", "Centro/gem1/gem1.ExportJson",
                  "Centro/gem2/gem2.ExportJson", "Centro/gem3/gem3.ExportJson", "Centro/other.ExportJson",
                  "Centro/qam_air.ExportJson", "Centro/qam_ice.ExportJson", "Centro/rock1_1.ExportJson",
                  "Centro/rock2_2.ExportJson", "Centro/qam_cloud.ExportJson"}));
}

}  // namespace
