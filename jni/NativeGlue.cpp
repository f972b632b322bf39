// The native entry points the phone's Java side calls, on org.bubbles.engine.EngineRenderer. Each
// one forwards to engine::NativeEntry, which owns the order and the threads (docs/host.md). Loading
// the library installs the JNI host access, the game's application and the drawing.
#include <jni.h>

#include <memory>
#include <vector>

#include "AppDelegate.h"
#include "HeadlessSurface.h"
#include "engine/base/Log.h"
#include "engine/host/HostAccess.h"
#include "engine/host/JniHost.h"
#include "engine/host/NativeEntry.h"

namespace {

// Android's key codes for the keys the engine takes.
constexpr jint kKeyCodeBack = 4;
constexpr jint kKeyCodeMenu = 82;
// More fingers than any screen reports; a longer list is cut here.
constexpr jsize kMaxTouches = 32;

// Built on first use, which is in JNI_OnLoad, and kept until the process ends. It has to last that
// long because the callbacks registered by install hold a pointer to it.
HeadlessSurface& surface() {
    static HeadlessSurface drawing;
    return drawing;
}

engine::NativeEntry& entry() {
    return engine::NativeEntry::getInstance();
}

// Begin and end arrive for one finger at a time, while the entry takes lists, so the finger is
// wrapped in a list of one.
std::vector<engine::TouchPoint> oneTouch(jint id, jfloat x, jfloat y) {
    return {engine::TouchPoint{static_cast<int>(id), engine::Vec2(x, y)}};
}

// The touches of parallel id and position arrays; none when they are missing or do not match.
std::vector<engine::TouchPoint> touchList(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
    std::vector<engine::TouchPoint> touches;
    // JNI does not allow GetArrayLength on a null reference, so this check comes before any length
    // is read.
    if (!ids || !xs || !ys) {
        engine::log("touches: an id or position array is missing; ignored");
        return touches;
    }
    const jsize count = env->GetArrayLength(ids);
    // The three arrays are joined by index, so their lengths must agree. With 3 ids and 2 x
    // positions, reading 3 values from xs would throw, so the whole event is dropped.
    if (env->GetArrayLength(xs) != count || env->GetArrayLength(ys) != count) {
        engine::log("touches: %d ids with %d x and %d y positions; ignored", static_cast<int>(count),
                    static_cast<int>(env->GetArrayLength(xs)), static_cast<int>(env->GetArrayLength(ys)));
        return touches;
    }
    // A list of 40 fingers gives 32 and the last 8 are left out; a list of 5 is used whole.
    const jsize used = count < kMaxTouches ? count : kMaxTouches;
    // An empty list is no error, so it returns without a log line.
    if (used == 0) return touches;
    if (used < count)
        engine::log("touches: %d at once; the first %d are taken", static_cast<int>(count), used);
    std::vector<jint> idValues(static_cast<size_t>(used));
    std::vector<jfloat> xValues(static_cast<size_t>(used)), yValues(static_cast<size_t>(used));
    // The region calls copy into the vectors, so no return path below has array elements to
    // release.
    env->GetIntArrayRegion(ids, 0, used, idValues.data());
    env->GetFloatArrayRegion(xs, 0, used, xValues.data());
    env->GetFloatArrayRegion(ys, 0, used, yValues.data());
    // A pending exception forbids most further JNI calls and would be thrown in Java once the
    // native method returns, so it is cleared here. The list is still empty at this point, so no
    // half-read touches get out.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        engine::log("touches: the arrays could not be read; ignored");
        return touches;
    }
    // Ids 7 and 9 with xs 10 and 30 and ys 20 and 40 become finger 7 at (10, 20) and finger 9 at
    // (30, 40).
    for (jsize i = 0; i < used; ++i) {
        touches.push_back(engine::TouchPoint{
            static_cast<int>(idValues[static_cast<size_t>(i)]),
            engine::Vec2(xValues[static_cast<size_t>(i)], yValues[static_cast<size_t>(i)])});
    }
    return touches;
}

}  // namespace

extern "C" {

// The virtual machine calls this while loading the library, before Java can call the native
// methods below. The returned value is the JNI version the library asks for; one the machine does
// not support makes the load fail.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // The backend gets the JavaVM, which is valid on every thread, where a JNIEnv belongs to a
    // single one.
    engine::HostAccess::setBackend(std::make_unique<engine::JniHost>(vm));
    AppDelegate::installInNativeEntry();
    surface().install(entry());
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_org_bubbles_engine_EngineRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                         jint height) {
    entry().surfaceCreated(static_cast<int>(width), static_cast<int>(height));
}

JNIEXPORT void JNICALL Java_org_bubbles_engine_EngineRenderer_nativeOnSurfaceChanged(JNIEnv*, jclass,
                                                                                     jint width,
                                                                                     jint height) {
    entry().surfaceChanged(static_cast<int>(width), static_cast<int>(height));
}

JNIEXPORT void JNICALL Java_org_bubbles_engine_EngineRenderer_nativeRender(JNIEnv*, jclass) {
    // The fit comes first so that the frame is drawn with the viewport of the surface's present
    // size. Without a display it does nothing, and the entry is still asked to render.
    surface().beforeFrame();
    entry().render();
}

JNIEXPORT void JNICALL Java_org_bubbles_engine_EngineRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id,
                                                                                 jfloat x, jfloat y) {
    entry().touchesBegan(oneTouch(id, x, y));
}

JNIEXPORT void JNICALL Java_org_bubbles_engine_EngineRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id,
                                                                               jfloat x, jfloat y) {
    entry().touchesEnded(oneTouch(id, x, y));
}

JNIEXPORT void JNICALL Java_org_bubbles_engine_EngineRenderer_nativeTouchesMove(JNIEnv* env, jclass,
                                                                                jintArray ids, jfloatArray xs,
                                                                                jfloatArray ys) {
    // Arrays that were refused or could not be read arrive as an empty list, so the entry is
    // called in that case too.
    entry().touchesMoved(touchList(env, ids, xs, ys));
}

JNIEXPORT void JNICALL Java_org_bubbles_engine_EngineRenderer_nativeTouchesCancel(JNIEnv* env, jclass,
                                                                                  jintArray ids,
                                                                                  jfloatArray xs,
                                                                                  jfloatArray ys) {
    entry().touchesCancelled(touchList(env, ids, xs, ys));
}

// The result tells Java whether the key was taken. Back and menu answer true whatever the entry
// does with them; other codes answer false and reach no engine code.
JNIEXPORT jboolean JNICALL Java_org_bubbles_engine_EngineRenderer_nativeKeyDown(JNIEnv*, jclass,
                                                                                jint keyCode) {
    switch (keyCode) {
        case kKeyCodeBack:
            entry().backKey();
            return JNI_TRUE;
        case kKeyCodeMenu:
            entry().menuKey();
            return JNI_TRUE;
        default:
            return JNI_FALSE;
    }
}

JNIEXPORT void JNICALL Java_org_bubbles_engine_EngineRenderer_nativeOnPause(JNIEnv*, jclass) {
    entry().pause();
}

JNIEXPORT void JNICALL Java_org_bubbles_engine_EngineRenderer_nativeOnResume(JNIEnv*, jclass) {
    entry().resume();
}

JNIEXPORT void JNICALL Java_org_bubbles_engine_EngineRenderer_nativeOnLowMemory(JNIEnv*, jclass) {
    entry().lowMemory();
}

JNIEXPORT void JNICALL Java_org_bubbles_engine_EngineRenderer_nativeShutdown(JNIEnv*, jclass) {
    entry().shutdown();
}

}  // extern "C"
