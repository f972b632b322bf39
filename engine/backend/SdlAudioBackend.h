#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// Plays sound through SDL_mixer. Names are resolved through FileUtils; effects are loaded once
// and kept by name. Without a usable sound device it falls back to SDL's "dummy" driver (the game
// runs on, unheard); if even that cannot open, every call is a silent no-op and effects get id 0.
// SDL_mixer is process-wide: keep one backend at a time.
class SdlAudioBackend : public AudioBackend {
  public:
    // Opens the audio device; never null.
    static std::unique_ptr<SdlAudioBackend> create();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // True when no audio device of any kind could be opened.
    bool isSilent() const { return !open_; }
    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", "disk" ...); empty when silent.
    const std::string& driverName() const { return driver_; }

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;

    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

  private:
    SdlAudioBackend() = default;
    bool openDevice(std::string& error);
    void closeDevice();
    // The cached sample for a name, loading it on first use; null (logged once) when it cannot be.
    Mix_Chunk* chunkFor(const std::string& path);
    void freeMusic();

    bool subsystem_ = false;
    bool open_ = false;
    std::string driver_;
    std::map<std::string, Mix_Chunk*> chunks_;
    Mix_Music* music_ = nullptr;
    unsigned nextEffectId_ = 1;
    float effectsVolume_ = 1.f;
};

}  // namespace engine
