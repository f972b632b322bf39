#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/base/Ref.h"

// The player's progress in the engine's settings store: coins, skill counts, unlock level,
// per-level score, best score and stars, the number of levels known, the sound switches and the
// first-run flag. Nothing stored is kept in memory; every read goes to the store. Numbers are
// stored as Base64 of their decimal text and every such write is flushed at once.
class UserData : public engine::Ref {
  public:
    static UserData* sharedUserData();
    static void destroyInstance();

    int GetUserGold();
    void SetUserGold(int gold);
    int GetDesignLevelNum();
    void SetDesignLevelNum(int count);
    int GetUnlockLevel();
    // The flag has no effect; both forms store the level and tell the unlock listener.
    void SetUnlockLevel(int level, bool flag = false);
    // Hears every unlock level stored, with the current level; the application reports both to
    // analytics. None: nobody is told.
    using UnlockListener = std::function<void(int unlockLevel, int currentLevel)>;
    void setUnlockListener(UnlockListener listener) { unlockListener_ = std::move(listener); }
    int GetXXSkillNum(int skill);
    void SetXXSkillNum(int skill, int count);
    int GetLevelStarNum(int level);
    void SetLevelStarNum(int level, int stars);
    int GetLevelScore(int level);
    // Stores the score, and as the best score too when it is at least the stored best.
    void SetLevelScore(int level, int score);
    int GetLevelHighScore(int level);
    void SetLevelHighScore(int level, int score);

    bool GetLevelDataInited();
    void SetLevelDataInited(bool inited);
    bool GetIsSoundOn();
    bool GetIsMusicOn();
    void SetIsSoundOn(bool on);
    void SetIsMusicOn(bool on);

    virtual bool getIsYingdaoEnd() const { return yingdaoEnd_; }
    virtual void setIsYingdaoEnd(bool end) { yingdaoEnd_ = end; }

    // The level being played or last chosen; 0 means none chosen. Not stored.
    int currentLevel = 1;

    // The store's text for a number, and the number a stored text reads as (`fallback`, a one-digit
    // text, when it decodes to nothing).
    static std::string encodeNumber(int value);
    static int decodeNumber(const std::string& stored, const std::string& fallback);

  private:
    UserData() = default;
    int readNumber(const std::string& key, const char* fallback);
    void writeNumber(const std::string& key, int value);

    bool yingdaoEnd_ = false;
    UnlockListener unlockListener_;
};
