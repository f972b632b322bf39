/*
 * Plays music and effects through SDL_mixer, falling back to SDL's dummy driver when no real
 * device opens. Two flags record how far opening got: they steer the cleanup, and without an open
 * mixer the playback calls do nothing. One music track is loaded at a time, while effects are
 * decoded once and cached by path until the device closes. Effects share a pool of channels that
 * grows on demand up to a fixed limit.
 */
#include "engine/backend/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
// Enough voices for a chain of pops over other effects; more are added when all are busy.
constexpr int kChannels = 16;
constexpr int kMaxChannels = 64;

int mixVolume(float volume) {
    if (!(volume > 0.f)) return 0;
    if (volume >= 1.f) return MIX_MAX_VOLUME;
    return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f);
}

// Full path of an asset, with one log line when it is not there.
std::string resolve(const std::string& path) {
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) log("SdlAudio: sound file \"%s\" not found in the search paths", path.c_str());
    return full;
}
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::create() {
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    std::string error;
    if (backend->openDevice(error)) return backend;

    // No sound card, or the system's driver failed: SDL's dummy driver keeps the mixer (and so the
    // game's timing of sounds) working without output.
    log("SdlAudio: cannot open audio (%s); using the dummy driver, the game plays silent", error.c_str());
    // The failed attempt may have left the audio subsystem initialised with the real driver, so it
    // is shut down before the driver hint can take effect.
    backend->closeDevice();
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    bool opened = backend->openDevice(error);
    // The override is needed only while opening; resetting it keeps later audio initialisation
    // from being forced onto the dummy driver.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened) {
        log("SdlAudio: cannot open the dummy audio driver either (%s); sound is off", error.c_str());
        backend->closeDevice();
    }
    return backend;
}

// May return false with the subsystem already started; the caller then runs closeDevice, which
// undoes just the steps that succeeded.
bool SdlAudioBackend::openDevice(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    subsystem_ = true;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        return false;
    }
    open_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "";
    Mix_AllocateChannels(kChannels);
    // Channel -1 addresses all channels, giving them the last effects volume set.
    Mix_Volume(-1, mixVolume(effectsVolume_));
    return true;
}

// Playback is halted and the music and chunks are freed before the mixer closes, because they
// belong to it. Clearing the flags makes a second call harmless, which matters since the
// destructor calls this too.
void SdlAudioBackend::closeDevice() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        freeMusic();
        for (auto& entry : chunks_)
            if (entry.second) Mix_FreeChunk(entry.second);
        chunks_.clear();
        Mix_CloseAudio();
    }
    open_ = false;
    driver_.clear();
    if (subsystem_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    subsystem_ = false;
}

SdlAudioBackend::~SdlAudioBackend() {
    closeDevice();
}

void SdlAudioBackend::freeMusic() {
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
}

void SdlAudioBackend::playBackgroundMusic(const std::string& path, bool loop) {
    if (!open_) return;
    // The old track is stopped and freed before the new one is looked up, so a missing or
    // unreadable file leaves silence rather than the previous music.
    Mix_HaltMusic();
    freeMusic();
    std::string full = resolve(path);
    if (full.empty()) return;
    music_ = Mix_LoadMUS(full.c_str());
    if (!music_) {
        log("SdlAudio: cannot load music \"%s\": %s", full.c_str(), Mix_GetError());
        return;
    }
    // The count is in repeats: -1 loops without end, 0 plays through once.
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) {
        log("SdlAudio: cannot play music \"%s\": %s", full.c_str(), Mix_GetError());
        freeMusic();
    }
}

void SdlAudioBackend::stopBackgroundMusic() {
    if (!open_) return;
    Mix_HaltMusic();
    freeMusic();
}

void SdlAudioBackend::pauseBackgroundMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlAudioBackend::resumeBackgroundMusic() {
    if (open_) Mix_ResumeMusic();
}

bool SdlAudioBackend::isBackgroundMusicPlaying() const {
    return open_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlAudioBackend::setBackgroundMusicVolume(float volume) {
    if (open_) Mix_VolumeMusic(mixVolume(volume));
}

// The cache key is the path as given, not the resolved one. A null result means the sound could
// not be found or loaded; the cache keeps ownership of the chunk.
Mix_Chunk* SdlAudioBackend::chunkFor(const std::string& path) {
    auto found = chunks_.find(path);
    if (found != chunks_.end()) return found->second;
    Mix_Chunk* chunk = nullptr;
    std::string full = resolve(path);
    if (!full.empty()) {
        chunk = Mix_LoadWAV(full.c_str());
        if (!chunk) log("SdlAudio: cannot load sound \"%s\": %s", full.c_str(), Mix_GetError());
    }
    // A failure is remembered too, so a missing sound is reported once, not on every play.
    chunks_.emplace(path, chunk);
    return chunk;
}

void SdlAudioBackend::preloadEffect(const std::string& path) {
    if (open_) chunkFor(path);
}

unsigned SdlAudioBackend::playEffect(const std::string& path, bool loop) {
    if (!open_) return 0;
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk) return 0;
    // Channel -1 picks the first free one; a negative result is taken to mean that none is free.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // An argument of -1 only asks for the current count. The pool then doubles, 16 to 32 to
        // 64, and at 64 busy channels the effect is dropped.
        int voices = Mix_AllocateChannels(-1);
        if (voices >= kMaxChannels) return 0;
        Mix_AllocateChannels(voices * 2 > kMaxChannels ? kMaxChannels : voices * 2);
        // New channels start at full volume, so the effects volume is applied again before the
        // retry.
        Mix_Volume(-1, mixVolume(effectsVolume_));
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) return 0;
    }
    return nextEffectId_++;
}

void SdlAudioBackend::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    // Stored even with no device open, because growing the channel pool reads it later.
    effectsVolume_ = volume;
    if (open_) Mix_Volume(-1, mixVolume(volume));
}

}  // namespace engine
