/*
 * Turns the game's requests into static Java calls by name and signature, and turns the host's
 * reward callback into a continued level or coins on the balance. Calls to the plug-in class share
 * two helpers, one for calls without an answer and one for yes/no questions. A reward is first
 * posted to the engine thread's queue; there the free-continue flag in GlobalData picks the way,
 * with paying coins as the fallback. The screens' two handlers have to be installed before a
 * reward arrives, or it is paid in coins and no layer is shown.
 */
#include "shell/OpJni.h"

#include "engine/base/Log.h"
#include "engine/host/EngineThreadQueue.h"
#include "engine/host/HostAccess.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "shell/CoinSum.h"
#include "shell/GlobalData.h"

using engine::HostAccess;

int OpJni::_coinsReward = 0;
bool OpJni::_isVideoReady = false;

namespace {

// Held in a function-local static, built on first use, so a handler can be installed at any point
// of start-up, whatever the order in which globals are set up.
OpJni::ContinueHandler& continueHandler() {
    static OpJni::ContinueHandler handler;
    return handler;
}

OpJni::FreeCoinLayerFactory& freeCoinLayerFactory() {
    static OpJni::FreeCoinLayerFactory factory;
    return factory;
}

// The signature must agree with the number, order and types of args: a string goes with
// Ljava/lang/String;, a float with F, an int with I.
void callHost(const char* name, const char* signature, const std::vector<engine::HostArg>& args = {}) {
    HostAccess::callVoid(OpJni::kHostClass, name, signature, args);
}

// ifMissing counts only when the call yields no value; a host that answers false is believed even
// where ifMissing is true.
bool askHost(const char* name, const char* signature, bool ifMissing,
             const std::vector<engine::HostArg>& args = {}) {
    return HostAccess::callBool(OpJni::kHostClass, name, signature, args).value_or(ifMissing);
}

}  // namespace

void OpJni::callBegin() {
    callHost("showLaunchAd", "()V");
}
void OpJni::toaWakenCoin() {
    callHost("callOnRewardAwaken", "()V");
}
void OpJni::callStartRewardAwaken() {
    callHost("callStartRewardAwaken", "()V");
}
void OpJni::getcoins() {
    callHost("getcoins", "()V");
}
void OpJni::setcoins() {
    callHost("setcoins", "()V");
}

bool OpJni::callIsVideoReady() {
    // Cleared before asking, so code that reads the field while the host call runs sees false and
    // not the previous answer.
    _isVideoReady = false;
    _isVideoReady = askHost("callIsVideoReady", "()Z", false);
    return _isVideoReady;
}

void OpJni::callVideoPlay() {
    callHost("callVideoPlay", "()V");
}
void OpJni::callOfferWall() {
    callHost("callOferrwallPlay", "()V");
}
bool OpJni::hasOffer() {
    return askHost("hasOffer", "()Z", false);
}
bool OpJni::GiftAdAvailable() {
    return askHost("GiftAdAvailable", "()Z", true);
}
void OpJni::giftAd() {
    callHost("showGiftAd", "()V");
}

bool OpJni::isNativeAdsAvailable(const std::string& name) {
    return askHost("isNativeAdsAvailable", "(Ljava/lang/String;)Z", false, {name});
}

void OpJni::gameResultAd(const std::string& name, float position, int mode) {
    callHost("gameResultAd", "(Ljava/lang/String;FI)V", {name, position, mode});
}

void OpJni::hiddenNativeAd() {
    callHost("hiddenNativeAd", "()V");
}

void OpJni::showNativeAdByUp() {
    // The Java method takes two ints, so fractions of the float size are cut off: a width of 639.9
    // is sent as 639.
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    callHost("showNativeAdByUp", "(II)V",
             {static_cast<int>(visible.width), static_cast<int>(visible.height)});
}

void OpJni::hiddenBanner() {
    callHost("hiddenBanner", "()V");
}
bool OpJni::hasIcon() {
    return askHost("hasIcon", "()Z", false);
}

void OpJni::showIcon(float x, float y, float width, float height) {
    callHost("showIcon", "(FFFF)V", {x, y, width, height});
}

void OpJni::iconClick() {
    callHost("clickIcon", "()V");
}
void OpJni::hiddenIcon() {
    callHost("hiddenIcon", "()V");
}
void OpJni::callToMarket() {
    callHost("callViewInMarket", "()V");
}
void OpJni::callShare() {
    callHost("callShare", "()V");
}
bool OpJni::callOnBackPressed() {
    return askHost("callOnBackPressed", "()Z", false);
}
void OpJni::setLevel(int level) {
    callHost("setLevel", "(I)V", {level});
}
void OpJni::WindowEvent(const std::string& name) {
    callHost("statisticalWindowEvent", "(Ljava/lang/String;)V", {name});
}

int OpJni::onEvent(const std::string& event, const std::string& key, int value) {
    // Goes to HostAccess directly because the helpers above are bound to kHostClass and this
    // method lives in the event class.
    return HostAccess::callInt(kEventClass, "onEvent", "(Ljava/lang/String;Ljava/lang/String;I)I",
                               {event, key, value})
        .value_or(0);
}

void OpJni::umengStartLevel(int) {}
void OpJni::umengFinishLevel(int) {}
void OpJni::umengFialLevel(int) {}

void OpJni::coinsReward(int coins) {
    // Captures just the number, so nothing of the calling thread has to outlive this call. The
    // flag, the balance and the scene are touched inside the posted function.
    engine::EngineThreadQueue::getInstance().post([coins] { deliverReward(coins); });
}

void OpJni::setContinueHandler(ContinueHandler handler) {
    continueHandler() = std::move(handler);
}
void OpJni::setFreeCoinLayerFactory(FreeCoinLayerFactory factory) {
    freeCoinLayerFactory() = std::move(factory);
}

// The flag and the balance in GlobalData are left alone. A reward delivered before handlers are
// installed again is paid in coins without a layer.
void OpJni::reset() {
    _coinsReward = 0;
    _isVideoReady = false;
    continueHandler() = nullptr;
    freeCoinLayerFactory() = nullptr;
}

void OpJni::deliverReward(int coins) {
    GlobalData* shared = GlobalData::sharedGlobalData();
    if (shared->getfreeFuhuo()) {
        // A continue takes the place of the coins: the balance and _coinsReward stay as they were.
        if (continueLevel()) return;
        // The level that asked has gone: the video was still watched, and is paid in coins.
        engine::log("reward: the continue it was asked for has no level; the %d coins are paid instead",
                    coins);
        // continueLevel clears the flag only on success. Left set here, it would turn the next
        // reward into a continue as well.
        shared->setfreeFuhuo(false);
    }
    payCoins(coins);
}

bool OpJni::continueLevel() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    // The controller is a child of the game layer, which is a child of the scene. Each step passes
    // a null on, so the one test below covers a missing scene, layer or controller.
    engine::Node* gameLayer = scene ? scene->getChildByTag(kGameSceneLayerTag) : nullptr;
    engine::Node* controller = gameLayer ? gameLayer->getChildByTag(kLevelControllerTag) : nullptr;
    if (!controller) {
        engine::log("reward: a continue was asked for but no level is running");
        return false;
    }
    // Calling an empty std::function throws, so this must be tested before the call.
    if (!continueHandler()) {
        engine::log("reward: no continue handler is installed");
        return false;
    }
    continueHandler()(controller);
    // Cleared after the handler has run, so the handler still finds the flag set.
    GlobalData::sharedGlobalData()->setfreeFuhuo(false);
    return true;
}

void OpJni::payCoins(int coins) {
    // Tested before anything changes. Zero passes: the balance gets nothing, yet the host is told
    // and a layer is asked for.
    if (coins < 0) {
        engine::log("reward: ignored a negative reward of %d coins from the host", coins);
        return;
    }
    _coinsReward = coins;
    GlobalData* shared = GlobalData::sharedGlobalData();
    const int before = shared->GetUserGold();
    shared->SetUserGold(addCoins(before, coins));
    // The balance is read back after the store, so the log shows what was kept even if that
    // differs from the plain sum.
    engine::log("reward: %d coins added, the balance goes from %d to %d", coins, before,
                shared->GetUserGold());
    // Paid: the host may clear what it kept for the game.
    setcoins();
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    // The coins are booked by now, so the early returns from here on skip just the celebration.
    if (!scene) {
        engine::log("reward: no scene is running; the %d coins are not shown", coins);
        return;
    }
    if (!freeCoinLayerFactory()) {
        engine::log("reward: no free-coin layer is installed; the %d coins are not shown", coins);
        return;
    }
    // The factory may return null, and then nothing is added.
    if (engine::Node* layer = freeCoinLayerFactory()(coins)) scene->addChild(layer, kFreeCoinLayerZOrder);
}

#if BUBBLES_HAVE_JNI
// Java finds this function by its name, built from package, class and method, so a rename on
// either side must be made on both.
extern "C" JNIEXPORT void JNICALL Java_com_velquahost_OpMain_coinsReward(JNIEnv*, jclass, jint coins) {
    OpJni::coinsReward(static_cast<int>(coins));
}
#endif
