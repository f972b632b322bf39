/*
 * Keeps the player's progress as entries of the engine's UserDefault store, behind one shared
 * object created on first use. Numbers pass through readNumber and writeNumber, which do the
 * decoding, encoding and flushing, while booleans are stored as they are. Values per level or per
 * skill get a key built from a prefix and the number. Two setters do more than store: a new score
 * can raise the best score, and a new unlock level is reported to the listener.
 */
#include "data/UserData.h"

#include "data/Base64Text.h"
#include "data/TextNumber.h"
#include "engine/platform/UserDefault.h"

namespace {

UserData* sharedStore = nullptr;

// Prefix "SKILL_NUM_" with 3 gives "SKILL_NUM_3". These keys are the save format, so a changed
// prefix loses sight of values already stored.
std::string numbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

}  // namespace

UserData* UserData::sharedUserData() {
    if (!sharedStore) sharedStore = new UserData();
    return sharedStore;
}

void UserData::destroyInstance() {
    // The next sharedUserData() call builds a new object, with currentLevel back at 1 and no
    // unlock listener. Stored values are not affected.
    if (sharedStore) sharedStore->release();
    sharedStore = nullptr;
}

std::string UserData::encodeNumber(int value) {
    // For example, 100 becomes the text "100" and is stored as "MTAw".
    return encryptStr(std::to_string(value));
}

int UserData::decodeNumber(const std::string& stored, const std::string& fallback) {
    const std::string text = parseStr(stored);
    return textToInt(text.empty() ? fallback : text);
}

int UserData::readNumber(const std::string& key, const char* fallback) {
    // The fallback is passed twice because a missing key returns it unencoded, and it is then
    // decoded like stored text. One digit is too short to decode to a byte, so "1" gives nothing
    // and decodeNumber uses the fallback itself. A longer fallback could decode to other text.
    return decodeNumber(engine::UserDefault::getInstance().getStringForKey(key, fallback), fallback);
}

void UserData::writeNumber(const std::string& key, int value) {
    engine::UserDefault& store = engine::UserDefault::getInstance();
    store.setStringForKey(key, encodeNumber(value));
    store.flush();
}

int UserData::GetUserGold() {
    return readNumber("USER_GOLD", "0");
}
void UserData::SetUserGold(int gold) {
    writeNumber("USER_GOLD", gold);
}

int UserData::GetDesignLevelNum() {
    return readNumber("DESIGN_LEVEL_NUM", "0");
}
void UserData::SetDesignLevelNum(int count) {
    writeNumber("DESIGN_LEVEL_NUM", count);
}

int UserData::GetUnlockLevel() {
    // The fallback "1" leaves level 1 open for a new player.
    return readNumber("UNLOCK_LEVEL", "1");
}

void UserData::SetUnlockLevel(int level, bool /*flag*/) {
    writeNumber("UNLOCK_LEVEL", level);
    // Called after the write, so a listener that reads the store sees the new level. It is also
    // called when the level is unchanged or lower, as nothing is compared here.
    if (unlockListener_) unlockListener_(level, currentLevel);
}

int UserData::GetXXSkillNum(int skill) {
    return readNumber(numbered("SKILL_NUM_", skill), "0");
}
void UserData::SetXXSkillNum(int skill, int count) {
    writeNumber(numbered("SKILL_NUM_", skill), count);
}

int UserData::GetLevelStarNum(int level) {
    return readNumber(numbered("LEVEL_STAR_", level), "0");
}
void UserData::SetLevelStarNum(int level, int stars) {
    writeNumber(numbered("LEVEL_STAR_", level), stars);
}

int UserData::GetLevelScore(int level) {
    return readNumber(numbered("LEVEL_SCORE_", level), "0");
}

void UserData::SetLevelScore(int level, int score) {
    writeNumber(numbered("LEVEL_SCORE_", level), score);
    // The last score is stored even when it is lower. With a best of 500, a score of 300 leaves
    // the best alone, while 500 writes it again.
    if (score >= GetLevelHighScore(level)) SetLevelHighScore(level, score);
}

int UserData::GetLevelHighScore(int level) {
    return readNumber(numbered("LEVEL_HIGH_SCORE_", level), "0");
}
void UserData::SetLevelHighScore(int level, int score) {
    writeNumber(numbered("LEVEL_HIGH_SCORE_", level), score);
}

bool UserData::GetLevelDataInited() {
    return engine::UserDefault::getInstance().getBoolForKey("TheGameIsInited", false);
}
void UserData::SetLevelDataInited(bool inited) {
    engine::UserDefault::getInstance().setBoolForKey("TheGameIsInited", inited);
}

bool UserData::GetIsSoundOn() {
    return engine::UserDefault::getInstance().getBoolForKey("SOUND_ON", true);
}
bool UserData::GetIsMusicOn() {
    return engine::UserDefault::getInstance().getBoolForKey("MUSIC_ON", true);
}

void UserData::SetIsSoundOn(bool on) {
    engine::UserDefault& store = engine::UserDefault::getInstance();
    store.setBoolForKey("SOUND_ON", on);
    store.flush();
}

void UserData::SetIsMusicOn(bool on) {
    engine::UserDefault& store = engine::UserDefault::getInstance();
    store.setBoolForKey("MUSIC_ON", on);
    store.flush();
}
