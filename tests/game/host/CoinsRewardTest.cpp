#include <gtest/gtest.h>

#include <thread>

#include "game/host/HostFixture.h"
#include "support/LogCapture.h"

namespace {

using CoinsReward = HostFixture;

GlobalData* state() {
    return GlobalData::sharedGlobalData();
}

TEST_F(CoinsReward, WithoutAContinueTheCoinsAreStoredAndShown) {
    runLevelScene();
    OpJni::coinsReward(60);
    EXPECT_EQ(OpJni::_coinsReward, 60);
    EXPECT_EQ(freeCoinLayers(), 1);
    EXPECT_EQ(continues, 0);
}

TEST_F(CoinsReward, ARequestedContinueResumesTheRunningLevelInstead) {
    runLevelScene();
    state()->setfreeFuhuo(true);
    OpJni::coinsReward(60);
    EXPECT_EQ(continues, 1);
    EXPECT_EQ(continuedController, controller);
    EXPECT_FALSE(state()->getfreeFuhuo());
    EXPECT_EQ(OpJni::_coinsReward, 0);
    EXPECT_EQ(freeCoinLayers(), 0);

    // The request is spent: the next reward is coins again.
    OpJni::coinsReward(25);
    EXPECT_EQ(continues, 1);
    EXPECT_EQ(OpJni::_coinsReward, 25);
}

TEST_F(CoinsReward, AContinueWithNoLevelRunningKeepsTheRequestAndGivesNothing) {
    struct Case {
        const char* label;
        bool levelScene;
        bool controller;
    };
    for (const Case& c :
         {Case{"another scene", false, false}, Case{"game layer without controller", true, false}}) {
        if (c.levelScene) {
            runLevelScene(c.controller);
        } else {
            runOtherScene();
        }
        state()->setfreeFuhuo(true);
        testing_support::LogCapture log;
        OpJni::coinsReward(60);
        OpJni::coinsReward(30);
        EXPECT_EQ(continues, 0) << c.label;
        EXPECT_TRUE(state()->getfreeFuhuo()) << c.label;
        EXPECT_EQ(OpJni::_coinsReward, 0) << c.label;
        EXPECT_EQ(freeCoinLayers(), 0) << c.label;
        EXPECT_EQ(log.count("no level is running"), 2) << c.label;
    }
}

TEST_F(CoinsReward, WithoutItsScreensInstalledARewardIsLoggedAndChangesNothingElse) {
    OpJni::reset();
    runLevelScene();
    testing_support::LogCapture log;
    state()->setfreeFuhuo(true);
    OpJni::coinsReward(10);
    EXPECT_TRUE(state()->getfreeFuhuo());
    state()->setfreeFuhuo(false);
    OpJni::coinsReward(10);
    EXPECT_EQ(OpJni::_coinsReward, 10);
    EXPECT_EQ(freeCoinLayers(), 0);
    EXPECT_EQ(log.count("no continue handler"), 1);
    EXPECT_EQ(log.count("no free-coin layer"), 1);
}

TEST_F(CoinsReward, BadRewardsAreLoggedAndSurvived) {
    testing_support::LogCapture log;
    OpJni::coinsReward(20);  // no scene yet
    EXPECT_EQ(OpJni::_coinsReward, 20);
    EXPECT_EQ(log.count("no scene running"), 1);

    runLevelScene();
    OpJni::coinsReward(-5);
    EXPECT_EQ(OpJni::_coinsReward, 20);
    EXPECT_EQ(freeCoinLayers(), 0);
    EXPECT_EQ(log.count("negative reward of -5"), 1);
}

TEST_F(CoinsReward, ARewardFromAnotherThreadArrivesAtTheNextFrame) {
    runLevelScene();
    std::thread host([] { OpJni::coinsReward(45); });
    host.join();
    EXPECT_EQ(OpJni::_coinsReward, 0);
    EXPECT_EQ(freeCoinLayers(), 0);
    frame();
    EXPECT_EQ(OpJni::_coinsReward, 45);
    EXPECT_EQ(freeCoinLayers(), 1);

    state()->setfreeFuhuo(true);
    std::thread again([] { OpJni::coinsReward(45); });
    again.join();
    EXPECT_TRUE(state()->getfreeFuhuo());
    frame();
    EXPECT_EQ(continues, 1);
    EXPECT_FALSE(state()->getfreeFuhuo());
}

// The host may pay a pending reward while the game is still launching, before the engine thread
// is attached. The reward waits and is paid on the engine thread by the first frame; meanwhile the
// launch uses the shared state and the store undisturbed (ThreadSanitizer watches this test).
TEST_F(CoinsReward, ARewardSentDuringLaunchIsPaidOnTheEngineThreadAfterTheAttach) {
    engine::EngineThreadQueue::getInstance().reset();
    std::thread::id paidOn;
    OpJni::setFreeCoinLayerFactory([&paidOn] {
        paidOn = std::this_thread::get_id();
        return engine::Node::create();
    });
    std::thread host([] { OpJni::coinsReward(70); });
    for (int i = 0; i < 50; ++i) {
        state()->SetUserGold(i);
        state()->setfreeFuhuo(false);
    }
    host.join();
    EXPECT_EQ(OpJni::_coinsReward, 0);
    EXPECT_EQ(paidOn, std::thread::id());

    engine::EngineThreadQueue::getInstance().attach(engine::Director::getInstance().getScheduler());
    runLevelScene();
    EXPECT_EQ(OpJni::_coinsReward, 70);
    EXPECT_EQ(paidOn, std::this_thread::get_id());
}

// After teardown a late reward from the host is refused: it neither pays nor brings back the shared
// state the teardown released.
TEST_F(CoinsReward, ARewardAfterTeardownIsRefused) {
    runLevelScene();
    engine::EngineThreadQueue::getInstance().detach();
    GlobalData::destroyInstance();
    testing_support::LogCapture log;
    std::thread host([] { OpJni::coinsReward(70); });
    host.join();
    OpJni::coinsReward(5);
    frame();
    EXPECT_EQ(OpJni::_coinsReward, 0);
    EXPECT_EQ(freeCoinLayers(), 0);
    EXPECT_EQ(log.count("refused"), 2);
}

}  // namespace
