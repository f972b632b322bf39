/*
 * Checks the player's progress as UserData keeps it in the engine's UserDefault settings. Numbers
 * are stored as encoded text under one key per value, level or skill, while the sound, music and
 * first-run flags are plain booleans. Tests write through the store and then look at the raw key,
 * or call restartRun and read the value back. Fields such as currentLevel live in memory only and
 * start over with each run.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/Base64Text.h"
#include "game/data/DataFixture.h"

namespace {

class ProgressStore : public DataFixture {
  protected:
    UserData* store() { return UserData::sharedUserData(); }
    static engine::UserDefault& settings() { return engine::UserDefault::getInstance(); }
};

TEST_F(ProgressStore, FreshInstallationGivesTheDefaults) {
    EXPECT_EQ(store()->GetUserGold(), 0);
    EXPECT_EQ(store()->GetUnlockLevel(), 1);
    EXPECT_EQ(store()->GetDesignLevelNum(), 0);
    // Level 57 stands for a level that nothing has written yet: an unknown level reads as 0, not
    // as an error.
    for (int level : {0, 1, 57}) {
        EXPECT_EQ(store()->GetLevelScore(level), 0);
        EXPECT_EQ(store()->GetLevelHighScore(level), 0);
        EXPECT_EQ(store()->GetLevelStarNum(level), 0);
    }
    EXPECT_EQ(store()->GetXXSkillNum(3), 0);
    EXPECT_FALSE(store()->GetLevelDataInited());
    EXPECT_TRUE(store()->GetIsSoundOn());
    EXPECT_TRUE(store()->GetIsMusicOn());
    EXPECT_EQ(store()->currentLevel, 1);
    EXPECT_FALSE(store()->getIsYingdaoEnd());
    EXPECT_EQ(settings().getStringForKey("USER_GOLD", "absent"), "absent");  // reading writes nothing
}

TEST_F(ProgressStore, NumbersAreStoredAsBase64OfTheirDecimalText) {
    store()->SetUserGold(-5);
    store()->SetXXSkillNum(2, 14);
    store()->SetLevelStarNum(9, 3);
    store()->SetUnlockLevel(12, true);
    store()->SetDesignLevelNum(120);
    // Compares the raw strings under their literal keys. A changed key or encoding would make
    // progress saved by players unreadable, even if the getters and setters still agreed with each
    // other.
    EXPECT_EQ(settings().getStringForKey("USER_GOLD"), encryptStr("-5"));
    EXPECT_EQ(settings().getStringForKey("SKILL_NUM_2"), encryptStr("14"));
    EXPECT_EQ(settings().getStringForKey("LEVEL_STAR_9"), encryptStr("3"));
    EXPECT_EQ(settings().getStringForKey("UNLOCK_LEVEL"), encryptStr("12"));
    EXPECT_EQ(settings().getStringForKey("DESIGN_LEVEL_NUM"), encryptStr("120"));
    restartRun();
    EXPECT_EQ(store()->GetUserGold(), -5);
    EXPECT_EQ(store()->GetXXSkillNum(2), 14);
    EXPECT_EQ(store()->GetLevelStarNum(9), 3);
    EXPECT_EQ(store()->GetUnlockLevel(), 12);
    EXPECT_EQ(store()->GetDesignLevelNum(), 120);
}

TEST_F(ProgressStore, StoringTheUnlockLevelTellsTheListenerWhateverTheFlag) {
    std::vector<std::pair<int, int>> heard;
    store()->setUnlockListener([&heard](int level, int current) { heard.emplace_back(level, current); });
    store()->currentLevel = 6;
    store()->SetUnlockLevel(4, false);
    EXPECT_EQ(store()->GetUnlockLevel(), 4);
    store()->SetUnlockLevel(5, true);
    EXPECT_EQ(store()->GetUnlockLevel(), 5);
    // Each call is heard once, as the new unlock level paired with currentLevel at that moment.
    // The false of the first call suppresses neither the write nor the report.
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{4, 6}, {5, 6}}));
}

TEST_F(ProgressStore, BestScoreOnlyRisesAndEqualCountsAsImproved) {
    store()->SetLevelHighScore(7, 800);
    // A score below the best replaces only the last score: 500 is stored while the best stays 800.
    store()->SetLevelScore(7, 500);
    EXPECT_EQ(store()->GetLevelScore(7), 500);
    EXPECT_EQ(store()->GetLevelHighScore(7), 800);
    // A non-canonical form of 800: an equal score must write the best score again.
    settings().setStringForKey("LEVEL_HIGH_SCORE_7", "ODAw!");
    store()->SetLevelScore(7, 800);
    EXPECT_EQ(settings().getStringForKey("LEVEL_HIGH_SCORE_7"), encryptStr("800"));
    store()->SetLevelScore(7, 900);
    EXPECT_EQ(store()->GetLevelHighScore(7), 900);
    store()->SetLevelScore(8, 0);
    // Level 8 had no best score, which reads as 0. The first score of 0 equals it and therefore
    // creates the key.
    EXPECT_EQ(settings().getStringForKey("LEVEL_HIGH_SCORE_8", "absent"), encryptStr("0"));
}

TEST_F(ProgressStore, DamagedStoredStringsReadAsTheirValidPrefixOrTheDefault) {
    struct Case {
        const char* stored;
        int gold;
        int unlock;
    };
    // The same string goes into both keys because their defaults differ, 0 for gold and 1 for the
    // unlock level. That tells a fallback to the default from a value that was read: "%%%" gives 0
    // and 1, while "MTI=junk" gives 12 for both.
    for (const Case& c : {Case{"MQ==", 1, 1}, Case{"MQ", 1, 1}, Case{"", 0, 1}, Case{"%%%", 0, 1},
                          Case{"YWJj", 0, 0}, Case{"MTI=junk", 12, 12}}) {
        settings().setStringForKey("USER_GOLD", c.stored);
        settings().setStringForKey("UNLOCK_LEVEL", c.stored);
        EXPECT_EQ(store()->GetUserGold(), c.gold) << c.stored;
        EXPECT_EQ(store()->GetUnlockLevel(), c.unlock) << c.stored;
    }
}

TEST_F(ProgressStore, PlainSwitchesAndTheFirstRunFlagSurviveARestart) {
    // Both switches are on by default, so only false can prove that they were stored.
    store()->SetIsSoundOn(false);
    store()->SetIsMusicOn(false);
    store()->SetLevelDataInited(true);
    settings().flush();
    restartRun();
    EXPECT_FALSE(store()->GetIsSoundOn());
    EXPECT_FALSE(store()->GetIsMusicOn());
    EXPECT_TRUE(store()->GetLevelDataInited());
    // Pins the literal key: under another name, an existing installation would look like a first
    // run.
    EXPECT_TRUE(settings().getBoolForKey("TheGameIsInited"));
}

TEST_F(ProgressStore, InMemoryFieldsStartOverEveryRun) {
    store()->currentLevel = 9;
    store()->setIsYingdaoEnd(true);
    restartRun();
    EXPECT_EQ(store()->currentLevel, 1);
    EXPECT_FALSE(store()->getIsYingdaoEnd());
}

}  // namespace
