#include <gtest/gtest.h>

#include <thread>

#include "engine/host/EngineThreadQueue.h"
#include "engine/host/NativeEntry.h"
#include "engine/scene/Director.h"
#include "engine/scene/NotificationCenter.h"
#include "support/LogCapture.h"

using engine::NativeEntry;

namespace {

class NativeEntryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::NotificationCenter::getInstance().addObserver(
            this, [this](engine::Ref*) { ++foregroundNotices; }, NativeEntry::kComeToForeground);
    }
    void TearDown() override {
        NativeEntry::destroyInstance();
        engine::EngineThreadQueue::getInstance().reset();
        engine::Director::destroyInstance();
        engine::NotificationCenter::destroyInstance();
    }
    static NativeEntry& entry() { return NativeEntry::getInstance(); }

    int foregroundNotices = 0;
};

TEST_F(NativeEntryTest, FirstInitSizesTheFrameBindsTheThreadAndCreatesTheApplication) {
    int created = 0;
    entry().setApplicationFactory([&] {
        ++created;
        return true;
    });
    entry().rendererInit(1080, 2340);
    EXPECT_EQ(engine::Director::getInstance().getFrameSize(), engine::Size(1080, 2340));
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(entry().hasApplication());
    EXPECT_TRUE(engine::EngineThreadQueue::getInstance().isEngineThread());
    EXPECT_EQ(foregroundNotices, 0);
}

TEST_F(NativeEntryTest, LaterInitsReloadAndAnnounceTheForegroundWithoutANewApplication) {
    int created = 0, reloads = 0;
    entry().setApplicationFactory([&] {
        ++created;
        return true;
    });
    entry().setContextReloader([&] { ++reloads; });
    entry().rendererInit(720, 1280);
    entry().rendererInit(640, 480);
    entry().rendererInit(640, 480);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(reloads, 2);
    EXPECT_EQ(foregroundNotices, 2);
    EXPECT_EQ(engine::Director::getInstance().getFrameSize(), engine::Size(720, 1280));
}

TEST_F(NativeEntryTest, AnUnusableSurfaceOrAMissingFactoryIsLoggedAndSurvived) {
    testing_support::LogCapture log;
    const engine::Size before = engine::Director::getInstance().getFrameSize();
    entry().rendererInit(0, -5);
    EXPECT_EQ(engine::Director::getInstance().getFrameSize(), before);
    EXPECT_EQ(log.count("0 x -5 is not usable"), 1);
    EXPECT_EQ(log.count("no application factory"), 1);
    EXPECT_FALSE(entry().hasApplication());
    entry().rendererInit(720, 1280);
    EXPECT_EQ(foregroundNotices, 1);
}

TEST_F(NativeEntryTest, AFailedLaunchIsReportedAndNotRetried) {
    int attempts = 0;
    entry().setApplicationFactory([&] {
        ++attempts;
        return false;
    });
    testing_support::LogCapture log;
    entry().rendererInit(720, 1280);
    entry().rendererInit(720, 1280);
    EXPECT_EQ(attempts, 1);
    EXPECT_FALSE(entry().hasApplication());
    EXPECT_EQ(log.count("did not start"), 1);
}

}  // namespace
