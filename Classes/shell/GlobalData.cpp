/*
 * Creates the shared state on first use, runs the start-up of the game's data, and fronts the
 * progress store with caches of coins and skill counts. Start-up loads the configuration and the
 * level map first, since their level counts decide what is written to the store. Setters write to
 * the store and then cache what it reads back, so the cache follows any change the store makes to
 * a value.
 */
#include "shell/GlobalData.h"

#include <algorithm>
#include <memory>

#include "data/UiConfig.h"
#include "data/UserData.h"
#include "data/qam_planeMapData.h"
#include "engine/platform/UserDefault.h"
#include "shell/qam_SoundControl.h"

namespace {

std::unique_ptr<GlobalData> sharedState;

constexpr const char* kLevelFilePattern = "qam_Level/Level_%d.json";

}  // namespace

GlobalData* GlobalData::sharedGlobalData() {
    if (!sharedState) {
        // Published before initData, so that nothing it starts can make a second one.
        sharedState.reset(new GlobalData());
        sharedState->initData();
    }
    return sharedState.get();
}

void GlobalData::destroyInstance() {
    sharedState.reset();
}

void GlobalData::initData() {
    UiConfig* config = UiConfig::getInstance();
    config->InitUiConfig(UiConfig::kFile);
    const int levelFiles = config->getMaxConfigLevel(kLevelFilePattern);

    qam_planeMapData* map = qam_planeMapData::ShareLevelMapData();
    map->initData();
    const int mapLevels = static_cast<int>(map->GetUserLevelData().size());

    UserData* store = UserData::sharedUserData();
    // One transaction: the first run's hundreds of writes (more with a long starting list) cost one
    // commit, and a run that dies in the middle of them leaves nothing half written.
    engine::UserDefault::getInstance().beginBatch();
    // The stored level count only grows here; a map with fewer levels leaves it alone.
    if (mapLevels > store->GetDesignLevelNum()) store->SetDesignLevelNum(mapLevels);
    if (!store->GetLevelDataInited()) writeFirstRunDefaults(mapLevels, levelFiles);
    // Debug unlocks up to the smaller count, so a level needs both a file and a map entry: 30
    // files and 40 map levels unlock 30.
    if (config->debug) store->SetUnlockLevel(std::min(levelFiles, mapLevels));
    engine::UserDefault::getInstance().endBatch();
}

void GlobalData::writeFirstRunDefaults(int mapLevels, int levelFiles) {
    UserData* store = UserData::sharedUserData();
    const UiConfig* config = UiConfig::getInstance();
    store->SetDesignLevelNum(mapLevels);
    // The bound is inclusive: 10 map levels write entries 0 to 10, eleven in all.
    for (int level = 0; level <= mapLevels; ++level) {
        store->SetLevelScore(level, 0);
        store->SetLevelStarNum(level, 0);
    }
    // Going through this class's own setters fills the caches along with the store.
    SetUserGold(config->initgold);
    for (const INITSKILL& skill : config->initskill) SetXXSkillNum(skill.skillth, skill.num);
    store->SetUnlockLevel(levelFiles > 0 ? 1 : 0);
    qam_SoundControl* sound = qam_SoundControl::sharedSoundControl();
    sound->SetIsSoundOn(true);
    sound->SetIsMusicOn(true);
    // This flag makes later starts skip the defaults, so it is set after everything else has been
    // written.
    store->SetLevelDataInited(true);
}

int GlobalData::GetUserGold() {
    // Zero or a negative value counts as not cached, so an empty balance is read from the store on
    // every call until it turns positive.
    if (goldCache_ > 0) return goldCache_;
    goldCache_ = UserData::sharedUserData()->GetUserGold();
    return goldCache_;
}

void GlobalData::SetUserGold(int gold) {
    UserData* store = UserData::sharedUserData();
    store->SetUserGold(gold);
    goldCache_ = store->GetUserGold();
}

int GlobalData::GetXXSkillNum(int skill) {
    // Unlike the coin balance, a count of zero is a valid cache entry here, because presence in
    // the map decides.
    if (auto it = skillCache_.find(skill); it != skillCache_.end()) return it->second.num;
    const int count = UserData::sharedUserData()->GetXXSkillNum(skill);
    skillCache_[skill] = {count, skill};
    return count;
}

void GlobalData::SetXXSkillNum(int skill, int count) {
    UserData* store = UserData::sharedUserData();
    store->SetXXSkillNum(skill, count);
    skillCache_[skill] = {store->GetXXSkillNum(skill), skill};
}

void GlobalData::setSlectedUiSkill(bool first, bool second, bool third) {
    selectedSkills_[0] = first;
    selectedSkills_[1] = second;
    selectedSkills_[2] = third;
}

// Reading consumes the choice, so a caller that needs it twice must keep its own copy.
void GlobalData::getSlectedUiSkill(bool& first, bool& second, bool& third) {
    first = selectedSkills_[0];
    second = selectedSkills_[1];
    third = selectedSkills_[2];
    selectedSkills_[0] = selectedSkills_[1] = selectedSkills_[2] = false;
}

void GlobalData::setCurrentGainScoreandStar(int score, int stars) {
    gainScore_ = score;
    gainStars_ = stars;
}

void GlobalData::getCurrentGainScoreandStar(int& score, int& stars) const {
    score = gainScore_;
    stars = gainStars_;
}
