/*
 * Checks GlobalData, the state shared between screens, and the start-up work done when it is first
 * created. On a first run that work writes the starting progress from the UI settings, the level
 * files and the map table into UserData; later runs leave progress alone apart from a growing map
 * and the debug unlock. Assets and stored values therefore have to be in place before the first
 * call of state(). GlobalData also caches gold and skill counts in front of the store.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "game/data/DataFixture.h"

namespace {

class SharedState : public DataFixture {
  protected:
    static GlobalData* state() { return GlobalData::sharedGlobalData(); }
    static UserData* store() { return UserData::sharedUserData(); }
    // Tells a key that was never written from one that holds a default, which the getters of
    // UserData cannot do.
    static bool stored(const std::string& key) {
        return engine::UserDefault::getInstance().getStringForKey(key, "absent") != "absent";
    }
};

TEST_F(SharedState, StartsWithTheInitialValues) {
    EXPECT_EQ(state()->getLevelPointFilePath(), "qam_CSV/qam_Point.csv");
    EXPECT_EQ(state()->getGiftBubbleNum(), 0);
    EXPECT_FALSE(state()->getGiftShow());
    EXPECT_FALSE(state()->getGiftOrGame());
    EXPECT_FALSE(state()->getfreeFuhuo());
    EXPECT_FALSE(state()->getResolutionPolicy().has_value());
    EXPECT_EQ(state()->getBuySkillType(), 0);
    EXPECT_FALSE(state()->getGameWin());
    EXPECT_FLOAT_EQ(state()->getPlayAreaWidth(), 720.f);
    EXPECT_FALSE(state()->getHasSideBars());
    int score = -1, stars = -1;
    state()->getCurrentGainScoreandStar(score, stars);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(stars, 0);
}

TEST_F(SharedState, FirstRunWritesTheStartingProgress) {
    // Both switches are turned off first, so finding them on shows that the first run writes them
    // and does not just rely on their defaults.
    store()->SetIsSoundOn(false);
    store()->SetIsMusicOn(false);
    state();
    EXPECT_TRUE(store()->GetIsSoundOn());
    EXPECT_TRUE(store()->GetIsMusicOn());
    // Fixtures: 3 consecutive level files (4 is missing), 5 map points, 300 coins, skills 0 and 2.
    EXPECT_EQ(UiConfig::getInstance()->getMaxConfigLevel(), 3);
    EXPECT_TRUE(store()->GetLevelDataInited());
    EXPECT_EQ(store()->GetDesignLevelNum(), 5);
    EXPECT_EQ(store()->GetUserGold(), 300);
    EXPECT_EQ(store()->GetXXSkillNum(0), 5);  // later entries of the same skill win
    EXPECT_EQ(store()->GetXXSkillNum(2), 1);
    EXPECT_EQ(store()->GetUnlockLevel(), 1);
    // Level 0 gets its keys as well, so five map points give six levels, 0 to 5.
    for (int level = 0; level <= 5; ++level) {
        EXPECT_TRUE(stored("LEVEL_SCORE_" + std::to_string(level)));
        EXPECT_TRUE(stored("LEVEL_HIGH_SCORE_" + std::to_string(level)));
        EXPECT_TRUE(stored("LEVEL_STAR_" + std::to_string(level)));
    }
    EXPECT_FALSE(stored("LEVEL_SCORE_6"));
}

// The first run writes its defaults as one transaction: a run that dies in the middle of them (here
// as the unlock level is reported, after the scores, coins and skills) leaves no trace, and the next
// start writes them all.
TEST_F(SharedState, TheFirstRunIsSavedWholeOrNotAtAll) {
    // The child process plays the run that dies. What it did in memory is lost with it, so the
    // parent can see only what reached the stored settings.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // _exit ends the child on the spot, without exit handlers or static destructors that might
        // still save something. Code 3 shows that the listener was reached; a first run that
        // finished would exit with 0.
        store()->setUnlockListener([](int, int) { ::_exit(3); });
        state();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 3) << "the first run did not report the unlock level";

    restartRun();
    // Gold, scores and skills were set before the child died, so a key found here would mean that
    // part of the transaction had been saved.
    for (const char* key : {"USER_GOLD", "LEVEL_SCORE_0", "LEVEL_STAR_5", "SKILL_NUM_2", "DESIGN_LEVEL_NUM"})
        EXPECT_FALSE(stored(key)) << key;
    EXPECT_FALSE(store()->GetLevelDataInited());
    // The first-run flag belongs to the same transaction. Had it been saved alone, this start
    // would skip the defaults and the player would be left without the starting coins.
    state();
    EXPECT_TRUE(store()->GetLevelDataInited());
    EXPECT_EQ(store()->GetUserGold(), 300);
    EXPECT_EQ(store()->GetXXSkillNum(2), 1);
}

TEST_F(SharedState, LaterRunsTouchNoProgressButLetTheMapGrow) {
    state();
    store()->SetUserGold(42);
    store()->SetXXSkillNum(0, 9);
    store()->SetLevelScore(2, 1500);
    store()->SetLevelStarNum(2, 2);
    store()->SetUnlockLevel(3);
    // Goes through the sound control rather than the store; the check after the restart shows that
    // the setting reaches UserData too.
    qam_SoundControl::sharedSoundControl()->SetIsMusicOn(false);
    restartRun();
    writeAsset("qam_CSV/qam_Point.csv",
               "h\n1,0,0,0,1\n2,0,0,0,1\n3,0,0,0,1\n4,0,0,0,1\n5,0,0,0,1\n6,0,0,0,1\n7,0,0,0,2\n");
    state();
    EXPECT_EQ(store()->GetUserGold(), 42);
    EXPECT_EQ(store()->GetXXSkillNum(0), 9);
    EXPECT_EQ(store()->GetLevelScore(2), 1500);
    EXPECT_EQ(store()->GetLevelStarNum(2), 2);
    EXPECT_EQ(store()->GetUnlockLevel(), 3);
    EXPECT_EQ(store()->GetDesignLevelNum(), 7);
    // Growing the map raises only the stored level count. New levels get no keys, and their scores
    // read as 0 until they are played.
    EXPECT_FALSE(stored("LEVEL_SCORE_7"));
    EXPECT_FALSE(store()->GetIsMusicOn());
    restartRun();
    writeAsset("qam_CSV/qam_Point.csv", "h\n1,0,0,0,1\n");
    state();
    EXPECT_EQ(store()->GetDesignLevelNum(), 7);  // never lowered
}

TEST_F(SharedState, DebugUnlocksUpToTheSmallerCountOnEveryStart) {
    writeAsset("UI/ui_cfg.json", R"({"debug": true, "initgold": 10})");
    state();
    EXPECT_EQ(store()->GetUnlockLevel(), 3);  // min(3 level files, 5 map points)
    // Level 5 is above the debug limit of 3, so the next start has to lower it: debug sets the
    // level and does not merely raise it.
    store()->SetUnlockLevel(5);
    restartRun();
    state();
    EXPECT_EQ(store()->GetUnlockLevel(), 3);
}

TEST_F(SharedState, WithoutDataTheFirstRunInitialisesLevelZeroOnly) {
    useAssets(false);
    state();
    // The 0 is a written value, as a missing key would read as 1. With no level files and no map
    // points, there is no level to unlock.
    EXPECT_EQ(store()->GetUnlockLevel(), 0);
    EXPECT_EQ(store()->GetUserGold(), 0);
    EXPECT_EQ(store()->GetDesignLevelNum(), 0);
    EXPECT_TRUE(stored("LEVEL_STAR_0"));
    EXPECT_FALSE(stored("LEVEL_STAR_1"));
    EXPECT_FALSE(stored("SKILL_NUM_0"));
    EXPECT_TRUE(store()->GetLevelDataInited());
}

TEST_F(SharedState, AHundredTwentyLevelMapInitialisesLevelsZeroToOneHundredTwenty) {
    std::string points = "level,x,y,k,page\n";
    for (int i = 1; i <= 120; ++i) points += std::to_string(i) + ",1,2,0,1\n";
    writeAsset("qam_CSV/qam_Point.csv", points);
    state();
    EXPECT_EQ(store()->GetDesignLevelNum(), 120);
    EXPECT_TRUE(stored("LEVEL_HIGH_SCORE_120"));
    EXPECT_TRUE(stored("LEVEL_STAR_120"));
    EXPECT_FALSE(stored("LEVEL_SCORE_121"));
}

TEST_F(SharedState, GoldCacheHoldsOnlyPositiveBalances) {
    // A balance of 0 does not count as cached, so the next read goes to the store and finds 50.
    // That 50 is then held, which is why the later 70 goes unseen until a set through GlobalData
    // replaces it.
    state()->SetUserGold(0);
    store()->SetUserGold(50);  // behind the cache's back
    EXPECT_EQ(state()->GetUserGold(), 50);
    store()->SetUserGold(70);
    EXPECT_EQ(state()->GetUserGold(), 50);
    state()->SetUserGold(80);
    EXPECT_EQ(state()->GetUserGold(), 80);
}

TEST_F(SharedState, SkillCountsAreCachedAndSetThroughTheStore) {
    EXPECT_EQ(state()->GetXXSkillNum(4), 0);
    store()->SetXXSkillNum(4, 9);  // behind the cache's back
    // Unlike gold, a skill count of 0 is cached, so the 9 in the store stays hidden.
    EXPECT_EQ(state()->GetXXSkillNum(4), 0);
    state()->SetXXSkillNum(4, 2);  // cached before
    EXPECT_EQ(state()->GetXXSkillNum(4), 2);
    state()->SetXXSkillNum(7, 3);  // not cached before
    EXPECT_EQ(state()->GetXXSkillNum(7), 3);
    EXPECT_EQ(store()->GetXXSkillNum(7), 3);
}

TEST_F(SharedState, SelectedSkillsAreTakenOnce) {
    state()->setSlectedUiSkill(true, false, true);
    // Each variable starts as the opposite of what is expected, so a getter that left one
    // untouched would fail.
    bool a = false, b = true, c = false;
    state()->getSlectedUiSkill(a, b, c);
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);
    // The first read cleared the selection, so the same skills cannot be applied to a second
    // level.
    state()->getSlectedUiSkill(a, b, c);
    EXPECT_FALSE(a || b || c);
}

TEST_F(SharedState, RecreatedStateStartsClean) {
    state()->setGiftBubbleNum(3);
    state()->setGiftShow(true);
    state()->setResolutionPolicy(engine::ResolutionPolicy::FixedHeight);
    EXPECT_EQ(state()->getResolutionPolicy(), engine::ResolutionPolicy::FixedHeight);
    state()->setCurrentGainScoreandStar(1200, 2);
    int score = 0, stars = 0;
    state()->getCurrentGainScoreandStar(score, stars);
    EXPECT_EQ(score, 1200);
    EXPECT_EQ(stars, 2);
    EXPECT_EQ(state()->getGiftBubbleNum(), 3);  // kept until a gift box resets it
    EXPECT_EQ(state()->getGiftBubbleNum(), 3);
    GlobalData::destroyInstance();
    EXPECT_EQ(state()->getGiftBubbleNum(), 0);
    EXPECT_FALSE(state()->getGiftShow());
    EXPECT_FALSE(state()->getResolutionPolicy().has_value());
}

}  // namespace
