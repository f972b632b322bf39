/*
 * Plays the game against the substitute host, which answers the queries from its settings and pays
 * rewards after a delay in game time. A test fills in settings, installs a host, shows the level
 * scene, asks for a video or offer and steps frames. The reward then comes back through OpJni,
 * either as a free-coin layer or as a continue. The last tests check how the settings are read
 * from text.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/host/HostFixture.h"
#include "shell/SubstituteHost.h"
#include "support/LogCapture.h"

namespace {

class SubstituteHostTest : public HostFixture {
  protected:
    // Hands the host to HostAccess and returns a reference to it. Installing another host or
    // clearing the backend ends the use of that reference.
    SubstituteHost& install(const SubstituteHostSettings& settings) {
        auto owned = std::make_unique<SubstituteHost>(settings);
        SubstituteHost& host = *owned;
        engine::HostAccess::setBackend(std::move(owned));
        return host;
    }
    // Game time moves only through these steps of 1/60 s, so 30 frames are half a second and the
    // tests never wait on a real clock.
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
};

TEST_F(SubstituteHostTest, AnswersTheQueriesFromItsSettings) {
    SubstituteHostSettings settings;
    settings.videoReady = false;
    settings.giftAdAvailable = false;
    settings.nativeAdPages = {"PAGE_FAIL"};
    settings.hasIcon = true;
    settings.hasOffer = true;
    settings.backPressedHandled = false;
    install(settings);
    EXPECT_FALSE(OpJni::callIsVideoReady());
    EXPECT_FALSE(OpJni::GiftAdAvailable());
    // The two queries differ only in the page name, so the answer must come from the set of pages
    // and not from a single switch.
    EXPECT_TRUE(OpJni::isNativeAdsAvailable("PAGE_FAIL"));
    EXPECT_FALSE(OpJni::isNativeAdsAvailable("PAGE_PAUSE"));
    EXPECT_TRUE(OpJni::hasIcon());
    EXPECT_TRUE(OpJni::hasOffer());
    EXPECT_FALSE(OpJni::callOnBackPressed());
    EXPECT_EQ(OpJni::onEvent("into_pause", "into_pause", 1), 0);
}

TEST_F(SubstituteHostTest, AnswersEveryOperationAndLogsEachCall) {
    SubstituteHost& host = install(SubstituteHostSettings());
    testing_support::LogCapture log;
    OpJni::callBegin();
    OpJni::callStartRewardAwaken();
    OpJni::giftAd();
    OpJni::gameResultAd("PAGE_PAUSE", 0.5f, 1);
    OpJni::hiddenNativeAd();
    OpJni::showNativeAdByUp();
    OpJni::hiddenBanner();
    OpJni::showIcon(0.1f, 0.1f, 0.75f, 0.66f);
    OpJni::iconClick();
    OpJni::hiddenIcon();
    OpJni::callToMarket();
    OpJni::callShare();
    OpJni::setLevel(2);
    OpJni::WindowEvent("PRE_SHOW_WINDOW");
    OpJni::onEvent("into_level", "level_id", 2);
    // One record for each of the 15 calls above. A call added to the list has to raise both this
    // number and the log count.
    EXPECT_EQ(host.calls().size(), 15u);
    EXPECT_EQ(log.count("host call "), 15);
    EXPECT_EQ(log.count("gameResultAd(\"PAGE_PAUSE\", 0.5, 1)"), 1);
}

TEST_F(SubstituteHostTest, AVideoPaysAfterItsDelayInGameTime) {
    SubstituteHostSettings settings;
    settings.videoRewardCoins = 80;
    settings.rewardDelay = 0.5f;
    SubstituteHost& host = install(settings);
    runLevelScene();
    OpJni::callVideoPlay();
    frames(29);  // 0.483 s
    EXPECT_EQ(OpJni::_coinsReward, 0);
    EXPECT_EQ(host.rewardsOnTheWay(), 1u);
    // This makes 31 frames, or 0.517 s. Going one past the exact 30 keeps rounding in the summed
    // steps from deciding the result.
    frames(2);
    EXPECT_EQ(OpJni::_coinsReward, 80);
    EXPECT_EQ(freeCoinLayers(), 1);
    EXPECT_EQ(host.rewardsOnTheWay(), 0u);
    // Another second passes to show that the reward is not paid again.
    frames(60);
    EXPECT_EQ(freeCoinLayers(), 1);
}

TEST_F(SubstituteHostTest, AContinueVideoResumesTheLevel) {
    SubstituteHostSettings settings;
    settings.rewardDelay = 0.1f;
    install(settings);
    runLevelScene();
    // With this flag set, the video's reward becomes a continue instead of coins, and delivering
    // it clears the flag. The delay of 0.1 s is 6 frames, so the 10 below are enough.
    GlobalData::sharedGlobalData()->setfreeFuhuo(true);
    OpJni::callVideoPlay();
    frames(10);
    EXPECT_EQ(continues, 1);
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getfreeFuhuo());
    EXPECT_EQ(freeCoinLayers(), 0);
}

// With two payments the first is due at 0.5 s and the second at 1.0 s. The checks fall at 31
// frames (0.517 s) and 61 frames (1.017 s), just after each.
TEST_F(SubstituteHostTest, AVideoPaysAsOftenAsItsSettingsSayOneDelayApart) {
    SubstituteHostSettings settings;
    settings.rewardDelay = 0.5f;
    for (int pays : {0, 2}) {
        SCOPED_TRACE(pays);
        settings.videoPays = pays;
        SubstituteHost& host = install(settings);
        // A new scene for each round, so that layers from the round before are not counted.
        runLevelScene();
        OpJni::callVideoPlay();
        // The whole series is queued as soon as the video plays, not one payment after another.
        EXPECT_EQ(host.rewardsOnTheWay(), static_cast<size_t>(pays));
        frames(31);
        EXPECT_EQ(freeCoinLayers(), pays > 0 ? 1 : 0);
        frames(30);
        EXPECT_EQ(freeCoinLayers(), pays);
    }
}

TEST_F(SubstituteHostTest, NoVideoOrNoOffersPayNothing) {
    SubstituteHostSettings settings;
    settings.videoReady = false;
    settings.hasOffer = false;
    // Without a delay, a reward paid by mistake would already show within the three frames below.
    settings.rewardDelay = 0;
    SubstituteHost& host = install(settings);
    runLevelScene();
    OpJni::callVideoPlay();
    OpJni::callOfferWall();
    frames(3);
    EXPECT_EQ(host.rewardsOnTheWay(), 0u);
    EXPECT_EQ(freeCoinLayers(), 0);
}

TEST_F(SubstituteHostTest, TheOfferWallPaysWhenItHasOffers) {
    SubstituteHostSettings settings;
    settings.hasOffer = true;
    settings.offerRewardCoins = 120;
    settings.rewardDelay = 0;
    install(settings);
    runLevelScene();
    OpJni::callOfferWall();
    frames(1);
    EXPECT_EQ(OpJni::_coinsReward, 120);
}

// No frames are stepped between a call and its check, because a pending reward is delivered within
// the wake-up or foreground call itself.
TEST_F(SubstituteHostTest, APendingRewardComesOnWakeAndForegroundUntilTheGameTakesIt) {
    SubstituteHostSettings settings;
    settings.pendingRewardCoins = 15;
    SubstituteHost& host = install(settings);
    runLevelScene();
    // Until the game says it has the coins (setcoins), each wake-up and foreground brings them.
    host.undefine(OpJni::kHostClass, "setcoins", "()V");
    OpJni::toaWakenCoin();
    EXPECT_EQ(OpJni::_coinsReward, 15);
    OpJni::getcoins();
    // One layer from the wake-up and one from the foreground, both for the same 15 coins still
    // pending.
    EXPECT_EQ(freeCoinLayers(), 2);
    EXPECT_EQ(host.pendingReward(), 15);

    // The game takes a reward as it adds it: the next foreground brings nothing more.
    SubstituteHost& fresh = install(settings);
    runLevelScene();
    OpJni::getcoins();
    EXPECT_EQ(OpJni::_coinsReward, 15);
    EXPECT_EQ(fresh.pendingReward(), 0);
    OpJni::getcoins();
    EXPECT_EQ(freeCoinLayers(), 1);
}

TEST_F(SubstituteHostTest, ARemovedHostLeavesNoRewardBehind) {
    SubstituteHostSettings settings;
    settings.rewardDelay = 0.1f;
    install(settings);
    runLevelScene();
    OpJni::callVideoPlay();
    // The host goes while its reward is still under way. The 20 frames below are 0.333 s, well
    // past the 0.1 s delay, so a reward that outlived it would arrive.
    engine::HostAccess::setBackend(nullptr);
    frames(20);
    EXPECT_EQ(OpJni::_coinsReward, 0);
}

TEST_F(SubstituteHostTest, AfterAVideoTheNextIsReadyOnceItHasReloaded) {
    SubstituteHostSettings settings;
    settings.videoReload = 0.5f;
    settings.rewardDelay = 0.1f;
    install(settings);
    runLevelScene();
    EXPECT_TRUE(OpJni::callIsVideoReady());
    OpJni::callVideoPlay();
    EXPECT_FALSE(OpJni::callIsVideoReady());
    OpJni::callVideoPlay();  // nothing to play: no second reward
    // At 0.333 s the reward, due at 0.1 s, has come, but the reload of 0.5 s is still running.
    frames(20);
    EXPECT_FALSE(OpJni::callIsVideoReady());
    // A single entry of 30 coins, the default reward, shows that the second request paid nothing.
    EXPECT_EQ(shown, std::vector<int>{30});
    // Now 32 frames, or 0.533 s, have passed since the video, so the reload is over.
    frames(12);
    EXPECT_TRUE(OpJni::callIsVideoReady());
}

// Entries are split at commas and page names at plus signs. The switches are written in several
// ways on purpose: 0 and no turn one off, 1 and true turn one on.
TEST(SubstituteHostSettings, ReadsItsEntriesOverTheDefaults) {
    const SubstituteHostSettings s = SubstituteHostSettings::parse(
        "video=0,reward=50,delay=1.5,gift=no,native=PAGE_PAUSE+PAGE_FAIL,icon=1,offer=true,offer_reward=7,"
        "pending=9,back=0,pays=2,reload=12",
        "--host");
    EXPECT_FALSE(s.videoReady);
    EXPECT_EQ(s.videoRewardCoins, 50);
    EXPECT_FLOAT_EQ(s.rewardDelay, 1.5f);
    EXPECT_FALSE(s.giftAdAvailable);
    EXPECT_EQ(s.nativeAdPages, (std::set<std::string>{"PAGE_PAUSE", "PAGE_FAIL"}));
    EXPECT_TRUE(s.hasIcon);
    EXPECT_TRUE(s.hasOffer);
    EXPECT_EQ(s.offerRewardCoins, 7);
    EXPECT_EQ(s.pendingRewardCoins, 9);
    EXPECT_FALSE(s.backPressedHandled);
    EXPECT_EQ(s.videoPays, 2);
    EXPECT_FLOAT_EQ(s.videoReload, 12);
}

// Covers an unknown name, a missing or unreadable value, negative numbers, trailing characters, a
// number too large for a 32-bit int and a count of payments out of range. NaN needs its own case
// because a plain test for less than zero lets it pass.
TEST(SubstituteHostSettings, BadEntriesAreLoggedAndKeepTheirDefaults) {
    const SubstituteHostSettings defaults;
    for (const char* entry :
         {"colour=red", "video", "video=maybe", "reward=-1", "reward=12x", "reward=99999999999", "delay=-2",
          "delay=nan", "delay=", "native=PAGE_PAUSE++PAGE_FAIL", "native=PAGE_PAUSE+", "pays=6", "pays=-1",
          "reload=-1"}) {
        testing_support::LogCapture log;
        const SubstituteHostSettings s = SubstituteHostSettings::parse(entry, "host.cfg");
        // The source name given to parse leads the message, and one bad entry gives one line.
        EXPECT_EQ(log.count("host.cfg: substitute host setting"), 1) << entry;
        EXPECT_EQ(s.videoReady, defaults.videoReady) << entry;
        EXPECT_EQ(s.videoRewardCoins, defaults.videoRewardCoins) << entry;
        EXPECT_FLOAT_EQ(s.rewardDelay, defaults.rewardDelay) << entry;
        // An empty page name spoils the whole list: PAGE_PAUSE is not kept from "PAGE_PAUSE+".
        EXPECT_EQ(s.nativeAdPages, defaults.nativeAdPages) << entry;
        EXPECT_EQ(s.videoPays, defaults.videoPays) << entry;
        EXPECT_FLOAT_EQ(s.videoReload, defaults.videoReload) << entry;
    }
    testing_support::LogCapture log;
    // Empty entries, from a doubled or trailing comma, are skipped without a message, and the
    // entries around them still count.
    EXPECT_EQ(SubstituteHostSettings::parse("gift=0,,icon=1,", "x").hasIcon, true);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
