#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

// A silent backend that remembers every call, so headless runs and tests can see what would have
// been heard. Music is "playing" from play until pause or stop; nothing ends by itself.
class RecordingAudioBackend : public AudioBackend {
  public:
    struct EffectPlay {
        unsigned id;
        std::string path;
        bool loop;
    };

    // The recording backend installed in the AudioEngine, or null when another one is.
    static RecordingAudioBackend* installed();

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying_ && !musicPaused_; }
    void setBackgroundMusicVolume(float volume) override;

    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

    // Track of the last playBackgroundMusic; kept after stop so a test can see what played.
    const std::string& musicPath() const { return musicPath_; }
    bool musicLoop() const { return musicLoop_; }
    bool isMusicPaused() const { return musicPlaying_ && musicPaused_; }
    // Every path passed to playBackgroundMusic, in order (a resume adds nothing).
    const std::vector<std::string>& musicStarts() const { return musicStarts_; }
    int musicStops() const { return musicStops_; }
    float musicVolume() const { return musicVolume_; }

    const std::vector<std::string>& preloads() const { return preloads_; }
    // Every effect played, in order; ids count up from 1.
    const std::vector<EffectPlay>& effects() const { return effects_; }
    int effectCount(const std::string& path) const;
    int stopAllCount() const { return stopAllCount_; }
    float effectsVolume() const { return effectsVolume_; }

    // Every call in order, one text each ("playEffect a.mp3 once", "pauseBackgroundMusic" ...).
    const std::vector<std::string>& calls() const { return calls_; }
    // Forgets the history; the music state and the next effect id are kept.
    void clearHistory();

  private:
    std::string musicPath_;
    bool musicLoop_ = false;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    std::vector<std::string> musicStarts_;
    int musicStops_ = 0;
    float musicVolume_ = 1.f;

    std::vector<std::string> preloads_;
    std::vector<EffectPlay> effects_;
    unsigned nextEffectId_ = 1;
    int stopAllCount_ = 0;
    float effectsVolume_ = 1.f;

    std::vector<std::string> calls_;
};

}  // namespace engine
