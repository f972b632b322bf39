/*
 * Checks how the sound control loads its table, plays effects and music, and obeys its two
 * switches. Ordinary effects play at once unless the same file played too recently, while
 * "eliminate" pops wait in a queue that upPlayEffect() empties one at a time. The control reads
 * the table and the stored switches when it is created, on first use, so a test must write either
 * of them before its first call. Time comes from the manual clock and output goes to the audio
 * recorder, which makes the gaps exact.
 */
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "shell/qam_SoundControl.h"
#include "support/LogCapture.h"

namespace {

std::vector<std::string> playedPaths(const engine::RecordingAudioBackend& audio) {
    std::vector<std::string> paths;
    for (const auto& play : audio.effects()) paths.push_back(play.path);
    return paths;
}

}  // namespace

class SoundControlTest : public ShellFixture {
  protected:
    // Creates the control on the first call and not in SetUp, which leaves a test room to prepare
    // stored switches first.
    qam_SoundControl& sound() { return *qam_SoundControl::sharedSoundControl(); }
};

TEST_F(SoundControlTest, LoadsTheTableInOrderAndPreloadsEveryEffectButTheMusic) {
    const auto& list = sound().soundList();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[1].name, "btn");
    EXPECT_EQ(list[1].path, "qam_sound/btn.mp3");
    EXPECT_EQ(list[1].timepiece, 300);
    EXPECT_FALSE(list[3].open);
    EXPECT_EQ(list[4].timepiece, 1500);
    // Disabled entries are preloaded too.
    EXPECT_EQ(audio().preloads(), (std::vector<std::string>{"qam_sound/btn.mp3", "qam_sound/eliminate.mp3",
                                                            "qam_sound/shoot.mp3", "qam_sound/win.mp3"}));
}

TEST_F(SoundControlTest, AnEffectRepeatedWithin68MsOfItsLastPlayIsDropped) {
    struct Request {
        int64_t at;  // ms after the first request
        bool plays;
    };
    // The gap runs from the last play, not from the last request: 69 plays although 68 was dropped
    // just before it. At 119 only 50 ms have passed since the play at 69, so it is dropped; at 169
    // it is 100 ms and plays.
    const Request requests[] = {{0, true}, {50, false}, {68, false}, {69, true}, {119, false}, {169, true}};
    const int64_t start = clock.nowMillis();
    int played = 0;
    // The dropped request's line is a diagnostic of a hot path: written with debug logging only.
    engine::setDebugLogging(true);
    for (const Request& r : requests) {
        SCOPED_TRACE(r.at);
        clock.set(start + r.at);
        testing_support::LogCapture log;
        sound().playEffect("btn");
        played += r.plays;
        EXPECT_EQ(audio().effectCount("qam_sound/btn.mp3"), played);
        EXPECT_EQ(log.count("playEffect return"), r.plays ? 0 : 1);
    }
    // Debug logging is a global setting, so it is switched back for the tests that follow as well
    // as for the check below.
    engine::setDebugLogging(false);
    // This request is 1 ms after the last play, so it is dropped like the earlier ones, but now
    // without a line.
    clock.set(start + 170);
    testing_support::LogCapture quiet;
    sound().playEffect("btn");
    EXPECT_EQ(quiet.count("playEffect return"), 0);
    // The guard is per file: another effect plays at once.
    sound().playEffect("win");
    EXPECT_EQ(audio().effectCount("qam_sound/win.mp3"), 1);
}

TEST_F(SoundControlTest, TenPopsInOneFramePlayOverTenQueueStepsAtLeast69MsApart) {
    // A pop is queued and not played at once, so ten requests in one instant are all kept where
    // the 68 ms guard would drop nine.
    for (int i = 0; i < 10; ++i) sound().playEffect("eliminate");
    EXPECT_EQ(sound().queuedPops(), 10u);
    EXPECT_EQ(audio().effectCount(qam_SoundControl::kPopPath), 0);

    std::vector<int64_t> playedAt;
    for (int frame = 0; frame < 120; ++frame) {
        // Three frames of 17, 17 and 16 ms make 50 ms. Four frames last at most 67 ms, too short
        // for the 69 ms gap, so pops are at least five frames apart, and ten of them fit well
        // within the 120 frames.
        clock.advance(frame % 3 == 2 ? 16 : 17);  // 60 frames per second
        const int before = audio().effectCount(qam_SoundControl::kPopPath);
        sound().upPlayEffect();
        if (audio().effectCount(qam_SoundControl::kPopPath) > before) playedAt.push_back(clock.nowMillis());
    }
    ASSERT_EQ(playedAt.size(), 10u);
    for (size_t i = 1; i < playedAt.size(); ++i) EXPECT_GE(playedAt[i] - playedAt[i - 1], 69);
    EXPECT_EQ(sound().queuedPops(), 0u);
}

TEST_F(SoundControlTest, TheFirstQueueStepWaits69MsFromCreation) {
    // This call also creates the control, so the 69 ms count from here. At 68 the queue holds
    // still, and at exactly 69 it plays.
    sound().playEffect("eliminate");
    clock.advance(68);
    sound().upPlayEffect();
    EXPECT_EQ(audio().effectCount(qam_SoundControl::kPopPath), 0);
    clock.advance(1);
    sound().upPlayEffect();
    EXPECT_EQ(audio().effectCount(qam_SoundControl::kPopPath), 1);
}

TEST_F(SoundControlTest, EffectsSwitchOffStopsEffectsPlaysAndQueuesNothingButDrainsTheQueue) {
    sound().playEffect("eliminate");
    sound().playEffect("eliminate");
    // Despite its name this switch and its MUSIC_ON key govern the effects; SetIsSoundOn and
    // SOUND_ON govern the music.
    sound().SetIsMusicOn(false);
    EXPECT_EQ(audio().stopAllCount(), 1);
    // The default passed is true, so a false result proves that the switch was written to the
    // store.
    EXPECT_FALSE(engine::UserDefault::getInstance().getBoolForKey("MUSIC_ON", true));

    sound().playEffect("btn");
    sound().playEffect("eliminate");
    EXPECT_EQ(audio().effectCount("qam_sound/btn.mp3"), 0);
    EXPECT_EQ(sound().queuedPops(), 2u);
    // The two pops queued before the switch still play, one per step of 70 ms; the third step
    // finds the queue empty.
    for (int i = 0; i < 3; ++i) {
        clock.advance(70);
        sound().upPlayEffect();
    }
    EXPECT_EQ(audio().effectCount(qam_SoundControl::kPopPath), 2);
    // The music is governed by the other switch.
    sound().playBackgroundMusic("bgm", true);
    EXPECT_EQ(audio().musicStarts().size(), 1u);
}

TEST_F(SoundControlTest, UnknownOrDisabledNamesFallBackToTheSecondEntry) {
    sound().playEffect("shoot");  // disabled
    // Both requests end up at the same file, so without this pause the repeat guard would drop the
    // second and hide its fallback.
    clock.advance(100);
    sound().playEffect("no such sound");
    EXPECT_EQ(playedPaths(audio()), (std::vector<std::string>{"qam_sound/btn.mp3", "qam_sound/btn.mp3"}));
}

TEST_F(SoundControlTest, BackgroundMusicStartsOnceAndKeepsItsTrack) {
    sound().playBackgroundMusic("bgm", true);
    // A second request while the track is playing must not start it again.
    sound().playBackgroundMusic("bgm", true);
    EXPECT_EQ(audio().musicStarts(), (std::vector<std::string>{"qam_sound/bgm.mp3"}));
    EXPECT_TRUE(audio().musicLoop());

    sound().pauseBackgroundMusic();
    EXPECT_TRUE(audio().isMusicPaused());
    sound().resumeBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().musicStarts().size(), 1u);
}

TEST_F(SoundControlTest, MusicSwitchOffStopsAndOnRestartsTheMusicFromTheBeginning) {
    sound().playBackgroundMusic("bgm", true);
    sound().SetIsSoundOn(false);
    EXPECT_EQ(audio().musicStops(), 1);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_FALSE(engine::UserDefault::getInstance().getBoolForKey("SOUND_ON", true));

    sound().playBackgroundMusic("bgm", true);  // switched off: nothing
    sound().resumeBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());

    // Switching on starts the track by itself, with its looping kept, so the recorder now holds
    // two starts.
    sound().SetIsSoundOn(true);
    EXPECT_EQ(audio().musicStarts(), (std::vector<std::string>{"qam_sound/bgm.mp3", "qam_sound/bgm.mp3"}));
    EXPECT_TRUE(audio().musicLoop());
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(engine::UserDefault::getInstance().getBoolForKey("SOUND_ON", false));
}

TEST_F(SoundControlTest, StoredSwitchesApplyAtCreationEachToItsOwnOutput) {
    // Must come before the first call to sound(), because the stored switches are read at
    // creation.
    engine::UserDefault::getInstance().setBoolForKey("MUSIC_ON", false);  // effects
    sound().playEffect("btn");
    sound().playBackgroundMusic("bgm", true);
    EXPECT_TRUE(audio().effects().empty());
    EXPECT_EQ(audio().musicStarts().size(), 1u);
    EXPECT_FALSE(sound().GetIsMusicOn());
    EXPECT_TRUE(sound().GetIsSoundOn());
}

// Replaces the shared fixture assets with an empty folder, so a test controls the sound table
// completely, including its absence.
class SoundTableTest : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        useAssetFolder("assets");
    }
};

TEST_F(SoundTableTest, AMissingOrMalformedTableLeavesNoSoundsAndNoMusic) {
    // The missing table has to come first: once a later case has written the file, it stays in the
    // folder. The others are empty, not JSON, or lack an object with a "qam_soundUrl" array at the
    // top.
    const char* tables[] = {
        nullptr,          "", "not json", "[1, 2]", "[{\"qam_soundUrl\": []}]", "{\"qam_soundUrl\": 3}",
        "{\"other\": []}"};
    for (const char* table : tables) {
        SCOPED_TRACE(table ? table : "(missing)");
        if (table) writeAsset(qam_SoundControl::kTableFile, table);
        testing_support::LogCapture log;
        qam_SoundControl* sound = qam_SoundControl::sharedSoundControl();
        EXPECT_GE(log.count(qam_SoundControl::kTableFile), 1);
        EXPECT_TRUE(sound->soundList().empty());
        sound->playBackgroundMusic("bgm", true);
        sound->playEffect("btn");
        EXPECT_TRUE(audio().musicStarts().empty());
        EXPECT_TRUE(audio().effects().empty());
        EXPECT_TRUE(audio().preloads().empty());
        // The table is read once per control, so the next case needs a new one.
        qam_SoundControl::destroyInstance();
    }
}

TEST_F(SoundTableTest, EntriesWithoutTextNameAndPathAreSkippedWithALogLine) {
    writeAsset(qam_SoundControl::kTableFile, R"({"qam_soundUrl": [
        {"open": true, "name": "btn"},
        {"open": true, "path": "qam_sound/x.mp3"},
        {"open": true, "name": 7, "path": "qam_sound/x.mp3"},
        {"open": true, "name": "btn", "path": null},
        "text",
        {"open": 1, "name": "btn", "path": "qam_sound/btn.mp3", "timepiece": "1"},
        {"open": true, "name": "win", "path": "qam_sound/win.mp3", "timepiece": 1e300}
    ]})");
    testing_support::LogCapture log;
    const auto& list = qam_SoundControl::sharedSoundControl()->soundList();
    // Of the seven entries, five lack a text name or a text path, or are not objects at all. A
    // wrong type in "open" or "timepiece" does not cost an entry its place.
    EXPECT_EQ(log.count("skipped"), 5);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FALSE(list[0].open);  // only JSON true enables
    EXPECT_EQ(list[0].timepiece, 0);
    // 1e300 does not fit an int and is held at the largest one, while the text "1" in the entry
    // before counts as 0.
    EXPECT_EQ(list[1].timepiece, 2147483647);
}

TEST_F(SoundTableTest, WithFewerThanTwoEntriesAnUnknownNamePlaysNothing) {
    writeAsset(qam_SoundControl::kTableFile,
               R"({"qam_soundUrl": [{"open": true, "name": "btn", "path": "qam_sound/btn.mp3"}]})");
    qam_SoundControl* sound = qam_SoundControl::sharedSoundControl();
    // The fallback is the second entry, and this table has just one, so the unknown name has
    // nothing to fall back to.
    sound->playEffect("win");
    sound->playBackgroundMusic("bgm", true);
    // Switching the music on starts nothing either, as the table has no "bgm" entry.
    sound->SetIsSoundOn(true);
    EXPECT_TRUE(audio().effects().empty());
    EXPECT_TRUE(audio().musicStarts().empty());
    sound->playEffect("btn");
    EXPECT_EQ(audio().effectCount("qam_sound/btn.mp3"), 1);
}
