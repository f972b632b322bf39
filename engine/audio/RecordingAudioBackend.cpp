/*
 * Keeps audio state and a log in memory instead of producing sound. Each playback or volume call
 * updates the state it affects and appends one text line to a common call list, so the order
 * across music and effects can be checked. Music state is held apart from the history, which can
 * be cleared on its own.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <cstdio>

namespace engine {

RecordingAudioBackend* RecordingAudioBackend::installed() {
    // Asking for the instance creates the engine if needed, so this can return the default backend
    // even before any other audio call.
    return dynamic_cast<RecordingAudioBackend*>(&AudioEngine::getInstance().backend());
}

void RecordingAudioBackend::playBackgroundMusic(const std::string& path, bool loop) {
    musicPath_ = path;
    musicLoop_ = loop;
    musicPlaying_ = true;
    musicPaused_ = false;
    musicStarts_.push_back(path);
    calls_.push_back("playBackgroundMusic " + path + (loop ? " loop" : " once"));
}

void RecordingAudioBackend::stopBackgroundMusic() {
    musicPlaying_ = false;
    musicPaused_ = false;
    ++musicStops_;
    calls_.push_back("stopBackgroundMusic");
}

void RecordingAudioBackend::pauseBackgroundMusic() {
    // Pausing with no music started leaves the flag alone, but the call is still logged.
    if (musicPlaying_) musicPaused_ = true;
    calls_.push_back("pauseBackgroundMusic");
}

void RecordingAudioBackend::resumeBackgroundMusic() {
    musicPaused_ = false;
    calls_.push_back("resumeBackgroundMusic");
}

void RecordingAudioBackend::setBackgroundMusicVolume(float volume) {
    musicVolume_ = volume;
    char text[48];
    std::snprintf(text, sizeof text, "setBackgroundMusicVolume %.3f", static_cast<double>(volume));
    calls_.push_back(text);
}

void RecordingAudioBackend::preloadEffect(const std::string& path) {
    preloads_.push_back(path);
    calls_.push_back("preloadEffect " + path);
}

unsigned RecordingAudioBackend::playEffect(const std::string& path, bool loop) {
    // Ids start at 1 because 0 means that nothing was played.
    unsigned id = nextEffectId_++;
    effects_.push_back({id, path, loop});
    calls_.push_back("playEffect " + path + (loop ? " loop" : " once"));
    return id;
}

void RecordingAudioBackend::stopAllEffects() {
    ++stopAllCount_;
    calls_.push_back("stopAllEffects");
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    char text[48];
    std::snprintf(text, sizeof text, "setEffectsVolume %.3f", static_cast<double>(volume));
    calls_.push_back(text);
}

int RecordingAudioBackend::effectCount(const std::string& path) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise; looped and single plays count alike.
    for (const auto& e : effects_) n += e.path == path;
    return n;
}

void RecordingAudioBackend::clearHistory() {
    musicStarts_.clear();
    musicStops_ = 0;
    preloads_.clear();
    effects_.clear();
    stopAllCount_ = 0;
    calls_.clear();
}

}  // namespace engine
