/*
 * Plays real sound files through the SDL_mixer backend and checks ids, volumes, music state, error
 * reports and the fallback driver. Each test gets a fresh temporary directory with one good and
 * one broken WAV file, which is the only search path. Where the sound itself matters, SDL's disk
 * driver writes the output to a file there, and the test reads the samples back. The driver is
 * chosen through environment variables, which must be set before the backend is created.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <ftw.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backend/SdlAudioBackend.h"
#include "engine/platform/FileUtils.h"
#include "support/LogCapture.h"

using engine::FileUtils;
using engine::SdlAudioBackend;
using testing_support::LogCapture;

namespace {

// Callback for nftw. A nonzero result from remove ends the walk early.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    return std::remove(path);
}

// Writes the lowest byte first, as WAV files need: 0x1234 in two bytes becomes 0x34, 0x12.
void putLE(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A mono 16-bit PCM WAV file holding a sine tone.
std::string sineWav(double seconds, double hz, int rate = 22050) {
    int samples = static_cast<int>(seconds * rate);
    std::string data;
    for (int i = 0; i < samples; ++i) {
        auto s = static_cast<int16_t>(12000 * std::sin(2 * M_PI * hz * i / rate));
        // The detour through uint16_t keeps the two's complement bits of negative samples, so -1
        // is written as ff ff.
        putLE(data, static_cast<uint16_t>(s), 2);
    }
    std::string wav = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples. For 0.4 s at 22050 Hz that is 8820 samples,
    // 17640 bytes and a size of 17676.
    putLE(wav, static_cast<uint32_t>(36 + data.size()), 4);
    wav += "WAVEfmt ";
    putLE(wav, 16, 4);
    putLE(wav, 1, 2);  // PCM
    putLE(wav, 1, 2);  // mono
    putLE(wav, static_cast<uint32_t>(rate), 4);
    // Bytes per second, then below it bytes per sample frame (2) and bits per sample (16). All
    // three follow from mono 16-bit sound and must change together.
    putLE(wav, static_cast<uint32_t>(rate * 2), 4);
    putLE(wav, 2, 2);
    putLE(wav, 16, 2);
    wav += "data";
    putLE(wav, static_cast<uint32_t>(data.size()), 4);
    return wav + data;
}

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
  public:
    // Only the pointer to the name is kept, so it must outlive the object, as a string literal
    // does. The old value is copied because setenv may invalidate what getenv returned. had_ tells
    // an unset variable from an empty one, and nested objects for the same name restore in reverse
    // order.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

class SdlAudioBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = "/tmp/bubbles-audio-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // mkdtemp replaces the X characters in place, so the real name can be copied only after
        // the call.
        dir_ = pattern;
        std::ofstream(dir_ + "/beep.wav", std::ios::binary) << sineWav(0.4, 440);
        std::ofstream(dir_ + "/broken.wav", std::ios::binary) << "RIFF1234WAVEnot really";
        // Dropping the instance before setting the path, and again in TearDown, keeps search paths
        // from passing between tests.
        FileUtils::destroyInstance();
        FileUtils::getInstance().setSearchPaths({dir_});
    }
    void TearDown() override {
        FileUtils::destroyInstance();
        ::nftw(dir_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }

    std::string dir_;
};

// Largest absolute 16-bit sample in the bytes from `from` on.
int loudest(const std::string& raw, size_t from) {
    int peak = 0;
    // The start is rounded down to an even offset, since an odd one would join halves of two
    // samples: 5 becomes 4. A single byte left at the end is skipped.
    for (size_t i = from & ~size_t{1}; i + 1 < raw.size(); i += 2) {
        int16_t s =
            static_cast<int16_t>(static_cast<uint8_t>(raw[i]) | (static_cast<uint8_t>(raw[i + 1]) << 8));
        // Widened to int first, because the absolute value of -32768 does not fit in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

std::string readAll(const std::string& path) {
    std::string out;
    FileUtils::readWholeFile(path, out);
    return out;
}

// Waits (at most a few seconds of real time: the disk driver writes at playback speed) until the
// output holds at least `bytes`.
std::string waitForOutput(const std::string& path, size_t bytes) {
    std::string raw;
    // 250 tries of 20 ms make about 5 seconds. On a timeout the shorter content is returned, so a
    // caller that needs the full length has to check it.
    for (int tries = 0; tries < 250; ++tries) {
        raw = readAll(path);
        if (raw.size() >= bytes) break;
        SDL_Delay(20);
    }
    return raw;
}

TEST_F(SdlAudioBackendTest, PlayedEffectReachesTheOutputAsSound) {
    std::string out = dir_ + "/out.raw";
    // Declared before the backend, so the backend is destroyed while both variables still hold.
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", out);
    auto backend = SdlAudioBackend::create();
    ASSERT_FALSE(backend->isSilent());
    ASSERT_EQ(backend->driverName(), "disk");
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    ASSERT_EQ(format, AUDIO_S16SYS);

    // Before anything plays the device gets silence.
    std::string before = waitForOutput(out, 16384);
    ASSERT_GE(before.size(), 16384u);
    EXPECT_EQ(loudest(before, 0), 0);

    backend->preloadEffect("beep.wav");
    EXPECT_EQ(backend->playEffect("beep.wav", false), 1u);
    // Two bytes per sample: at 44100 Hz in stereo this is 176400, and the wait below asks for half
    // a second more than the silent part. Searching from before.size() on covers what was written
    // after the silence had been read. The limit of 4000 lies well below the tone's own peak of
    // 12000.
    size_t bytesPerSecond = static_cast<size_t>(rate) * static_cast<size_t>(channels) * 2;
    std::string after = waitForOutput(out, before.size() + bytesPerSecond / 2);
    EXPECT_GT(loudest(after, before.size()), 4000);
}

TEST_F(SdlAudioBackendTest, MusicPausesAndResumesAndVolumesMapToTheMixerRange) {
    auto backend = SdlAudioBackend::create();
    ASSERT_FALSE(backend->isSilent());
    EXPECT_FALSE(backend->isBackgroundMusicPlaying());
    backend->playBackgroundMusic("beep.wav", true);
    EXPECT_TRUE(backend->isBackgroundMusicPlaying());
    backend->pauseBackgroundMusic();
    // Paused music must count as not playing here, although Mix_PlayingMusic does not look at the
    // paused state.
    EXPECT_FALSE(backend->isBackgroundMusicPlaying());
    backend->resumeBackgroundMusic();
    EXPECT_TRUE(backend->isBackgroundMusicPlaying());
    backend->stopBackgroundMusic();
    EXPECT_FALSE(backend->isBackgroundMusicPlaying());

    const struct {
        float in;
        int out;
    } cases[] = {
        {1.f, MIX_MAX_VOLUME}, {0.5f, MIX_MAX_VOLUME / 2}, {0.f, 0}, {-2.f, 0}, {3.f, MIX_MAX_VOLUME}};
    // Volumes are limited to 0 to 1 and scaled by MIX_MAX_VOLUME (128): 0.5 gives 64, -2 gives 0
    // and 3 gives 128. A volume of -1 makes the mixer calls report the current value without
    // changing it.
    for (const auto& c : cases) {
        backend->setBackgroundMusicVolume(c.in);
        backend->setEffectsVolume(c.in);
        EXPECT_EQ(Mix_VolumeMusic(-1), c.out) << c.in;
        EXPECT_EQ(Mix_Volume(0, -1), c.out) << c.in;
    }
}

TEST_F(SdlAudioBackendTest, EffectsGetIncreasingIdsBeyondTheFirstVoices) {
    auto backend = SdlAudioBackend::create();
    backend->setEffectsVolume(0.25f);
    // SDL_mixer starts with 8 channels, and 40 overlapping beeps need more. Ids still run from 1
    // to 40 without a gap.
    for (unsigned i = 1; i <= 40; ++i) ASSERT_EQ(backend->playEffect("beep.wav", false), i);
    // Voices added for the burst take the effects volume too.
    EXPECT_EQ(Mix_Volume(Mix_AllocateChannels(-1) - 1, -1), MIX_MAX_VOLUME / 4);
    backend->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioBackendTest, MissingOrBrokenSoundsAreReportedOnceAndGiveIdZero) {
    auto backend = SdlAudioBackend::create();
    // A log capture for each name counts its messages alone: one preload and two plays of the same
    // bad sound may write one line between them.
    for (const char* name : {"missing.wav", "broken.wav", "../beep.wav"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        backend->preloadEffect(name);
        EXPECT_EQ(backend->playEffect(name, false), 0u);
        EXPECT_EQ(backend->playEffect(name, true), 0u);
        EXPECT_EQ(log.lines().size(), 1u);
    }
    LogCapture log;
    backend->playBackgroundMusic("missing.mp3", true);
    EXPECT_FALSE(backend->isBackgroundMusicPlaying());
    EXPECT_EQ(log.count("missing.mp3"), 1);
    // The failed plays used up no ids, so the first sound that works gets 1.
    EXPECT_EQ(backend->playEffect("beep.wav", false), 1u);
}

TEST_F(SdlAudioBackendTest, FailingDriverFallsBackToDummy) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    auto backend = SdlAudioBackend::create();
    EXPECT_FALSE(backend->isSilent());
    EXPECT_EQ(backend->driverName(), "dummy");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("dummy driver"), 1);
    EXPECT_EQ(backend->playEffect("beep.wav", false), 1u);
    // The mixer is closed before a second backend opens it with other settings.
    backend.reset();

    // The fallback does not stick: the next backend asks for the configured driver again.
    ScopedEnv disk("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", dir_ + "/again.raw");
    EXPECT_EQ(SdlAudioBackend::create()->driverName(), "disk");
}

}  // namespace
