/*
 * Checks how UiConfig reads the UI settings from JSON, and the lookups that screens use on the
 * resulting lists. Before a file is read the fields hold built-in defaults; a successful read
 * replaces them, and a rejected document leaves them alone. The singleton also counts the level
 * files and keeps that count until it is destroyed, so tests that need a fresh count or fresh
 * fields call destroyInstance first.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/data/DataFixture.h"
#include "support/LogCapture.h"

namespace {

class UiConfigFile : public DataFixture {
  protected:
    // Fetches the instance on every call, because some tests destroy it midway and a stored
    // pointer would dangle.
    UiConfig* config() { return UiConfig::getInstance(); }
};

TEST_F(UiConfigFile, DefaultsBeforeAnyFile) {
    EXPECT_FALSE(config()->debug);
    EXPECT_EQ(config()->rated, 10);
    EXPECT_EQ(config()->noRate, 5);
    EXPECT_EQ(config()->RateloseTime, 10);
    EXPECT_EQ(config()->initgold, 0);
    // -1 stands for "not counted yet", which differs from the 0 of a count that found no files.
    EXPECT_EQ(config()->getMaxConfigLevel(), -1);
    EXPECT_EQ(UiConfig::kAdd3BubbleNum, 3);
}

TEST_F(UiConfigFile, ReadsTheRecordsOfThePackedFile) {
    config()->InitUiConfig(UiConfig::kFile);
    EXPECT_EQ(config()->rated, 8);
    EXPECT_EQ(config()->initgold, 300);
    EXPECT_EQ(config()->levelCount, 5);
    ASSERT_EQ(config()->initskill.size(), 3u);
    EXPECT_EQ(config()->initskill[1].skillth, 2);
    EXPECT_EQ(config()->selectedskill.three, 2);
    EXPECT_FLOAT_EQ(config()->selectedskill.sscal, 0.6f);
    EXPECT_EQ(config()->mainskill.first, 2);
    ASSERT_EQ(config()->goalmaps.size(), 1u);
    EXPECT_EQ(config()->goalmaps[0].staticName, "red_Static");
    EXPECT_EQ(config()->goalmaps[0].armpath, "Centro/goal.ExportJson");
    EXPECT_EQ(config()->mainadd5.addbubblenum, 5);
    EXPECT_EQ(config()->lavebubbleparam.atlaspng, "font/lave.png");
    EXPECT_EQ(config()->mainlvparam.fonttype, "fonts/level.ttf");
    EXPECT_EQ(config()->mainlvparam.colorb, 30);
    EXPECT_EQ(config()->ComboFont[0].heigh, 40);
    EXPECT_EQ(config()->ComboFontParam[0].exchangebone, "num");
    EXPECT_FLOAT_EQ(config()->ComboFontParam[0].persety, 0.6f);
    EXPECT_TRUE(config()->ComboArmParam[0].current);
    EXPECT_EQ(config()->ComboArm[0].armpath, "Centro/combo.ExportJson");
    EXPECT_EQ(config()->encourage[0].fonttype, "fonts/a.ttf");
    EXPECT_EQ(config()->scrollviewbg[0].bgpath, "map/bg1.png");
    EXPECT_EQ(config()->scrollmenupic[0].starnumber, 3);
    EXPECT_TRUE(config()->bigscoreparam[0].setcolor);
    EXPECT_EQ(config()->bigscoreparam[0].atlaspng, "font/big.png");
}

TEST_F(UiConfigFile, SkillOffersKeepThreeParamsAndTruncateQuantities) {
    config()->InitUiConfig(UiConfig::kFile);
    ASSERT_EQ(config()->skillitems.size(), 3u);
    const SKILLITEMS& first = config()->skillitems[0];
    ASSERT_EQ(first.param.size(), 3u);
    EXPECT_EQ(first.param[1].beishunumber, 3);
    EXPECT_EQ(first.param[2].goldnumber, 400);
    EXPECT_FLOAT_EQ(first.param[0].scal, 0.8f);
    // An offer without params still takes its place in skillitems, so the positions of the offers
    // after it do not shift.
    EXPECT_TRUE(config()->skillitems[1].param.empty());
    // Skills are numbered from 0 and serve as the index into skillitems. Numbers outside the list,
    // negative ones included, give a null pointer.
    EXPECT_EQ(config()->skillItemFor(2), &config()->skillitems[2]);
    EXPECT_EQ(config()->skillItemFor(3), nullptr);
    EXPECT_EQ(config()->skillItemFor(-1), nullptr);
}

TEST_F(UiConfigFile, LookupsPickTheEntriesTheScreensShow) {
    config()->InitUiConfig(UiConfig::kFile);
    struct ScoreCase {
        int score;
        int bound;
    };
    // Bounds are inclusive here: 50 still belongs to the entry for 50, and 51 moves on to 500.
    // Scores below the first bound get the first entry and scores above the last bound keep the
    // last one, so a filled list always gives an entry.
    for (const ScoreCase& c :
         {ScoreCase{-10, 50}, ScoreCase{50, 50}, ScoreCase{51, 500}, ScoreCase{100000, 500}}) {
        ASSERT_NE(config()->scoreParamFor(c.score), nullptr);
        EXPECT_EQ(config()->scoreParamFor(c.score)->socre, c.bound) << c.score;
    }
    EXPECT_EQ(config()->bigScoreParamFor(5000)->socre, 1000);
    // These bounds are exclusive, unlike the score bounds: 4 falls under the entry for 5, but 5
    // itself already takes the entry for 10. From 10 on there is no entry, so callers must handle
    // null.
    EXPECT_EQ(config()->laveBubbleColorFor(4)->num, 5);
    EXPECT_EQ(config()->laveBubbleColorFor(5)->num, 10);
    EXPECT_EQ(config()->laveBubbleColorFor(10), nullptr);
    EXPECT_EQ(config()->goalMapFor("b_red")->name, "goal_red");
    EXPECT_EQ(config()->goalMapFor("b_blue"), nullptr);
    EXPECT_EQ(config()->buyNoticeFor(0)->noticestr, "last");
    EXPECT_EQ(config()->buyNoticeFor(1), nullptr);
    EXPECT_EQ(config()->selectedNoticeFor(1)->fontsize, 18);
    EXPECT_TRUE(config()->getHaveGuid(4));
    EXPECT_FALSE(config()->getHaveGuid(2));
    EXPECT_EQ(config()->getGuidPicArray(4).picarray.size(), 2u);
    EXPECT_EQ(config()->getGuidPicArray(2).level, 1);  // no tutorial: the first one
}

TEST_F(UiConfigFile, EmptyListsGiveNoEntries) {
    ASSERT_TRUE(config()->InitUiConfigFromString("{}", "empty.json"));
    EXPECT_EQ(config()->scoreParamFor(1), nullptr);
    // With no tutorial to fall back on, the result is still an object that can be read, with an
    // empty picture list.
    EXPECT_TRUE(config()->getGuidPicArray(1).picarray.empty());
    EXPECT_EQ(config()->skillItemFor(0), nullptr);
    EXPECT_EQ(config()->rated, 0);  // read from the file now: a missing number is 0
}

TEST_F(UiConfigFile, MissingOrMalformedFilesKeepTheDefaults) {
    testing_support::LogCapture log;
    config()->InitUiConfig("UI/none.json");
    EXPECT_FALSE(config()->InitUiConfigFromString("{\"initgold\": 5", "broken.json"));
    // The settings sit one level too deep here. An array root is refused even though the object
    // inside it would be a valid document.
    EXPECT_FALSE(config()->InitUiConfigFromString("[{\"initgold\": 5}]", "array.json"));
    EXPECT_EQ(config()->initgold, 0);
    EXPECT_EQ(config()->rated, 10);
    EXPECT_EQ(log.count("UI/none.json"), 1);
    EXPECT_EQ(log.count("broken.json"), 1);
    EXPECT_EQ(log.count("array.json"), 1);
}

TEST_F(UiConfigFile, OnlyJsonTrueSwitchesDebugOn) {
    struct Case {
        const char* text;
        bool debug;
    };
    // The switch is strict: neither the number 1 nor the text "true" is converted, so a sloppy
    // value cannot turn debug on.
    for (const Case& c :
         {Case{R"({"debug": true})", true}, Case{R"({"debug": 1})", false},
          Case{R"({"debug": "true"})", false}, Case{R"({"debug": false})", false}, Case{R"({})", false}}) {
        // Starts each case from the default, so the true of the first case cannot carry over into
        // the later ones.
        UiConfig::destroyInstance();
        ASSERT_TRUE(config()->InitUiConfigFromString(c.text, "debug.json"));
        EXPECT_EQ(config()->debug, c.debug) << c.text;
    }
}

TEST_F(UiConfigFile, MissingOrMistypedTextsAreEmptyAndLogged) {
    testing_support::LogCapture log;
    ASSERT_TRUE(config()->InitUiConfigFromString(
        R"({"goalmaps": [{"key": "k", "name": 3, "fly": ["x"]}], "mainlvparam": {"fontsize": 12},
            "guid_param": [{"level": 2, "picarray": [{"fontsize": 1}, "page"]}], "initgold": "100"})",
        "texts.json"));
    EXPECT_EQ(config()->goalmaps[0].key, "k");
    EXPECT_EQ(config()->goalmaps[0].name, "");
    EXPECT_EQ(config()->goalmaps[0].fly, "");
    EXPECT_EQ(config()->mainlvparam.fontsize, 12);
    EXPECT_EQ(config()->mainlvparam.fonttype, "");
    // The bare text "page" is dropped because it is not an object, which leaves one picture. The
    // log names it by its position in the JSON array, counted from 0.
    EXPECT_EQ(config()->guid_param[0].picarray.size(), 1u);
    // A number written as text is not converted, so "100" gives 0 and a log line.
    EXPECT_EQ(config()->initgold, 0);
    EXPECT_EQ(log.count("\"name\""), 1);
    EXPECT_EQ(log.count("\"fly\""), 1);
    EXPECT_EQ(log.count("\"fonttype\""), 1);
    EXPECT_EQ(log.count("\"initgold\""), 1);
    EXPECT_EQ(log.count("element 1 of \"picarray\""), 1);
}

TEST_F(UiConfigFile, LevelFilesAreCountedUpToTheFirstGapOnce) {
    for (int n = 1; n <= 40; ++n) writeAsset("lv/L_" + std::to_string(n) + ".json", "{}");
    // File 42 lies behind the gap at 41, so counting must stop at 40 and never reach it.
    writeAsset("lv/L_42.json", "{}");
    EXPECT_EQ(config()->getMaxConfigLevel("lv/L_%d.json"), 40);
    writeAsset("lv/L_41.json", "{}");
    // Filling the gap changes nothing, since the first count is kept. The next call shows that a
    // different pattern does not trigger a new count either.
    EXPECT_EQ(config()->getMaxConfigLevel(), 40);
    EXPECT_EQ(config()->getMaxConfigLevel("other_%d"), 40);
    UiConfig::destroyInstance();
    EXPECT_EQ(config()->getMaxConfigLevel("qam_Level/Level_%d.json"), 3);
    UiConfig::destroyInstance();
    // The pattern needs a %d for the level number. One with %s gives 0 files.
    EXPECT_EQ(config()->getMaxConfigLevel("bad_%s.json"), 0);
}

}  // namespace
