/*
 * Checks what OpJni::coinsReward does with coins granted by the host. On the engine thread a
 * reward is handled within the call; from another thread it waits in the EngineThreadQueue for the
 * next frame. A pending free continue, the freeFuhuo flag, is used up by the first reward: it
 * resumes the running level if there is one, and otherwise the coins are paid. Paid coins go to
 * the stored balance first and are then shown in a layer, if a scene and a layer factory exist.
 */
#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

#include "data/UserData.h"
#include "game/host/HostFixture.h"
#include "support/LogCapture.h"

namespace {

using CoinsReward = HostFixture;

GlobalData* state() {
    return GlobalData::sharedGlobalData();
}

int balance() {
    return UserData::sharedUserData()->GetUserGold();
}

TEST_F(CoinsReward, WithoutAContinueTheCoinsAreAddedAtOnceAndShown) {
    runLevelScene();
    state()->SetUserGold(40);
    OpJni::coinsReward(60);
    EXPECT_EQ(balance(), 100);
    EXPECT_EQ(OpJni::_coinsReward, 60);
    EXPECT_EQ(freeCoinLayers(), 1);
    EXPECT_EQ(shown, std::vector<int>{60});
    EXPECT_EQ(continues, 0);
}

TEST_F(CoinsReward, EachRewardAddsItsOwnCoinsAndTheBalanceNeverOverflows) {
    runLevelScene();
    state()->SetUserGold(5);
    // Two rewards from another thread arrive in the same frame.
    std::thread host([] {
        OpJni::coinsReward(30);
        OpJni::coinsReward(100);
    });
    // Joining before the frame makes sure both rewards are queued, so one frame must handle the
    // two: 5 + 30 + 100 = 135, with a layer for each.
    host.join();
    frame();
    EXPECT_EQ(balance(), 135);
    EXPECT_EQ(shown, (std::vector<int>{30, 100}));
    EXPECT_EQ(freeCoinLayers(), 2);

    OpJni::coinsReward(std::numeric_limits<int>::max());
    EXPECT_EQ(balance(), std::numeric_limits<int>::max());
    // The balance is already at the largest int, so a plain addition would overflow. The sum stops
    // at the limit instead.
    OpJni::coinsReward(7);
    EXPECT_EQ(balance(), std::numeric_limits<int>::max());
    // A balance stored below zero (an edited store) is paid into, not past.
    state()->SetUserGold(std::numeric_limits<int>::min() + 3);
    // The limit applies only at the top: min + 3 plus 10 gives min + 13, with no clamping to 0.
    OpJni::coinsReward(10);
    EXPECT_EQ(balance(), std::numeric_limits<int>::min() + 13);
}

TEST_F(CoinsReward, ARequestedContinueResumesTheRunningLevelInstead) {
    runLevelScene();
    state()->setfreeFuhuo(true);
    OpJni::coinsReward(60);
    EXPECT_EQ(continues, 1);
    EXPECT_EQ(continuedController, controller);
    EXPECT_FALSE(state()->getfreeFuhuo());
    // The continue takes the place of the coins, so the reward is neither recorded nor shown.
    EXPECT_EQ(OpJni::_coinsReward, 0);
    EXPECT_EQ(freeCoinLayers(), 0);

    // The request is spent: the next reward is coins again.
    OpJni::coinsReward(25);
    EXPECT_EQ(continues, 1);
    EXPECT_EQ(OpJni::_coinsReward, 25);
}

TEST_F(CoinsReward, AContinueWithNoLevelToContinueIsPaidInCoinsAndTheRequestIsSpent) {
    struct Case {
        const char* label;
        bool levelScene;
        bool controller;
        bool handler;
    };
    // Each case lacks one thing a continue needs: the level scene, its controller or the handler.
    for (const Case& c :
         {Case{"another scene", false, false, true}, Case{"game layer without controller", true, false, true},
          Case{"no continue handler installed", true, true, false}}) {
        SCOPED_TRACE(c.label);
        if (c.levelScene) {
            runLevelScene(c.controller);
        } else {
            runOtherScene();
        }
        if (!c.handler) OpJni::setContinueHandler(nullptr);
        state()->SetUserGold(0);
        shown.clear();
        state()->setfreeFuhuo(true);
        testing_support::LogCapture log;
        OpJni::coinsReward(60);
        // The flag was spent on the first reward although nothing could be continued, so this one
        // is an ordinary reward. The balance reaches 60 + 30 = 90 and the fallback is logged once.
        OpJni::coinsReward(30);
        EXPECT_EQ(continues, 0);
        EXPECT_FALSE(state()->getfreeFuhuo());
        EXPECT_EQ(balance(), 90);
        EXPECT_EQ(shown, (std::vector<int>{60, 30}));
        EXPECT_EQ(log.count("are paid instead"), 1);
    }
}

TEST_F(CoinsReward, WithoutItsScreensInstalledTheCoinsAreStillAdded) {
    // Removes the handlers that the fixture installed, the layer factory among them.
    OpJni::reset();
    runLevelScene();
    state()->SetUserGold(0);
    testing_support::LogCapture log;
    OpJni::coinsReward(10);
    EXPECT_EQ(OpJni::_coinsReward, 10);
    EXPECT_EQ(balance(), 10);
    EXPECT_EQ(freeCoinLayers(), 0);
    EXPECT_EQ(log.count("no free-coin layer is installed; the 10 coins are not shown"), 1);
}

TEST_F(CoinsReward, CoinsWithNoSceneAreAddedAndNegativeRewardsIgnored) {
    state()->SetUserGold(0);
    testing_support::LogCapture log;
    OpJni::coinsReward(20);  // no scene yet
    EXPECT_EQ(OpJni::_coinsReward, 20);
    EXPECT_EQ(balance(), 20);
    EXPECT_EQ(log.count("no scene is running; the 20 coins are not shown"), 1);

    runLevelScene();
    OpJni::coinsReward(-5);
    // The last recorded reward stays at 20: a negative amount is turned away before it touches any
    // state.
    EXPECT_EQ(OpJni::_coinsReward, 20);
    EXPECT_EQ(balance(), 20);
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
    // The flag is still set because it is read when the reward is handled, not when the host sends
    // it.
    EXPECT_TRUE(state()->getfreeFuhuo());
    frame();
    EXPECT_EQ(continues, 1);
    EXPECT_FALSE(state()->getfreeFuhuo());
}

// The host may pay a pending reward while the game is still launching, before the engine thread
// is attached. The reward waits and is paid on the engine thread by the first frame; meanwhile the
// launch uses the shared state and the store undisturbed (ThreadSanitizer watches this test).
TEST_F(CoinsReward, ARewardSentDuringLaunchIsPaidOnTheEngineThreadAfterTheAttach) {
    // Puts the queue back to its state before the attach, as during launch.
    engine::EngineThreadQueue::getInstance().reset();
    std::thread::id paidOn;
    OpJni::setFreeCoinLayerFactory([&paidOn](int) {
        paidOn = std::this_thread::get_id();
        return engine::Node::create();
    });
    std::thread host([] { OpJni::coinsReward(70); });
    // Runs while the host thread may still be sending. If the reward were handled on that thread,
    // it would touch the same balance and flag at the same time as this loop.
    for (int i = 0; i < 50; ++i) {
        state()->SetUserGold(i);
        state()->setfreeFuhuo(false);
    }
    host.join();
    EXPECT_EQ(OpJni::_coinsReward, 0);
    // A default thread id means that the factory has not run yet.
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
    // The queue is closed before the shared state is released. In the other order, a reward
    // arriving in between could create GlobalData again.
    engine::EngineThreadQueue::getInstance().detach();
    GlobalData::destroyInstance();
    testing_support::LogCapture log;
    std::thread host([] { OpJni::coinsReward(70); });
    host.join();
    // The engine thread is refused as well, which makes two log lines. The frame that follows
    // shows that neither reward was left waiting.
    OpJni::coinsReward(5);
    frame();
    EXPECT_EQ(OpJni::_coinsReward, 0);
    EXPECT_EQ(freeCoinLayers(), 0);
    EXPECT_EQ(log.count("refused"), 2);
}

}  // namespace
