// Native half of the JVM test of the host bridge: runs the game's host operations through the JNI
// backend and reports what the game saw, for the Java side to check.
#include <jni.h>

#include <memory>
#include <string>

#include "engine/host/NativeEntry.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "shell/GlobalData.h"
#include "shell/OpJni.h"

namespace {

// Marks the layers made by the test's own factory, so that freeCoinLayers can tell them from the
// scene's other children.
constexpr int kFreeCoinLayerTag = 35;

struct DriverState {
    int applications = 0;
    int foregroundNotices = 0;
    int continues = 0;
    // Kept only to compare addresses in the continue handler; it is not followed and owns nothing.
    engine::Node* controller = nullptr;
};

DriverState& state() {
    static DriverState driver;
    return driver;
}

// Copies the characters so that the JNI buffer can be released before returning. The string must
// not be null; when its characters cannot be fetched, the result is empty.
std::string text(JNIEnv* env, jstring string) {
    const char* chars = env->GetStringUTFChars(string, nullptr);
    if (!chars) return std::string();
    std::string copy(chars);
    env->ReleaseStringUTFChars(string, chars);
    return copy;
}

// Builds the running scene of a level: game scene layer (41) holding a level controller (39).
void runLevelScene() {
    engine::Scene* scene = engine::Scene::create();
    engine::Node* gameLayer = engine::Node::create();
    engine::Node* controller = engine::Node::create();
    gameLayer->addChild(controller, 0, OpJni::kLevelControllerTag);
    scene->addChild(gameLayer, 0, OpJni::kGameSceneLayerTag);
    state().controller = controller;
    engine::Director::getInstance().runWithScene(scene);
    engine::Director::getInstance().step(1.0f / 60);
}

// Stands in for the game's application: a level's scene, so rewards can continue it.
class LevelApplication : public engine::NativeEntry::Application {
  public:
    bool launch() override {
        // Counted at launch, so a second application started in the same process shows as 2 in
        // applicationsCreated.
        ++state().applications;
        engine::Director::getInstance().setDesignResolutionSize(720, 1280,
                                                                engine::ResolutionPolicy::FixedWidth);
        runLevelScene();
        return true;
    }
    void enterBackground() override {}
    void enterForeground() override {}
};

}  // namespace

extern "C" {

JNIEXPORT jstring JNICALL Java_org_bubbles_test_HostBridgeTest_setUp(JNIEnv* env, jclass, jstring store,
                                                                     jstring assets) {
    engine::UserDefault::setStorePath(text(env, store));
    engine::FileUtils::getInstance().setSearchPaths({text(env, assets) + "/"});
    engine::NativeEntry::getInstance().setApplicationFactory(
        [] { return std::make_unique<LevelApplication>(); });
    // The address of the static state serves as the observer and stays valid until the process
    // ends.
    engine::NotificationCenter::getInstance().addObserver(
        &state(), [](engine::Ref*) { ++state().foregroundNotices; }, engine::NativeEntry::kComeToForeground);
    // Counts only when the handler is given the very node of the latest level scene; any other
    // node leaves the count as it was.
    OpJni::setContinueHandler([](engine::Node* controller) {
        if (controller == state().controller) ++state().continues;
    });
    // The int argument is ignored: a bare node with the right tag is all that freeCoinLayers looks
    // for.
    OpJni::setFreeCoinLayerFactory([](int) {
        engine::Node* layer = engine::Node::create();
        layer->setTag(kFreeCoinLayerTag);
        return layer;
    });
    return env->NewStringUTF("");
}

// Runs the operations in a fixed order and returns the answers as one line of name=value texts,
// which the Java side can compare whole.
JNIEXPORT jstring JNICALL Java_org_bubbles_test_HostBridgeTest_runOperations(JNIEnv* env, jclass) {
    std::string results;
    bool exceptionLeft = false;
    // The first answer gets no separator and later ones get a space in front, so 1 followed by 0
    // reads "callIsVideoReady=1 isVideoReady=0".
    auto answer = [&](const char* name, int value) {
        results += (results.empty() ? "" : " ") + std::string(name) + "=" + std::to_string(value);
    };
    // Once a pending exception has been seen the flag stays true, even if a later call clears the
    // exception. The check itself clears nothing.
    auto check = [&] { exceptionLeft = exceptionLeft || env->ExceptionCheck(); };
    OpJni::callBegin();
    OpJni::toaWakenCoin();
    OpJni::callStartRewardAwaken();
    OpJni::getcoins();
    OpJni::setcoins();
    // Looks once before the operations that answer, so an exception left by the calls above is
    // noted before later JNI calls can change it.
    check();
    answer("callIsVideoReady", OpJni::callIsVideoReady());
    // Reads the static field after the call above, so Java can compare it with the value that call
    // returned.
    answer("isVideoReady", OpJni::_isVideoReady);
    OpJni::callVideoPlay();
    OpJni::callOfferWall();
    answer("hasOffer", OpJni::hasOffer());
    answer("GiftAdAvailable", OpJni::GiftAdAvailable());
    OpJni::giftAd();
    answer("nativePause", OpJni::isNativeAdsAvailable("PAGE_PAUSE"));
    answer("nativeFail", OpJni::isNativeAdsAvailable("PAGE_FAIL"));
    OpJni::gameResultAd("PAGE_SUCCESS", 0.25f, 1);
    OpJni::hiddenNativeAd();
    OpJni::showNativeAdByUp();
    OpJni::hiddenBanner();
    answer("hasIcon", OpJni::hasIcon());
    OpJni::showIcon(0.1f, 0.1f, 0.75f, 0.66f);
    OpJni::iconClick();
    OpJni::hiddenIcon();
    OpJni::callToMarket();
    OpJni::callShare();
    answer("back", OpJni::callOnBackPressed());
    OpJni::setLevel(12);
    OpJni::WindowEvent("PRE_CLICK_VIDEO");
    answer("onEvent", OpJni::onEvent("into_level", "level_id", 3));
    check();
    // Comes after the answers and only when a check found something, so otherwise the text holds
    // the answers alone.
    if (exceptionLeft) results += " exception-left-pending";
    return env->NewStringUTF(results.c_str());
}

JNIEXPORT jint JNICALL Java_org_bubbles_test_HostBridgeTest_coinsRewardSeen(JNIEnv*, jclass) {
    // Gives the field as it stands now, so a reward must have been delivered before this is asked.
    return OpJni::_coinsReward;
}

JNIEXPORT jint JNICALL Java_org_bubbles_test_HostBridgeTest_freeCoinLayers(JNIEnv*, jclass) {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    int count = 0;
    if (scene) {
        for (engine::Node* child : scene->getChildren()) {
            // Tag and z order must both match, so a layer added at another depth is not counted.
            // Only direct children of the scene are looked at.
            if (child->getTag() == kFreeCoinLayerTag && child->getZOrder() == OpJni::kFreeCoinLayerZOrder)
                ++count;
        }
    }
    return count;
}

JNIEXPORT void JNICALL Java_org_bubbles_test_HostBridgeTest_requestContinue(JNIEnv*, jclass) {
    GlobalData::sharedGlobalData()->setfreeFuhuo(true);
}

JNIEXPORT jboolean JNICALL Java_org_bubbles_test_HostBridgeTest_continueRequested(JNIEnv*, jclass) {
    return GlobalData::sharedGlobalData()->getfreeFuhuo() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_org_bubbles_test_HostBridgeTest_continues(JNIEnv*, jclass) {
    return state().continues;
}

JNIEXPORT void JNICALL Java_org_bubbles_test_HostBridgeTest_stepFrame(JNIEnv*, jclass) {
    // Steps the director directly by a sixtieth of a second, without going through
    // NativeEntry::render.
    engine::Director::getInstance().step(1.0f / 60);
}

JNIEXPORT jstring JNICALL Java_org_bubbles_test_HostBridgeTest_frameSize(JNIEnv* env, jclass) {
    const engine::Size& size = engine::Director::getInstance().getFrameSize();
    // The casts drop any fraction, so 720 by 1280 reads "720x1280" and a width of 719.9 would read
    // 719.
    const std::string text =
        std::to_string(static_cast<int>(size.width)) + "x" + std::to_string(static_cast<int>(size.height));
    return env->NewStringUTF(text.c_str());
}

JNIEXPORT jint JNICALL Java_org_bubbles_test_HostBridgeTest_applicationsCreated(JNIEnv*, jclass) {
    return state().applications;
}

JNIEXPORT jint JNICALL Java_org_bubbles_test_HostBridgeTest_foregroundNotices(JNIEnv*, jclass) {
    return state().foregroundNotices;
}

JNIEXPORT void JNICALL Java_org_bubbles_test_HostBridgeTest_tearDown(JNIEnv*, jclass) {
    OpJni::reset();
    GlobalData::destroyInstance();
    // The entry is shut down while its instance still exists and destroyed after that. The
    // counters in state() are left alone, so they carry over into a later setUp in the same
    // process.
    engine::NativeEntry::getInstance().shutdown();
    engine::NativeEntry::destroyInstance();
}

}  // extern "C"
