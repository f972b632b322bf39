#include "engine/host/Shutdown.h"

#include "engine/armature/ArmatureDataCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/LayoutReader.h"

namespace engine {

namespace {

// Releasing may auto-release more.
void drainAll() {
    while (AutoreleasePool::shared().size() > 0) AutoreleasePool::shared().drain();
}

}  // namespace

void shutdown() {
    drainAll();
    // The scenes go first: their nodes hold textures, armatures and layouts of the caches below.
    Director::destroyInstance();
    drainAll();
    LayoutAnimationManager::destroyInstance();
    LayoutReader::destroyInstance();
    ArmatureDataCache::destroyInstance();
    PhysicsShapeCache::destroyInstance();
    TextureCache::destroyInstance();
    FontCache::destroyInstance();
    AudioEngine::destroyInstance();
    NotificationCenter::destroyInstance();
    UserDefault::destroyInstance();
    drainAll();
}

}  // namespace engine
