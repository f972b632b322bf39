#pragma once

#include <functional>
#include <string>

#if BUBBLES_HAVE_JNI
#include <jni.h>
#endif

namespace engine {
class Node;
}

// The game's door to the host application: each operation calls one static Java method of the
// host's plug-in class (or of the analytics event class) through the engine's host access. A
// host without the class or the method is no error: void operations do nothing, queries answer
// false, except GiftAdAvailable, which answers true.
//
// Rewards come back through coinsReward (the exported native callback forwards to it), from any
// thread: a reward is paid on the engine thread only, at once when it arrives there, otherwise at
// the next frame (also when it arrives before the engine thread is attached); after teardown it is
// refused.
class OpJni {
  public:
    static constexpr const char* kHostClass = "com/velquahost/OpMain";
    static constexpr const char* kEventClass = "com/common/utils/UmengEvent";
    // Tags the reward looks for in the running scene, and the z-order of the free-coin layer.
    static constexpr int kGameSceneLayerTag = 41;
    static constexpr int kLevelControllerTag = 39;
    static constexpr int kFreeCoinLayerZOrder = 10000;

    // Coins of the last reward.
    static int _coinsReward;
    // The host's last answer to callIsVideoReady.
    static bool _isVideoReady;

    static void callBegin();
    static void toaWakenCoin();
    static void callStartRewardAwaken();
    static void getcoins();
    static void setcoins();
    static bool callIsVideoReady();
    static void callVideoPlay();
    static void callOfferWall();
    static bool hasOffer();
    static bool GiftAdAvailable();
    static void giftAd();
    // Page names: "PAGE_PAUSE", "PAGE_SUCCESS", "PAGE_FAIL".
    static bool isNativeAdsAvailable(const std::string& name);
    // position: the advertisement's place as a fraction of the visible height (0 when none);
    // mode 1: an advertisement goes there, 2: none.
    static void gameResultAd(const std::string& name, float position, int mode);
    static void hiddenNativeAd();
    static void showNativeAdByUp();
    static void hiddenBanner();
    static bool hasIcon();
    static void showIcon(float x, float y, float width, float height);
    static void iconClick();
    static void hiddenIcon();
    static void callToMarket();
    static void callShare();
    static bool callOnBackPressed();
    static void setLevel(int level);
    static void WindowEvent(const std::string& name);
    // An analytics event; the host's answer is not used (0 when missing).
    static int onEvent(const std::string& event, const std::string& key, int value);
    // Level notices with no effect on the host.
    static void umengStartLevel(int level);
    static void umengFinishLevel(int level);
    static void umengFialLevel(int level);

    // A reward from the host. With the free-continue flag set, the level running in the scene
    // continues; otherwise (and when no level is there to continue) the coins are added to the
    // balance at once, the host is told (setcoins), and a free-coin layer celebrates them on the
    // running scene. Coins are never lost: with no scene, or no layer installed, they are still
    // added (and logged).
    static void coinsReward(int coins);

    // The two effects of a reward belong to screens of their own, which install them here. The
    // free-coin layer is made for the coins it celebrates (already added to the balance).
    using ContinueHandler = std::function<void(engine::Node* levelController)>;
    using FreeCoinLayerFactory = std::function<engine::Node*(int coins)>;
    static void setContinueHandler(ContinueHandler handler);
    static void setFreeCoinLayerFactory(FreeCoinLayerFactory factory);

    // Back to the state of a fresh run: the two values cleared, the handlers removed.
    static void reset();

  private:
    static void deliverReward(int coins);
    // False when no level (or no handler) is there to continue.
    static bool continueLevel();
    static void payCoins(int coins);
};

#if BUBBLES_HAVE_JNI
extern "C" JNIEXPORT void JNICALL Java_com_velquahost_OpMain_coinsReward(JNIEnv* env, jclass cls, jint coins);
#endif
