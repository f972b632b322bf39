/*
 * Gives each test a fresh engine and a temporary folder of its own for written files and settings.
 * The singletons are destroyed both before and after a test, so state left by an earlier one
 * cannot leak in, and the random seed and screen size are fixed to make runs repeatable. Time
 * passes only when a test steps frames.
 */
#include "support/EngineTest.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/audio/AudioEngine.h"
#include "engine/host/EngineThreadQueue.h"
#include "engine/host/NativeEntry.h"
#include "engine/host/Shutdown.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"

namespace testing_support {

namespace {
void destroyEngineSingletons() {
    // An application a test ran through the native entry is torn down first, as at the end of a run.
    engine::NativeEntry::destroyInstance();
    engine::EngineThreadQueue::getInstance().reset();
    engine::shutdown();
    // The platform's settings too: each test sets its own.
    engine::FileUtils::destroyInstance();
}
}  // namespace

void EngineTest::SetUp() {
    destroyEngineSingletons();

    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bubbles-test-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so the pattern has to be a modifiable
    // string.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot create a temporary folder";
    tempDir_ = pattern + "/";

    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setSearchPaths({BUBBLES_SOURCE_DIR "/assets", BUBBLES_FIXTURES_DIR});
    files.setWritablePath(tempDir_);
    engine::UserDefault::setStorePath(tempDir_ + "UserDefault.sqlite");
    engine::AudioEngine::getInstance().setBackend(nullptr);

    engine::Director& d = director();
    d.setFrameSize(engine::Size(720, 1280));
    d.setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
    srand48(1);
}

void EngineTest::TearDown() {
    destroyEngineSingletons();
    engine::UserDefault::setStorePath("");
    // The path is still empty if the folder could not be created, and then there is nothing to
    // delete.
    if (!tempDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(tempDir_, ignored);
    }
}

void EngineTest::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) director().step(kFrameTime);
}

void EngineTest::runSeconds(float seconds) {
    // Rounds to the nearest frame; truncating could lose one when the quotient lands just below a
    // whole number.
    runFrames(static_cast<int>(std::lround(seconds / kFrameTime)));
}

engine::Scene* EngineTest::runScene(engine::Scene* scene) {
    if (!scene) scene = engine::Scene::create();
    director().replaceScene(scene);
    runFrames(1);
    return scene;
}

}  // namespace testing_support
