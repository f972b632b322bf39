/*
 * Sets up and clears the state the shell tests share. Setup builds on the engine fixture and adds
 * the asset folder and the manual clock; teardown drops the shell's singletons and the host
 * backend before the engine fixture goes.
 */
#include "ShellFixture.h"

#include <filesystem>
#include <fstream>

#include "data/UserData.h"
#include "engine/host/HostAccess.h"
#include "engine/platform/FileUtils.h"
#include "shell/MobClickCpp.h"
#include "shell/UIUtil.h"
#include "shell/qam_SoundControl.h"

void ShellFixture::SetUp() {
    EngineTest::SetUp();
    engine::FileUtils::getInstance().setSearchPaths({BUBBLES_FIXTURES_DIR "/shell/"});
    // The clock in use before is kept so that TearDown can restore it; otherwise the current clock
    // would point into a destroyed fixture.
    previousClock_ = engine::Clock::setCurrent(&clock);
}

void ShellFixture::TearDown() {
    qam_SoundControl::destroyInstance();
    UIUtil::destroyInstance();
    UserData::destroyInstance();
    MobClickCpp::reset();
    engine::HostAccess::setBackend(nullptr);
    engine::Clock::setCurrent(previousClock_);
    EngineTest::TearDown();
}

void ShellFixture::useAssetFolder(const std::string& folder) {
    // The closing slash is needed because writeAsset appends the asset name directly.
    assets_ = tempDir() + folder + "/";
    std::filesystem::create_directories(assets_);
    engine::FileUtils::getInstance().setSearchPaths({assets_});
}

void ShellFixture::writeAsset(const std::string& name, const std::string& content) {
    const std::filesystem::path path = assets_ + name;
    // Lets an asset name contain subfolders, which the stream would not create.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

engine::RecordingAudioBackend& ShellFixture::audio() {
    // The recording backend must be installed before this is called, as the pointer is
    // dereferenced unchecked.
    return *engine::RecordingAudioBackend::installed();
}
