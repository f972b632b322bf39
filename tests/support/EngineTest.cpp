#include "support/EngineTest.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/armature/ArmatureDataCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/host/EngineThreadQueue.h"
#include "engine/host/NativeEntry.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/LayoutReader.h"

namespace testing_support {

namespace {
void destroyEngineSingletons() {
    // An application a test ran through the native entry is torn down first, as at the end of a run.
    engine::NativeEntry::destroyInstance();
    engine::EngineThreadQueue::getInstance().reset();
    engine::AutoreleasePool::shared().drain();
    engine::Director::destroyInstance();
    engine::NotificationCenter::destroyInstance();
    engine::LayoutAnimationManager::destroyInstance();
    engine::LayoutReader::destroyInstance();
    engine::ArmatureDataCache::destroyInstance();
    engine::PhysicsShapeCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::FontCache::destroyInstance();
    engine::AudioEngine::destroyInstance();
    engine::UserDefault::destroyInstance();
    engine::FileUtils::destroyInstance();
    // Releasing may auto-release more; drain until nothing is left.
    while (engine::AutoreleasePool::shared().size() > 0) engine::AutoreleasePool::shared().drain();
}
}  // namespace

void EngineTest::SetUp() {
    destroyEngineSingletons();

    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bubbles-test-XXXXXX";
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
    if (!tempDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(tempDir_, ignored);
    }
}

void EngineTest::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) director().step(kFrameTime);
}

void EngineTest::runSeconds(float seconds) {
    runFrames(static_cast<int>(std::lround(seconds / kFrameTime)));
}

engine::Scene* EngineTest::runScene(engine::Scene* scene) {
    if (!scene) scene = engine::Scene::create();
    director().replaceScene(scene);
    runFrames(1);
    return scene;
}

}  // namespace testing_support
