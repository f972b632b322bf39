/*
 * Owns the single audio engine and makes sure it has a backend at all times, so the forwarding
 * calls need no null check.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioBackend.h"

namespace engine {

namespace {
std::unique_ptr<AudioEngine>& instance() {
    static std::unique_ptr<AudioEngine> p;
    return p;
}

float clampVolume(float v) {
    if (!(v > 0.f)) return 0.f;  // also catches NaN
    return v > 1.f ? 1.f : v;
}
}  // namespace

AudioEngine::AudioEngine() : backend_(std::make_unique<RecordingAudioBackend>()) {}

AudioEngine& AudioEngine::getInstance() {
    // Built on first use; after destroyInstance the next call makes a new engine with a recording
    // backend, so a backend installed earlier must be installed again.
    if (!instance()) instance().reset(new AudioEngine());
    return *instance();
}

void AudioEngine::destroyInstance() {
    instance().reset();
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
}

void AudioEngine::setBackgroundMusicVolume(float v) {
    backend_->setBackgroundMusicVolume(clampVolume(v));
}

void AudioEngine::setEffectsVolume(float v) {
    backend_->setEffectsVolume(clampVolume(v));
}

}  // namespace engine
