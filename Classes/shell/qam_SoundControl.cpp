/*
 * Loads the sound table and plays effects and music by name, as far as the player's two saved
 * switches allow. Most effects play at once, guarded against quick repeats; the pop sound is
 * queued, and upPlayEffect must be called regularly to play that queue. Music is tracked by a
 * remembered name and a playing flag, so that after being switched off or silenced it can be
 * started again without the caller naming it.
 */
#include "shell/qam_SoundControl.h"

#include <rapidjson/document.h>

#include <utility>

#include "data/JsonFields.h"
#include "data/TextNumber.h"
#include "data/UserData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

qam_SoundControl*& instance() {
    static qam_SoundControl* p = nullptr;
    return p;
}

int64_t nowMillis() {
    return engine::Clock::current().nowMillis();
}

const rapidjson::Value* textMember(const rapidjson::Value& entry, const char* name) {
    auto it = entry.FindMember(name);
    if (it == entry.MemberEnd() || !it->value.IsString()) return nullptr;
    return &it->value;
}

}  // namespace

qam_SoundControl* qam_SoundControl::sharedSoundControl() {
    if (!instance()) {
        // Stored before the table is loaded, so a call to sharedSoundControl during loading finds
        // this object and does not create another.
        instance() = new qam_SoundControl();
        instance()->InitSoundParam();
    }
    return instance();
}

qam_SoundControl* qam_SoundControl::existingInstance() {
    return instance();
}

void qam_SoundControl::destroyInstance() {
    // The pointer is cleared before the release, so code that runs during destruction sees no
    // instance.
    if (instance()) std::exchange(instance(), nullptr)->release();
}

// The names cross over: UserData's IsMusicOn drives the effects and its IsSoundOn drives the
// music. SetIsMusicOn and SetIsSoundOn below use the same pairing, so change all of them together
// or none.
qam_SoundControl::qam_SoundControl()
    : effectsOn_(UserData::sharedUserData()->GetIsMusicOn()),
      musicOn_(UserData::sharedUserData()->GetIsSoundOn()),
      lastQueueStep_(nowMillis()) {}

// False means the text could not be read as a JSON object, and out is then untouched. A missing
// list still returns true, with out emptied.
bool qam_SoundControl::ParseSoundTable(const std::string& text, std::vector<SOUNDPARAM>& out) {
    const JsonFields json(kTableFile);
    rapidjson::Document doc;
    if (!json.parseObject(doc, text)) return false;

    out.clear();
    const rapidjson::Value* list = json.arrayOf(doc, "qam_soundUrl");
    if (!list) {
        engine::log("%s: \"qam_soundUrl\" is missing or not a list; no sounds", kTableFile);
        return true;
    }
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        const rapidjson::Value& entry = (*list)[i];
        const rapidjson::Value* name = entry.IsObject() ? textMember(entry, "name") : nullptr;
        const rapidjson::Value* path = entry.IsObject() ? textMember(entry, "path") : nullptr;
        if (!name || !path) {
            engine::log("%s: sound %u has no text \"name\" and \"path\"; skipped", kTableFile, i);
            continue;
        }
        SOUNDPARAM sound;
        auto open = entry.FindMember("open");
        // Only a JSON true opens a sound. A missing value, 1 or "true" leaves it closed, and
        // lookup passes over it.
        sound.open = open != entry.MemberEnd() && open->value.IsTrue();
        sound.name.assign(name->GetString(), name->GetStringLength());
        sound.path.assign(path->GetString(), path->GetStringLength());
        auto timepiece = entry.FindMember("timepiece");
        if (timepiece != entry.MemberEnd() && timepiece->value.IsNumber()) {
            // Stored in thousandths of the table's unit: 0.25 becomes 250.
            sound.timepiece = clampToInt(timepiece->value.GetDouble() * 1000.0);
        }
        out.push_back(std::move(sound));
    }
    return true;
}

void qam_SoundControl::InitSoundParam() {
    const std::string text = engine::FileUtils::getInstance().getStringFromFile(kTableFile);
    if (text.empty()) {
        engine::log("%s: missing or empty; no sounds", kTableFile);
    } else if (ParseSoundTable(text, sounds_)) {
        for (const SOUNDPARAM& sound : sounds_) {
            // The music entry is left out because it is played through the background music calls,
            // not as an effect.
            if (sound.name != kMusicName) engine::AudioEngine::getInstance().preloadEffect(sound.path);
        }
    }
    // Set even when the table could not be read, so that switching music on has a name to look up.
    currentMusic_ = kMusicName;
}

// The first open entry with the name wins. An unknown or closed name falls back to the table's
// second entry, open or not, so the order of the table matters. With fewer than two entries the
// path comes back empty, and the callers then play nothing.
SOUNDPARAM qam_SoundControl::lookup(const std::string& name) const {
    for (const SOUNDPARAM& sound : sounds_) {
        if (sound.open && sound.name == name) return sound;
    }
    return sounds_.size() >= 2 ? sounds_[1] : SOUNDPARAM();
}

void qam_SoundControl::playEffect(const std::string& name, bool) {
    if (!effectsOn_) return;
    const SOUNDPARAM sound = lookup(name);
    if (sound.path.empty()) return;
    // Compared by path, so a name that falls back to the pop sound is queued too.
    if (sound.path == kPopPath) {
        popQueue_.push_back(sound.path);
        return;
    }
    const int64_t now = nowMillis();
    auto last = lastPlayed_.find(sound.path);
    // The guard goes by file, so two names with one path share it. A request exactly
    // kRepeatGuardMs after the last play is still dropped. Dropped requests do not renew the time,
    // so a steady stream of them cannot mute the sound for good.
    if (last != lastPlayed_.end() && now - last->second <= kRepeatGuardMs) {
        engine::debugLog("playEffect return");
        return;
    }
    engine::AudioEngine::getInstance().playEffect(sound.path, false);
    lastPlayed_[sound.path] = now;
}

void qam_SoundControl::upPlayEffect() {
    const int64_t now = nowMillis();
    if (now - lastQueueStep_ < kPopSpacingMs) return;
    // The step moves on even with an empty queue, and a late call plays one pop without catching
    // up on missed steps.
    lastQueueStep_ = now;
    if (popQueue_.empty()) return;
    engine::AudioEngine::getInstance().playEffect(popQueue_.front(), false);
    popQueue_.pop_front();
}

void qam_SoundControl::playBackgroundMusic(const std::string& name, bool loop) {
    if (!musicOn_) return;
    const SOUNDPARAM sound = lookup(name);
    if (sound.path.empty()) return;
    // Remembered before the checks below, so a request made while silenced is the one that starts
    // when the silence ends. While a track is playing, a new name is just remembered.
    currentMusic_ = name;
    if (musicPlaying_ || musicSilenced_) return;
    engine::AudioEngine::getInstance().playBackgroundMusic(sound.path, loop);
    musicPlaying_ = true;
}

void qam_SoundControl::pauseBackgroundMusic() {
    // musicPlaying_ stays set, so a paused track still counts as playing: playBackgroundMusic will
    // not restart it, and resumeBackgroundMusic is the way back.
    engine::AudioEngine::getInstance().pauseBackgroundMusic();
}

void qam_SoundControl::resumeBackgroundMusic() {
    if (musicOn_ && !musicSilenced_) engine::AudioEngine::getInstance().resumeBackgroundMusic();
}

void qam_SoundControl::silenceMusic(bool silenced) {
    if (musicSilenced_ == silenced) return;
    // Has to change before playBackgroundMusic is called below, which starts nothing while the
    // flag is set.
    musicSilenced_ = silenced;
    if (silenced) {
        if (musicPlaying_) engine::AudioEngine::getInstance().stopBackgroundMusic();
        musicPlaying_ = false;
    } else if (musicOn_ && !currentMusic_.empty()) {
        playBackgroundMusic(currentMusic_, true);
    }
}

void qam_SoundControl::SetIsSoundOn(bool on) {
    // Set first because playBackgroundMusic returns at once while music is off. If the music is
    // silenced at that moment, it starts later, from silenceMusic(false).
    musicOn_ = on;
    UserData::sharedUserData()->SetIsSoundOn(on);
    if (!on) {
        if (musicPlaying_) engine::AudioEngine::getInstance().stopBackgroundMusic();
        musicPlaying_ = false;
    } else if (!musicPlaying_) {
        playBackgroundMusic(currentMusic_, true);
    }
}

void qam_SoundControl::stopEffects() {
    engine::AudioEngine::getInstance().stopAllEffects();
}

void qam_SoundControl::SetIsMusicOn(bool on) {
    effectsOn_ = on;
    UserData::sharedUserData()->SetIsMusicOn(on);
    // Cuts off effects already sounding; effectsOn_ by itself only holds back new ones.
    if (!on) engine::AudioEngine::getInstance().stopAllEffects();
}
