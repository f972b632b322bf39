// Native half of the JVM life test: what the Java side cannot see of the library (the level's
// board, the sound, the analytics notices, the live engine objects, the store) read out for it.
// Calls marked "renderer" run on the renderer thread, queued there by the test; the others before
// the first surface or after the shutdown, when no other thread runs engine code.
#include <jni.h>

#include <cstdlib>
#include <string>

#include "board/RowCol.h"
#include "board/qam_GameBubble.h"
#include "board/qam_atlasMapLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Ref.h"
#include "engine/host/NativeEntry.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "level/AtlasMapLevelBoard.h"
#include "level/qam_BubbleGameScene.h"
#include "level/qam_GameBubbleLayer.h"
#include "shell/MobClickCpp.h"

namespace {

struct ProbeState {
    int foregroundNotices = 0;
    // A picture of the level, to see it uploaded again after the context was lost.
    engine::RefPtr<engine::Texture2D> watched;
    bool watchedReleased = false;
};

ProbeState& state() {
    static ProbeState probe;
    return probe;
}

std::string text(JNIEnv* env, jstring string) {
    if (!string) return std::string();
    const char* chars = env->GetStringUTFChars(string, nullptr);
    if (!chars) return std::string();
    std::string copy(chars);
    env->ReleaseStringUTFChars(string, chars);
    return copy;
}

qam_GameBubbleLayer* controller() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    auto* game = dynamic_cast<qam_BubbleGameScene*>(scene->getChildByTag(qam_BubbleGameScene::kTag));
    return game ? dynamic_cast<qam_GameBubbleLayer*>(game->getLevelController()) : nullptr;
}

qam_atlasMapLayer* board() {
    qam_GameBubbleLayer* level = controller();
    auto* levelBoard = level ? dynamic_cast<AtlasMapLevelBoard*>(level->getBoard()) : nullptr;
    return levelBoard ? levelBoard->getAtlasMapLayer() : nullptr;
}

// A picture of the subtree that has an upload, or null.
engine::Texture2D* drawnTexture(engine::Node* node) {
    if (!node) return nullptr;
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        if (sprite->getTexture() && sprite->getTexture()->getBackendHandle()) return sprite->getTexture();
    }
    for (engine::Node* child : node->getChildren()) {
        if (engine::Texture2D* texture = drawnTexture(child)) return texture;
    }
    return nullptr;
}

void observeForeground() {
    engine::NotificationCenter::getInstance().addObserver(
        &state(),
        [](engine::Ref*) {
            ++state().foregroundNotices;
            // Posted once the old context's uploads are let go.
            if (state().watched) state().watchedReleased = state().watched->getBackendHandle() == nullptr;
        },
        engine::NativeEntry::kComeToForeground);
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_bubbles_test_LifeProbe_prepare(JNIEnv* env, jclass, jstring store,
                                                               jstring assets) {
    engine::UserDefault::setStorePath(text(env, store));
    engine::FileUtils::getInstance().setSearchPaths({text(env, assets) + "/"});
    engine::NativeEntry::getInstance().setFixedFrameTime(engine::NativeEntry::kDefaultFrameTime);
    srand48(1);
    observeForeground();
}

// renderer: the surface pixel of a design point.
JNIEXPORT jfloatArray JNICALL Java_org_bubbles_test_LifeProbe_pixelOf(JNIEnv* env, jclass, jfloat x,
                                                                      jfloat y) {
    const engine::Vec2 pixel = engine::Director::getInstance().convertDesignToFrame(engine::Vec2(x, y));
    jfloatArray result = env->NewFloatArray(2);
    const jfloat values[2] = {pixel.x, pixel.y};
    if (result) env->SetFloatArrayRegion(result, 0, 2, values);
    return result;
}

// renderer: the board has scrolled in and the launcher holds its bubble.
JNIEXPORT jboolean JNICALL Java_org_bubbles_test_LifeProbe_playable(JNIEnv*, jclass) {
    qam_atlasMapLayer* map = board();
    return map && map->getAimingAllowed() && map->getCurrentBubble() ? JNI_TRUE : JNI_FALSE;
}

// renderer: the surface pixel of the bubble of the lowest row nearest the middle, to aim at.
JNIEXPORT jfloatArray JNICALL Java_org_bubbles_test_LifeProbe_aimPixel(JNIEnv* env, jclass) {
    qam_atlasMapLayer* map = board();
    qam_GameBubble* best = nullptr;
    for (const auto& bubble :
         map ? map->getState().bubbleList : std::vector<engine::RefPtr<qam_GameBubble>>{}) {
        if (!bubble->getDisplay()) continue;
        if (!best || bubble->getRowIndex() > best->getRowIndex() ||
            (bubble->getRowIndex() == best->getRowIndex() &&
             std::abs(bubble->getColumnIndex() - 5) < std::abs(best->getColumnIndex() - 5))) {
            best = bubble.get();
        }
    }
    jfloatArray result = env->NewFloatArray(2);
    if (!result || !best) return result;
    engine::Node* display = best->getDisplay();
    const engine::Vec2 world = display->getParent()
                                   ? display->getParent()->convertToWorldSpace(display->getPosition())
                                   : display->getPosition();
    const engine::Vec2 pixel = engine::Director::getInstance().convertDesignToFrame(world);
    const jfloat values[2] = {pixel.x, pixel.y};
    env->SetFloatArrayRegion(result, 0, 2, values);
    return result;
}

// renderer
JNIEXPORT jint JNICALL Java_org_bubbles_test_LifeProbe_shotsLeft(JNIEnv*, jclass) {
    qam_GameBubbleLayer* level = controller();
    return level ? level->getLaveBubbleNum() : -1;
}

// renderer: "flying", "landed r,c" (the last cell a shot landed in) or "none".
JNIEXPORT jstring JNICALL Java_org_bubbles_test_LifeProbe_shot(JNIEnv* env, jclass) {
    qam_atlasMapLayer* map = board();
    std::string answer = "none";
    if (map && map->IsMoving()) {
        answer = "flying";
    } else if (map && IsValidPos(map->getState().landingCell.row, map->getState().landingCell.col)) {
        answer = "landed " + std::to_string(map->getState().landingCell.row) + "," +
                 std::to_string(map->getState().landingCell.col);
    }
    return env->NewStringUTF(answer.c_str());
}

// renderer: keeps the first picture of the scene that was drawn, to follow its upload.
JNIEXPORT jboolean JNICALL Java_org_bubbles_test_LifeProbe_watchTexture(JNIEnv*, jclass) {
    state().watched = drawnTexture(engine::Director::getInstance().getRunningScene());
    return state().watched ? JNI_TRUE : JNI_FALSE;
}

// renderer: "released" when the context loss let go of it, "uploaded" when it is drawn again.
JNIEXPORT jstring JNICALL Java_org_bubbles_test_LifeProbe_watchedTexture(JNIEnv* env, jclass) {
    std::string answer = state().watchedReleased ? "released" : "kept";
    if (state().watched && state().watched->getBackendHandle()) answer += ", uploaded";
    return env->NewStringUTF(answer.c_str());
}

// renderer: how often the named sound effect was played.
JNIEXPORT jint JNICALL Java_org_bubbles_test_LifeProbe_effectsPlayed(JNIEnv* env, jclass, jstring path) {
    engine::RecordingAudioBackend* audio = engine::RecordingAudioBackend::installed();
    return audio ? audio->effectCount(text(env, path)) : -1;
}

// renderer: "playing", "paused" or "stopped".
JNIEXPORT jstring JNICALL Java_org_bubbles_test_LifeProbe_music(JNIEnv* env, jclass) {
    engine::RecordingAudioBackend* audio = engine::RecordingAudioBackend::installed();
    const char* answer = !audio                              ? "no recorder"
                         : audio->isBackgroundMusicPlaying() ? "playing"
                         : audio->isMusicPaused()            ? "paused"
                                                             : "stopped";
    return env->NewStringUTF(answer);
}

// renderer: the analytics notices of the application's lifecycle, in order.
JNIEXPORT jstring JNICALL Java_org_bubbles_test_LifeProbe_lifecycleNotices(JNIEnv* env, jclass) {
    std::string answer;
    for (const auto& event : MobClickCpp::events()) {
        if (event.call.find("Background") == std::string::npos &&
            event.call.find("Foreground") == std::string::npos)
            continue;
        answer += (answer.empty() ? "" : " ") + event.call;
    }
    return env->NewStringUTF(answer.c_str());
}

// renderer
JNIEXPORT jboolean JNICALL Java_org_bubbles_test_LifeProbe_animating(JNIEnv*, jclass) {
    return engine::Director::getInstance().isAnimating() ? JNI_TRUE : JNI_FALSE;
}

// renderer
JNIEXPORT jlong JNICALL Java_org_bubbles_test_LifeProbe_framesStepped(JNIEnv*, jclass) {
    return static_cast<jlong>(engine::Director::getInstance().getTotalFrames());
}

// renderer
JNIEXPORT jint JNICALL Java_org_bubbles_test_LifeProbe_foregroundNotices(JNIEnv*, jclass) {
    return state().foregroundNotices;
}

// After the shutdown: the engine objects still alive (the probe's own picture let go first).
JNIEXPORT jlong JNICALL Java_org_bubbles_test_LifeProbe_liveObjects(JNIEnv*, jclass) {
    state().watched = nullptr;
    return static_cast<jlong>(engine::Ref::liveCount());
}

// After the shutdown: plain values of the store, read from its file again, as "key=value" texts.
JNIEXPORT jstring JNICALL Java_org_bubbles_test_LifeProbe_storedValues(JNIEnv* env, jclass) {
    engine::UserDefault& store = engine::UserDefault::getInstance();
    const std::string answer =
        std::string("FIRST_TIME_VALUE=") + (store.getBoolForKey("FIRST_TIME_VALUE") ? "true" : "false") +
        " MUSIC_VOLUME_PERCENT=" +
        std::to_string(static_cast<int>(store.getFloatForKey("MUSIC_VOLUME_PERCENT"))) +
        " GAME_RESURRECTION=" + std::to_string(store.getIntegerForKey("GAME_RESURRECTION", -1));
    engine::UserDefault::destroyInstance();
    return env->NewStringUTF(answer.c_str());
}

}  // extern "C"
