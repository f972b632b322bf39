/*
 * Starts the game, pauses and resumes it with the host, and tears it down. The native entry builds
 * a wrapper through a factory and forwards launch, background and foreground calls to the delegate
 * inside it. Launch first installs the hooks that join screens to analytics, host rewards and the
 * rate dialog, then sets the resolution and stored defaults, and only then starts the music and
 * the main menu. Destruction detaches the host callback queue before it releases the run-wide
 * singletons listed in one ordered table.
 */
#include "AppDelegate.h"

#include <memory>
#include <string>

#include "data/UiConfig.h"
#include "data/UserData.h"
#include "data/qam_GameBubbleData.h"
#include "data/qam_HCSVFile.h"
#include "data/qam_UpData.h"
#include "data/qam_planeData.h"
#include "data/qam_planeMapData.h"
#include "data/qam_underDataLayer.h"
#include "engine/base/Log.h"
#include "engine/host/EngineThreadQueue.h"
#include "engine/host/NativeEntry.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "level/LevelScreens.h"
#include "level/qam_GameBubbleLayer.h"
#include "menus/MenuLevelScreens.h"
#include "menus/MenuPanelFactories.h"
#include "menus/qam_RateLayer.h"
#include "menus/qam_getFreeCoinLayer.h"
#include "menus/qam_majorScene.h"
#include "shell/GlobalData.h"
#include "shell/MobClickCpp.h"
#include "shell/MobClickCppDelegate.h"
#include "shell/OpJni.h"
#include "shell/UIUtil.h"
#include "shell/qam_SoundControl.h"

namespace {

// True means the defaults have already been written. A missing key reads as false, so an empty
// store counts as a first run.
constexpr const char* kFirstTimeKey = "FIRST_TIME_VALUE";
constexpr const char* kSoundVolumeKey = "SOUND_VOLUME_PERCENT";
constexpr const char* kMusicVolumeKey = "MUSIC_VOLUME_PERCENT";
constexpr float kFirstRunVolumePercent = 50.f;

// The name is used only for the teardown log line; the order of release comes from the position in
// the table.
struct TeardownStep {
    const char* name;
    void (*release)();
};

// Released in this fixed order at the end of the run. A release does nothing for a singleton that
// was never created, so the teardown never creates one (creating the shared game state would run
// the first-run set-up).
constexpr TeardownStep kTeardown[] = {
    {"level data", qam_planeData::destroyInstance},
    {"physics-shape cache", engine::PhysicsShapeCache::destroyInstance},
    {"top-piece table", qam_UpData::destroyInstance},
    {"sound control", qam_SoundControl::destroyInstance},
    {"progress store", UserData::destroyInstance},
    {"shared game state", GlobalData::destroyInstance},
    {"bottom-piece table", qam_underDataLayer::destroyInstance},
    {"bubble table", qam_GameBubbleData::destroyInstance},
    {"CSV reader", qam_HCSVFile::destroyInstance},
    {"level map data", qam_planeMapData::destroyInstance},
    {"UI configuration", UiConfig::destroyInstance},
    {"UI utilities", UIUtil::destroyInstance},
};

}  // namespace

AppDelegate::~AppDelegate() {
    // First, so that no host callback still waiting or arriving late runs against (or re-creates)
    // the singletons released next.
    engine::EngineThreadQueue::getInstance().detach();
    releaseRunSingletons();
}

void AppDelegate::releaseRunSingletons() {
    // Names are gathered after each release and logged once at the end, so the line shows the
    // order that was really carried out.
    std::string released;
    for (const TeardownStep& step : kTeardown) {
        step.release();
        if (!released.empty()) released += ", ";
        released += step.name;
    }
    engine::log("application teardown, in order: %s", released.c_str());
}

namespace {

// The application object as the native entry drives it.
class NativeApplication : public engine::NativeEntry::Application {
  public:
    bool launch() override { return delegate_.applicationDidFinishLaunching(); }
    void enterBackground() override { delegate_.applicationDidEnterBackground(); }
    void enterForeground() override { delegate_.applicationWillEnterForeground(); }

  private:
    // Held by value, so destroying the native application runs the delegate's destructor and with
    // it the whole teardown.
    AppDelegate delegate_;
};

}  // namespace

void AppDelegate::installInNativeEntry() {
    // The lambda captures nothing and builds a new application on each call; registering it here
    // does not launch anything.
    engine::NativeEntry::getInstance().setApplicationFactory(
        [] { return std::make_unique<NativeApplication>(); });
}

bool AppDelegate::applicationDidFinishLaunching() {
    MobClickCppDelegate::installMainLoop();
    MobClickCpp::doNotCallItFromYourCode(MobClickCpp::applicationKey(), MobClickCpp::kChannel);
    OpJni::callBegin();
    // Before the shared state is made: a first run stores the unlock level, which is reported.
    installScreens();

    engine::Director& director = engine::Director::getInstance();
    director.setAnimationInterval(1.0 / 60);

    // The policy, play-area width and side-bar flag must be in the shared state before the first
    // scene is built below.
    fitDesignResolution();
    // Done before the sound control is first asked to play, so the stored volumes already exist on
    // a first run.
    writeFirstRunDefaults();
    OpJni::toaWakenCoin();

    qam_SoundControl::sharedSoundControl()->playBackgroundMusic(qam_SoundControl::kMusicName, true);
    director.runWithScene(qam_majorScene::scene(qam_majorScene::kMainMenuMode));
    return true;
}

void AppDelegate::fitDesignResolution() {
    engine::Director& director = engine::Director::getInstance();
    // The director only takes frames of positive size.
    const engine::Size frame = director.getFrameSize();
    // A 720 x 1280 frame gives about 1.78, above 1.6, so the width is fixed. A 768 x 1024 frame
    // gives about 1.33, so the height is fixed and the side bars are turned on. A ratio of exactly
    // 1.6 also fixes the height.
    const double ratio = static_cast<double>(frame.height) / frame.width;
    const engine::ResolutionPolicy policy = ratio > kTallScreenRatio ? engine::ResolutionPolicy::FixedWidth
                                                                     : engine::ResolutionPolicy::FixedHeight;
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight, policy);

    GlobalData* global = GlobalData::sharedGlobalData();
    // The playing column stays 720 wide under both policies; only the side-bar flag tells layouts
    // that the view is wider.
    global->setPlayAreaWidth(kDesignWidth);
    global->setHasSideBars(policy == engine::ResolutionPolicy::FixedHeight);
    global->setResolutionPolicy(policy);
}

void AppDelegate::installScreens() {
    // The two reports use different values: the event carries the unlock level, the user level
    // carries the current one.
    UserData::sharedUserData()->setUnlockListener([](int unlockLevel, int currentLevel) {
        OpJni::onEvent("max_unlock_level", "max_unlock_level", unlockLevel);
        MobClickCpp::setUserLevel(currentLevel);
    });
    installMenusInLevelScreens();
    installMenuPanels();
    // A coin reward from the host is celebrated on whatever screen runs.
    OpJni::setFreeCoinLayerFactory(
        [](int coins) -> engine::Node* { return qam_getFreeCoinLayer::create(coins); });
    // A paid continue video lets the running level go on.
    OpJni::setContinueHandler([](engine::Node* controller) {
        // The cast yields null for a null node or one of another class, and the request is then
        // dropped.
        if (auto* level = dynamic_cast<qam_GameBubbleLayer*>(controller)) level->ResurrectionlateGame();
    });
    LevelScreens::setRateDialog([]() -> engine::Layer* { return qam_RateLayer::create(); });
}

void AppDelegate::writeFirstRunDefaults() {
    engine::UserDefault& store = engine::UserDefault::getInstance();
    // Later runs leave here, so volumes the player has changed are not reset to 50.
    if (store.getBoolForKey(kFirstTimeKey, false)) return;
    store.setFloatForKey(kSoundVolumeKey, kFirstRunVolumePercent);
    store.setFloatForKey(kMusicVolumeKey, kFirstRunVolumePercent);
    // Set after both volumes and flushed with them, so the flag is not raised before the values it
    // vouches for.
    store.setBoolForKey(kFirstTimeKey, true);
    store.flush();
}

void AppDelegate::applicationDidEnterBackground() {
    MobClickCpp::applicationDidEnterBackground();
    // Animation and music stop together here and must both be restarted on the way back, or the
    // game returns frozen or silent.
    engine::Director::getInstance().stopAnimation();
    qam_SoundControl::sharedSoundControl()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    MobClickCpp::applicationWillEnterForeground();
    // Asked for before the animation starts again, ahead of the first frame after the return.
    OpJni::getcoins();
    engine::Director::getInstance().startAnimation();
    qam_SoundControl::sharedSoundControl()->resumeBackgroundMusic();
}
