// Fuzzes what the game reads back from its settings store: rows of any type code, storage class and
// bytes under the keys the game uses, in a store file whose header may be wrong too. The store is
// opened as at a start of the game, the shared state's start-up reads and writes it, and the
// progress store reads every key; what the game writes then must read back.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/UiConfig.h"
#include "data/UserData.h"
#include "data/qam_planeMapData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "shell/GlobalData.h"
#include "shell/MobClickCpp.h"
#include "shell/qam_SoundControl.h"

namespace {

const char* const kKeys[] = {
    "USER_GOLD",          "DESIGN_LEVEL_NUM",     "UNLOCK_LEVEL",         "SKILL_NUM_0",   "SKILL_NUM_1",
    "SKILL_NUM_2",        "LEVEL_STAR_0",         "LEVEL_STAR_1",         "LEVEL_SCORE_0", "LEVEL_SCORE_1",
    "LEVEL_HIGH_SCORE_0", "LEVEL_HIGH_SCORE_1",   "TheGameIsInited",      "SOUND_ON",      "MUSIC_ON",
    "FIRST_TIME_VALUE",   "SOUND_VOLUME_PERCENT", "MUSIC_VOLUME_PERCENT", "HAVE_RATE",     "HAVE_RATE_LEVEL",
    "GAME_RESURRECTION",
};
constexpr std::size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

std::string& folder() {
    static std::string path;
    return path;
}

std::string storePath() {
    return folder() + "/UserDefault.sqlite";
}

// Reads the input as a store file: a header choice, then rows of (key, type code, storage class,
// value bytes).
class Input {
  public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string bytes(size_t n) {
        n = n < size_ - at_ ? n : size_ - at_;
        std::string out(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return out;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void bindValue(sqlite3_stmt* insert, uint8_t storage, const std::string& value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, value.data(), value.size() < sizeof bits ? value.size() : sizeof bits);
    switch (storage % 5) {
        case 0:
            sqlite3_bind_int64(insert, 3, static_cast<sqlite3_int64>(bits));
            break;
        case 1: {
            double real = 0;
            std::memcpy(&real, &bits, sizeof real);
            sqlite3_bind_double(insert, 3, real);
            break;
        }
        case 2:
            sqlite3_bind_text(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
            break;
        case 3:
            sqlite3_bind_blob(insert, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
            break;
        default:
            sqlite3_bind_null(insert, 3);
            break;
    }
}

// Writes the store file as another program (or a damaged disk) could have left it.
void writeStore(Input& in) {
    sqlite3* db = nullptr;
    if (sqlite3_open(storePath().c_str(), &db) != SQLITE_OK) __builtin_trap();
    const uint8_t header = in.byte();
    // Mostly a right header; sometimes another program's or another layout's.
    const int appId = header == 0xfe ? 7 : 1111642964;
    const int version = header == 0xff ? 2 : 1;
    const std::string schema =
        "PRAGMA journal_mode=WAL; PRAGMA application_id=" + std::to_string(appId) +
        "; PRAGMA user_version=" + std::to_string(version) +
        "; CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
        "value); BEGIN;";
    sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
    while (!in.empty()) {
        const uint8_t keyChoice = in.byte();
        const int type = static_cast<int8_t>(in.byte());
        const uint8_t storage = in.byte();
        const std::string value = in.bytes(in.byte() % 48);
        const std::string key = keyChoice < 0xf0 ? kKeys[keyChoice % kKeyCount] : value;
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, type);
        bindValue(insert, storage, value);
        sqlite3_step(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void readLikeTheGame() {
    GlobalData* state = GlobalData::sharedGlobalData();  // the start-up: first-run defaults or not
    UserData* progress = UserData::sharedUserData();
    (void)state->GetUserGold();
    for (int n = 0; n < 3; ++n) {
        (void)state->GetXXSkillNum(n);
        (void)progress->GetLevelStarNum(n);
        (void)progress->GetLevelScore(n);
        (void)progress->GetLevelHighScore(n);
    }
    (void)progress->GetUnlockLevel();
    (void)progress->GetDesignLevelNum();
    (void)progress->GetIsSoundOn();
    (void)progress->GetIsMusicOn();
    engine::UserDefault& store = engine::UserDefault::getInstance();
    for (const char* key : kKeys) {
        (void)store.getBoolForKey(key, false);
        (void)store.getIntegerForKey(key, 0);
        (void)store.getFloatForKey(key, 0.f);
        (void)store.getStringForKey(key, "");
    }

    // What the game writes reads back, whatever the store held before.
    progress->SetLevelScore(1, 777);
    state->SetXXSkillNum(2, 4);
    state->SetUserGold(15);
    if (progress->GetLevelScore(1) != 777 || progress->GetLevelHighScore(1) < 777) __builtin_trap();
    if (state->GetXXSkillNum(2) != 4 || state->GetUserGold() != 15) __builtin_trap();
}

void endRun() {
    GlobalData::destroyInstance();
    UserData::destroyInstance();
    qam_SoundControl::destroyInstance();
    qam_planeMapData::destroyInstance();
    UiConfig::destroyInstance();
    engine::AudioEngine::destroyInstance();
    engine::UserDefault::destroyInstance();
    engine::AutoreleasePool::shared().drain();
    MobClickCpp::reset();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder(), ignored))
        std::filesystem::remove(entry.path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](const std::string&) {});  // rejections are expected; keep the output quiet
    // A folder of this process's own, on a memory file system where there is one.
    std::string pattern = (std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp");
    pattern += "/bubbles-stored-values-XXXXXX";
    if (!mkdtemp(pattern.data())) __builtin_trap();
    folder() = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder(), ignored);
    });
    // No assets: the start-up runs on the built-in defaults.
    engine::FileUtils::getInstance().setSearchPaths({folder() + "/no-assets"});
    engine::UserDefault::setStorePath(storePath());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    writeStore(in);
    readLikeTheGame();
    endRun();
    return 0;
}
