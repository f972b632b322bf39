#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/qam_planeMapData.h"
#include "engine/scene/Director.h"

// A skill (prop) count the player owns: the count, then the skill number.
struct USER_SKILL {
    int num = 0;
    int skillth = 0;
};

// The run-wide values that screens hand to each other, the screen geometry chosen at launch, and
// caches of the coin balance and skill counts in front of the progress store. Creating it runs the
// one-time start-up of the game's data. Nothing here is stored between runs.
class GlobalData {
  public:
    // Creates, publishes and then initialises the single instance on first call.
    static GlobalData* sharedGlobalData();
    static void destroyInstance();

    // The cached balance when positive, else the stored one (which is then cached).
    int GetUserGold();
    // Stores the balance and caches what the store reads back.
    void SetUserGold(int gold);
    int GetXXSkillNum(int skill);
    void SetXXSkillNum(int skill, int count);

    const std::string& getLevelPointFilePath() const { return levelPointFilePath_; }

    void setGiftBubbleNum(int n) { giftBubbleNum_ = n; }
    int getGiftBubbleNum() const { return giftBubbleNum_; }
    // Gift boxes opened in this run: the odds of the next prize (never reset during the run).
    int getGiftRolls() const { return giftRolls_; }
    void addGiftRoll() { ++giftRolls_; }
    void setGiftShow(bool show) { giftShow_ = show; }
    bool getGiftShow() const { return giftShow_; }
    void setGiftOrGame(bool toMap) { giftOrGame_ = toMap; }
    bool getGiftOrGame() const { return giftOrGame_; }
    void setfreeFuhuo(bool requested) { freeFuhuo_ = requested; }
    bool getfreeFuhuo() const { return freeFuhuo_; }
    // The policy chosen at launch; empty until then.
    void setResolutionPolicy(engine::ResolutionPolicy policy) { resolutionPolicy_ = policy; }
    std::optional<engine::ResolutionPolicy> getResolutionPolicy() const { return resolutionPolicy_; }
    void setBuySkillType(int skill) { buySkillType_ = skill; }
    int getBuySkillType() const { return buySkillType_; }

    void setSlectedUiSkill(bool first, bool second, bool third);
    // Copies the choice out and clears it, so a second call gives three false values.
    void getSlectedUiSkill(bool& first, bool& second, bool& third);

    void setCurrentGainScoreandStar(int score, int stars);
    void getCurrentGainScoreandStar(int& score, int& stars) const;
    void setGameWin(bool win) { gameWin_ = win; }
    bool getGameWin() const { return gameWin_; }

    void setPlayAreaWidth(float width) { playAreaWidth_ = width; }
    float getPlayAreaWidth() const { return playAreaWidth_; }
    void setHasSideBars(bool bars) { hasSideBars_ = bars; }
    bool getHasSideBars() const { return hasSideBars_; }

  private:
    GlobalData() = default;
    void initData();
    void writeFirstRunDefaults(int mapLevels, int levelFiles);

    int giftBubbleNum_ = 0;
    int giftRolls_ = 0;
    bool giftShow_ = false;
    bool giftOrGame_ = false;
    bool freeFuhuo_ = false;
    std::string levelPointFilePath_ = qam_planeMapData::kPointFile;
    std::optional<engine::ResolutionPolicy> resolutionPolicy_;
    int buySkillType_ = 0;
    bool selectedSkills_[3] = {false, false, false};
    int gainScore_ = 0;
    int gainStars_ = 0;
    bool gameWin_ = false;
    int goldCache_ = -1;
    // Skill number -> count, so that a long starting list is cached in proportion to its length.
    std::map<int, USER_SKILL> skillCache_;
    float playAreaWidth_ = 720.f;
    bool hasSideBars_ = false;
};
