#pragma once

#include <memory>
#include <string>

namespace engine {

// What plays sounds. Paths are asset names, resolved through FileUtils by the backend.
// Volumes are 0..1. Backends: RecordingAudioBackend (headless, tests), the SDL_mixer one (desktop).
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;

    virtual void preloadEffect(const std::string& path) = 0;
    // Returns an id for the playing effect; 0 when nothing could be played.
    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

// The engine's audio entry point; forwards to the installed backend (a silent recording one
// until another is installed).
class AudioEngine {
  public:
    static AudioEngine& getInstance();
    static void destroyInstance();

    // Takes ownership; null installs a fresh recording backend.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    void playBackgroundMusic(const std::string& path, bool loop = true) {
        backend_->playBackgroundMusic(path, loop);
    }
    void stopBackgroundMusic() { backend_->stopBackgroundMusic(); }
    void pauseBackgroundMusic() { backend_->pauseBackgroundMusic(); }
    void resumeBackgroundMusic() { backend_->resumeBackgroundMusic(); }
    bool isBackgroundMusicPlaying() const { return backend_->isBackgroundMusicPlaying(); }
    // Volumes are clamped to 0..1 (NaN counts as 0) before they reach the backend.
    void setBackgroundMusicVolume(float v);

    void preloadEffect(const std::string& path) { backend_->preloadEffect(path); }
    unsigned playEffect(const std::string& path, bool loop = false) {
        return backend_->playEffect(path, loop);
    }
    void stopAllEffects() { backend_->stopAllEffects(); }
    void setEffectsVolume(float v);

  private:
    AudioEngine();
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace engine
