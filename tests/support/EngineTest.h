#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Director.h"

namespace engine {
class Scene;
}

namespace testing_support {

// Base fixture for tests that drive the engine: a fresh headless director with a 720 x 1280
// frame and design size (fixed width), a settings store in a temporary folder, the asset root
// and the test fixtures as search paths, recording audio and seeded random numbers. The engine's
// singletons and caches are dropped before and after, so each test starts clean and leaves
// nothing for LeakSanitizer.
class EngineTest : public ::testing::Test {
  protected:
    static constexpr float kFrameTime = 1.0f / 60;

    void SetUp() override;
    void TearDown() override;

    engine::Director& director() { return engine::Director::getInstance(); }
    // Frames of 1/60 s.
    void runFrames(int frames);
    // As many 1/60 s frames as fit in the time (rounded to the nearest frame).
    void runSeconds(float seconds);
    // Runs the scene (a new empty one when null) and steps one frame, so that it has entered.
    engine::Scene* runScene(engine::Scene* scene = nullptr);
    // The temporary folder of this test (writable path and settings store); ends with '/'.
    const std::string& tempDir() const { return tempDir_; }

  private:
    std::string tempDir_;
};

}  // namespace testing_support

using testing_support::EngineTest;
