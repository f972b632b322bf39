/*
 * Drives the application delegate through launch, background, foreground and teardown, and checks
 * what these steps leave in the director, the shared game state, the stored settings, the recorded
 * audio, the analytics events and the host calls. Most tests go through launch(), which sets the
 * frame size and then builds and launches a delegate held in app_; destroying that delegate runs
 * the teardown. The native entry test lets the entry hold the application instead, so app_ stays
 * empty there. Stored values and scripted host handlers must be in place before the launch,
 * because the launch itself reads and calls them.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "ShellFixture.h"
#include "data/UserData.h"
#include "engine/host/HostAccess.h"
#include "engine/host/NativeEntry.h"
#include "engine/host/ScriptedHost.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "shell/GlobalData.h"
#include "shell/MobClickCpp.h"
#include "shell/OpJni.h"
#include "shell/qam_SoundControl.h"
#include "support/LogCapture.h"

class AppDelegateTest : public ShellFixture {
  protected:
    // The application goes first, whether the native entry or app_ holds it, while the singletons,
    // the clock and the audio recorder that its teardown may touch still exist. The base fixture
    // then drops those.
    void TearDown() override {
        engine::NativeEntry::destroyInstance();
        app_.reset();
        ShellFixture::TearDown();
    }

    // Ends an earlier launch before the next begins. Without the first reset, the assignment would
    // build the new delegate while the old one still lived, and the old teardown would then run
    // after the new construction. The frame size is set before the launch because the resolution
    // policy is chosen from it.
    AppDelegate& launch(engine::Size frame = engine::Size(1080, 1920)) {
        app_.reset();
        director().setFrameSize(frame);
        app_ = std::make_unique<AppDelegate>();
        EXPECT_TRUE(app_->applicationDidFinishLaunching());
        return *app_;
    }

    std::unique_ptr<AppDelegate> app_;
};

TEST_F(AppDelegateTest, TallScreensFitTheWidthAndOthersTheHeightWithSideBars) {
    using engine::ResolutionPolicy;
    struct Case {
        engine::Size frame;
        ResolutionPolicy policy;
    };
    // The choice turns on height divided by width. 1920 / 1200 is exactly 1.6 and still fits the
    // height, while 1922 / 1201 is about 1.6003 and already fits the width, so the pair pins the
    // comparison as strictly greater than 1.6.
    const Case cases[] = {
        {{1200, 1920}, ResolutionPolicy::FixedHeight},  // 16:10, exactly 1.6
        {{800, 1280}, ResolutionPolicy::FixedHeight},   // 16:10
        {{1536, 2048}, ResolutionPolicy::FixedHeight},  // 4:3
        {{1080, 1920}, ResolutionPolicy::FixedWidth},   // 16:9
        {{1201, 1922}, ResolutionPolicy::FixedWidth},   // just above 1.6
        {{1440, 3120}, ResolutionPolicy::FixedWidth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << " x " << c.frame.height);
        launch(c.frame);
        // Fitting the height leaves spare width on a wide screen, so the side bars go with that
        // policy. The design size and the play area width of 720 are the same under both.
        const bool sideBars = c.policy == ResolutionPolicy::FixedHeight;
        EXPECT_EQ(director().getResolutionPolicy(), c.policy);
        EXPECT_EQ(director().getDesignResolutionSize(), engine::Size(720, 1280));
        GlobalData* global = GlobalData::sharedGlobalData();
        EXPECT_EQ(global->getHasSideBars(), sideBars);
        EXPECT_FLOAT_EQ(global->getPlayAreaWidth(), 720.f);
        EXPECT_EQ(global->getResolutionPolicy(), c.policy);
        EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60);
    }
}

TEST_F(AppDelegateTest, LaunchStepsRunInTheirOrder) {
    // The progress store is set up already, so only the launch itself starts the music.
    engine::UserDefault::getInstance().setBoolForKey("TheGameIsInited", true);
    std::vector<std::string> seen;
    // Builds a host handler that records how far the launch has come at the moment the host is
    // called. The name is captured by value because the parameter is gone once snapshot returns;
    // the rest is captured by reference and read when the call arrives.
    auto snapshot = [&](const char* call) {
        return [&, call](const std::vector<engine::HostArg>&) {
            const auto& events = MobClickCpp::events();
            seen.push_back(
                std::string(call) + ": analytics " + (events.empty() ? "-" : events.back().call) +
                ", side bars " +
                (director().getResolutionPolicy() == engine::ResolutionPolicy::FixedHeight ? "yes" : "no") +
                ", first run written " +
                (engine::UserDefault::getInstance().getBoolForKey("FIRST_TIME_VALUE") ? "yes" : "no") +
                ", music " + std::to_string(audio().musicStarts().size()));
            return 0;
        };
    };
    auto host = std::make_unique<engine::ScriptedHost>();
    host->define(OpJni::kHostClass, "showLaunchAd", "()V", snapshot("launch ad"));
    host->define(OpJni::kHostClass, "callOnRewardAwaken", "()V", snapshot("reward awaken"));
    host->define(OpJni::kHostClass, "getcoins", "()V", snapshot("get coins"));
    // The handlers must be installed before the launch, since the first two calls are made during
    // it.
    engine::HostAccess::setBackend(std::move(host));

    // A 1.6 screen is used so that the side bars change from "no" to "yes" during the launch. On a
    // taller screen the policy step would leave no trace in the snapshots.
    AppDelegate& app = launch(engine::Size(1200, 1920));
    EXPECT_EQ(audio().musicStarts().size(), 1u);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    // The three lines fix the order: analytics starts before the launch ad, the ad comes before
    // the policy and the first-run values, and the reward call comes after both but before the
    // music. The coins are asked for on return to the foreground, when the music count is still 1
    // because the track was resumed and not started again.
    EXPECT_EQ(seen,
              (std::vector<std::string>{
                  "launch ad: analytics start, side bars no, first run written no, music 0",
                  "reward awaken: analytics start, side bars yes, first run written yes, music 0",
                  "get coins: analytics applicationWillEnterForeground, side bars yes, first run written "
                  "yes, music 1",
              }));
    ASSERT_FALSE(MobClickCpp::events().empty());
    const AnalyticsEvent& start = MobClickCpp::events().front();
    EXPECT_EQ(start.args, (std::vector<std::string>{MobClickCpp::applicationKey(), "google"}));
    // The background event directly follows the start event. The store was marked as set up, so no
    // user level event from a first run comes between them.
    EXPECT_EQ(MobClickCpp::events()[1].call, "applicationDidEnterBackground");
}

TEST_F(AppDelegateTest, OnlyTheFirstLaunchWritesTheVolumes) {
    engine::UserDefault& store = engine::UserDefault::getInstance();
    launch();
    EXPECT_FLOAT_EQ(store.getFloatForKey("SOUND_VOLUME_PERCENT"), 50.f);
    EXPECT_FLOAT_EQ(store.getFloatForKey("MUSIC_VOLUME_PERCENT"), 50.f);
    EXPECT_TRUE(store.getBoolForKey("FIRST_TIME_VALUE"));

    // Values other than the default 50 show whether the second launch writes again. It finds
    // FIRST_TIME_VALUE already stored and must leave 20 and 80 alone.
    store.setFloatForKey("SOUND_VOLUME_PERCENT", 20.f);
    store.setFloatForKey("MUSIC_VOLUME_PERCENT", 80.f);
    launch();
    EXPECT_FLOAT_EQ(store.getFloatForKey("SOUND_VOLUME_PERCENT"), 20.f);
    EXPECT_FLOAT_EQ(store.getFloatForKey("MUSIC_VOLUME_PERCENT"), 80.f);
}

// The first run stores the unlock level while the launch makes the shared state; that and every
// later one reaches the host and analytics, with the current level as the user level.
TEST_F(AppDelegateTest, StoredUnlockLevelsAreReportedFromTheLaunchOn) {
    auto host = std::make_unique<engine::ScriptedHost>();
    // Ownership moves to HostAccess below, so this plain pointer is valid only while that backend
    // stays installed.
    engine::ScriptedHost* calls = host.get();
    host->define(OpJni::kEventClass, "onEvent", "(Ljava/lang/String;Ljava/lang/String;I)I",
                 [](const std::vector<engine::HostArg>&) { return 0; });
    engine::HostAccess::setBackend(std::move(host));
    launch();
    const int firstRun = UserData::sharedUserData()->GetUnlockLevel();
    // Level 6 and unlock level 5 differ on purpose: the host event must carry the 5 and the
    // analytics user level the 6, so a mix-up of the two would show.
    UserData::sharedUserData()->currentLevel = 6;
    UserData::sharedUserData()->SetUnlockLevel(5, true);
    std::vector<std::vector<engine::HostArg>> events;
    for (const auto& call : calls->calls()) {
        if (call.method.name == "onEvent") events.push_back(call.args);
    }
    const std::string unlock = "max_unlock_level";
    EXPECT_EQ(events,
              (std::vector<std::vector<engine::HostArg>>{{unlock, unlock, firstRun}, {unlock, unlock, 5}}));
    std::vector<std::vector<std::string>> userLevels;
    for (const auto& event : MobClickCpp::events()) {
        if (event.call == "setUserLevel") userLevels.push_back(event.args);
    }
    // The "1" comes from the launch, when the current level still had its starting value.
    EXPECT_EQ(userLevels, (std::vector<std::vector<std::string>>{{"1"}, {"6"}}));
}

TEST_F(AppDelegateTest, LaunchStartsTheLoopingMusicAndRunsTheFirstScene) {
    launch();
    EXPECT_EQ(audio().musicStarts(), (std::vector<std::string>{"qam_sound/bgm.mp3"}));
    EXPECT_TRUE(audio().musicLoop());
    runFrames(1);
    EXPECT_NE(director().getRunningScene(), nullptr);
}

TEST_F(AppDelegateTest, BackgroundThenForegroundPausesAndResumesTheSameTrack) {
    AppDelegate& app = launch();
    runFrames(1);
    app.applicationDidEnterBackground();
    EXPECT_TRUE(audio().isMusicPaused());
    EXPECT_FALSE(director().isAnimating());
    // The frame total is taken in the background; asking for three more frames must not raise it.
    const unsigned long frames = director().getTotalFrames();
    runFrames(3);
    EXPECT_EQ(director().getTotalFrames(), frames);

    app.applicationWillEnterForeground();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    // One start and no stop together show that the track was paused and resumed, not stopped and
    // played again.
    EXPECT_EQ(audio().musicStarts().size(), 1u);
    EXPECT_EQ(audio().musicStops(), 0);
    EXPECT_TRUE(director().isAnimating());
}

TEST_F(AppDelegateTest, TeardownReleasesEverySingletonInItsOrder) {
    launch();
    // The 3 and the 7 mark the old objects. If either singleton outlived the teardown, the reads
    // at the end would return these values and not 0 and 1.
    GlobalData::sharedGlobalData()->setGiftBubbleNum(3);
    UserData::sharedUserData()->currentLevel = 7;
    testing_support::LogCapture log;
    app_.reset();

    EXPECT_EQ(qam_SoundControl::existingInstance(), nullptr);
    // This has to be an ASSERT, because the search below dereferences its result and needs a
    // matching line to exist.
    ASSERT_EQ(log.count("application teardown"), 1);
    const std::string line = *std::find_if(log.lines().begin(), log.lines().end(), [](const std::string& l) {
        return l.find("application teardown") != std::string::npos;
    });
    EXPECT_NE(line.find("level data, physics-shape cache, top-piece table, sound control, progress "
                        "store, shared game state, bottom-piece table, bubble table, CSV reader, "
                        "level map data, UI configuration"),
              std::string::npos)
        << line;
    // Fresh objects come back on the next use.
    EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), 0);
    EXPECT_EQ(UserData::sharedUserData()->currentLevel, 1);
    // The check above made a new GlobalData, and the fixture's TearDown does not drop that one, so
    // it would otherwise reach the next test.
    GlobalData::destroyInstance();
}

TEST_F(AppDelegateTest, TeardownWithoutALaunchCreatesNothing) {
    app_ = std::make_unique<AppDelegate>();
    app_.reset();
    EXPECT_EQ(qam_SoundControl::existingInstance(), nullptr);
    // Creating the shared game state would have run the first-run set-up.
    EXPECT_FALSE(engine::UserDefault::getInstance().getBoolForKey("TheGameIsInited", false));
}

TEST_F(AppDelegateTest, TheNativeEntryLaunchesOnceRunsTheLifecycleHandlersAndItsShutdownTearsDown) {
    // The entry has to know how to make the delegate before the surface appears, since
    // surfaceCreated performs the launch.
    AppDelegate::installInNativeEntry();
    engine::NativeEntry& entry = engine::NativeEntry::getInstance();
    entry.surfaceCreated(1200, 1920);
    EXPECT_TRUE(entry.hasApplication());
    EXPECT_EQ(director().getResolutionPolicy(), engine::ResolutionPolicy::FixedHeight);
    entry.surfaceCreated(1200, 1920);  // the graphics context came back: no second launch
    EXPECT_EQ(audio().musicStarts().size(), 1u);

    // Both calls are doubled to show that a repeated pause or resume does not run the handler
    // again; the lifecycle list below must hold one event of each kind.
    entry.pause();
    entry.pause();
    EXPECT_FALSE(director().isAnimating());
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    entry.resume();
    entry.resume();
    EXPECT_TRUE(director().isAnimating());
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().musicStarts().size(), 1u);
    // The launch adds analytics events of its own, so the list is narrowed to the two lifecycle
    // handlers before it is compared.
    std::vector<std::string> lifecycle;
    for (const auto& event : MobClickCpp::events()) {
        if (event.call.find("Background") != std::string::npos ||
            event.call.find("Foreground") != std::string::npos)
            lifecycle.push_back(event.call);
    }
    EXPECT_EQ(lifecycle,
              (std::vector<std::string>{"applicationDidEnterBackground", "applicationWillEnterForeground"}));
    EXPECT_NE(qam_SoundControl::existingInstance(), nullptr);

    entry.shutdown();
    EXPECT_FALSE(entry.hasApplication());
    EXPECT_EQ(qam_SoundControl::existingInstance(), nullptr);
}
