// The native entry points the Android side calls: the library load handler and the renderer's
// surface initialisation. Loading installs the JNI host access, the game's application factory
// and the texture reload for a lost graphics context; the engine's native entry does the rest.
#include <jni.h>

#include <memory>

#include "AppDelegate.h"
#include "engine/host/HostAccess.h"
#include "engine/host/JniHost.h"
#include "engine/host/NativeEntry.h"
#include "engine/render/TextureCache.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::HostAccess::setBackend(std::make_unique<engine::JniHost>(vm));
    AppDelegate::installInNativeEntry();
    engine::NativeEntry::getInstance().setContextReloader(
        [] { engine::TextureCache::getInstance().releaseBackendHandles(); });
    return JNI_VERSION_1_4;
}

extern "C" JNIEXPORT void JNICALL Java_org_bubbles_engine_EngineRenderer_nativeInit(JNIEnv*, jclass,
                                                                                    jint width, jint height) {
    engine::NativeEntry::getInstance().rendererInit(static_cast<int>(width), static_cast<int>(height));
}
