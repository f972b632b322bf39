#pragma once

#include <string>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Clock.h"
#include "support/EngineTest.h"

// A clean run of the shell on the engine fixture: assets from the shell fixtures (or from a folder
// the test fills), a manual millisecond clock, and the game's singletons dropped afterwards.
class ShellFixture : public EngineTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Makes a fresh folder below the temporary folder the only asset root.
    void useAssetFolder(const std::string& folder);
    // Writes an asset below that root.
    void writeAsset(const std::string& name, const std::string& content);

    engine::RecordingAudioBackend& audio();
    engine::ManualClock clock{1000000};

  private:
    std::string assets_;
    engine::Clock* previousClock_ = nullptr;
};
