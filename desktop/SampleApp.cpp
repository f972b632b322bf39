/*
 * Fits the design area to the frame, runs the sample scene, and stops or resumes animation and
 * music together.
 */
#include "SampleApp.h"

#include "SampleLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"

bool SampleApp::launch() {
    engine::Director& director = engine::Director::getInstance();
    const engine::Size frame = director.getFrameSize();
    // Tall screens show the full width, squarer ones the full height.
    const bool tall = frame.height > 1.6f * frame.width;
    // Comes before the scene is built, since SampleLayer::init reads the window size for its
    // layout. A 1200 x 1600 frame is below 1.6 x 1200 = 1920, so its height is fixed.
    director.setDesignResolutionSize(
        720, 1280, tall ? engine::ResolutionPolicy::FixedWidth : engine::ResolutionPolicy::FixedHeight);
    engine::Scene* scene = SampleLayer::scene();
    if (!scene) return false;
    director.runWithScene(scene);
    return true;
}

void SampleApp::enterBackground() {
    engine::Director::getInstance().stopAnimation();
    engine::AudioEngine::getInstance().pauseBackgroundMusic();
}

void SampleApp::enterForeground() {
    engine::Director::getInstance().startAnimation();
    engine::AudioEngine::getInstance().resumeBackgroundMusic();
}
