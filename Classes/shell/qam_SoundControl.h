#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

// One entry of the sound table, in file order.
struct SOUNDPARAM {
    bool open = false;
    std::string name;
    std::string path;
    int timepiece = 0;  // milliseconds
};

// The only way the game makes sound. Screens ask for sounds by short names that the sound table
// maps to files. Two switches gate the output; note the pairing: the switch stored under
// "MUSIC_ON" (SetIsMusicOn) governs the effects, the one under "SOUND_ON" (SetIsSoundOn) the
// background music. An effect asked for again within kRepeatGuardMs is dropped, and the frequent
// pop sound is queued and played at most once every kPopSpacingMs by upPlayEffect, so chains of
// pops never stack dozens of sounds. Times come from engine::Clock, so tests can drive them.
class qam_SoundControl : public engine::Ref {
  public:
    static constexpr const char* kTableFile = "qam_sound/qam_sound.json";
    static constexpr const char* kPopPath = "qam_sound/eliminate.mp3";
    static constexpr const char* kMusicName = "bgm";
    static constexpr int64_t kRepeatGuardMs = 68;
    static constexpr int64_t kPopSpacingMs = 69;

    // Created on first call: reads both switches from the progress store and loads the table.
    static qam_SoundControl* sharedSoundControl();
    // Null until sharedSoundControl() has created the instance.
    static qam_SoundControl* existingInstance();
    static void destroyInstance();

    // Reads the table from text. False, with a log line and `out` untouched, when the text is not
    // a JSON object; otherwise `out` holds the usable entries (an entry without a text "name" and
    // "path" is skipped with a log line).
    static bool ParseSoundTable(const std::string& text, std::vector<SOUNDPARAM>& out);

    // Loads kTableFile and preloads every effect of it (the music entry excepted).
    void InitSoundParam();

    // The flag is accepted as callers pass it and changes nothing.
    void playEffect(const std::string& name, bool unused = false);
    // Plays the next queued pop when enough time has passed; the game scene calls it every frame.
    void upPlayEffect();

    // Starts the named music unless music is already playing: a second call keeps the track.
    void playBackgroundMusic(const std::string& name, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();

    // Keeps the background music quiet while a screen asks for it (a result dialog), whatever
    // the switch says, without storing anything; lifting it plays the music again if the switch
    // is on.
    void silenceMusic(bool silenced);
    bool isMusicSilenced() const { return musicSilenced_; }
    // Stops every effect playing; the switches stay as they are.
    void stopEffects();
    // Background music switch (stored as "SOUND_ON").
    void SetIsSoundOn(bool on);
    bool GetIsSoundOn() const { return musicOn_; }
    // Effects switch (stored as "MUSIC_ON").
    void SetIsMusicOn(bool on);
    bool GetIsMusicOn() const { return effectsOn_; }

    const std::vector<SOUNDPARAM>& soundList() const { return sounds_; }
    std::size_t queuedPops() const { return popQueue_.size(); }

  protected:
    ~qam_SoundControl() override = default;

  private:
    qam_SoundControl();

    // The first enabled entry of that name; else the second entry of the table, as the game has
    // always done; an empty entry (plays nothing) when the table is shorter than that.
    SOUNDPARAM lookup(const std::string& name) const;

    bool effectsOn_ = true;
    bool musicOn_ = true;
    std::string currentMusic_;
    bool musicPlaying_ = false;
    bool musicSilenced_ = false;
    std::vector<SOUNDPARAM> sounds_;
    int64_t lastQueueStep_ = 0;
    std::map<std::string, int64_t> lastPlayed_;
    std::deque<std::string> popQueue_;
};
