/*
 * Drives the audio engine and reads back, from the recording backend that a fresh engine installs,
 * what reached it. The engine is a single shared instance, so it is destroyed before and after
 * each test to keep effect ids, music state and history from carrying over. A test must call
 * getInstance() before rec(), since the backend comes with the engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"

using engine::AudioEngine;
using engine::RecordingAudioBackend;

namespace {

class AudioEngineTest : public ::testing::Test {
  protected:
    void SetUp() override { AudioEngine::destroyInstance(); }
    void TearDown() override { AudioEngine::destroyInstance(); }
    // Looks the backend up on each call instead of keeping a pointer, because destroying the
    // engine or setting another backend replaces it.
    RecordingAudioBackend& rec() {
        RecordingAudioBackend* r = RecordingAudioBackend::installed();
        EXPECT_NE(r, nullptr);
        return *r;
    }
};

TEST_F(AudioEngineTest, PauseKeepsTheTrackAndResumeDoesNotRestartIt) {
    auto& audio = AudioEngine::getInstance();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("qam_sound/bgm.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(rec().musicLoop());

    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(rec().isMusicPaused());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(rec().musicPath(), "qam_sound/bgm.mp3");
    // A single entry shows that the resume went on with the same track and did not start it a
    // second time.
    EXPECT_EQ(rec().musicStarts(), std::vector<std::string>{"qam_sound/bgm.mp3"});

    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();  // nothing to resume once stopped
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("qam_sound/win.mp3", false);
    EXPECT_FALSE(rec().musicLoop());
    EXPECT_EQ(rec().musicStarts().size(), 2u);
    // Just the explicit stop is counted. Pausing, and starting a track when nothing is playing,
    // add none.
    EXPECT_EQ(rec().musicStops(), 1);
}

TEST_F(AudioEngineTest, EffectsGetIncreasingIdsAndEveryCallIsRecorded) {
    auto& audio = AudioEngine::getInstance();
    audio.preloadEffect("qam_sound/btn.mp3");
    EXPECT_EQ(audio.playEffect("qam_sound/btn.mp3"), 1u);
    EXPECT_EQ(audio.playEffect("qam_sound/shoot.mp3", true), 2u);
    audio.stopAllEffects();
    // Stopping all effects does not reset the numbering, and the preload took no id, so the third
    // effect played gets 3.
    EXPECT_EQ(audio.playEffect("qam_sound/btn.mp3"), 3u);

    EXPECT_EQ(rec().preloads(), std::vector<std::string>{"qam_sound/btn.mp3"});
    EXPECT_EQ(rec().effectCount("qam_sound/btn.mp3"), 2);
    ASSERT_EQ(rec().effects().size(), 3u);
    EXPECT_TRUE(rec().effects()[1].loop);
    EXPECT_EQ(rec().stopAllCount(), 1);
    EXPECT_EQ(rec().calls(), (std::vector<std::string>{
                                 "preloadEffect qam_sound/btn.mp3", "playEffect qam_sound/btn.mp3 once",
                                 "playEffect qam_sound/shoot.mp3 loop", "stopAllEffects",
                                 "playEffect qam_sound/btn.mp3 once"}));

    // Clearing the history empties the backend's records but leaves the engine's counter alone, so
    // the next id is 4.
    rec().clearHistory();
    EXPECT_TRUE(rec().calls().empty());
    EXPECT_EQ(audio.playEffect("x.mp3"), 4u);

    // A fresh engine starts counting again.
    AudioEngine::destroyInstance();
    EXPECT_EQ(AudioEngine::getInstance().playEffect("x.mp3"), 1u);
}

TEST_F(AudioEngineTest, VolumesAreClampedToTheUnitRange) {
    auto& audio = AudioEngine::getInstance();
    // Values below 0 become 0 and values above 1 become 1. NaN compares false with everything, so
    // it needs a case of its own and must come out as 0.
    const struct {
        float in, out;
    } cases[] = {{0.5f, 0.5f}, {-1.f, 0.f}, {7.f, 1.f}, {std::nanf(""), 0.f}, {1.f, 1.f}};
    for (const auto& c : cases) {
        audio.setBackgroundMusicVolume(c.in);
        audio.setEffectsVolume(c.in);
        EXPECT_EQ(rec().musicVolume(), c.out) << c.in;
        EXPECT_EQ(rec().effectsVolume(), c.out) << c.in;
    }
}

// A backend that counts what reaches it, to show the engine forwards to the one installed.
class CountingBackend : public RecordingAudioBackend {
  public:
    explicit CountingBackend(int* destroyed) : destroyed_(destroyed) {}
    // Counts through a pointer to a variable of the test, so that variable must outlive the
    // backend.
    ~CountingBackend() override { ++*destroyed_; }

  private:
    int* destroyed_;
};

TEST_F(AudioEngineTest, InstalledBackendReceivesCallsAndNullRestoresRecording) {
    int destroyed = 0;
    auto& audio = AudioEngine::getInstance();
    auto owned = std::make_unique<CountingBackend>(&destroyed);
    // The raw pointer is taken before the move, after which the engine owns the backend. It may be
    // used until another backend is set.
    CountingBackend* backend = owned.get();
    audio.setBackend(std::move(owned));
    audio.playEffect("a.wav");
    EXPECT_EQ(backend->effectCount("a.wav"), 1);

    // Null destroys the installed backend at once and puts a new recording one with an empty
    // history in its place. This also ends the backend's use of the local counter before TearDown
    // destroys the engine.
    audio.setBackend(nullptr);
    EXPECT_EQ(destroyed, 1);
    ASSERT_NE(RecordingAudioBackend::installed(), nullptr);
    EXPECT_TRUE(RecordingAudioBackend::installed()->effects().empty());
}

}  // namespace
