/*
 * Checks the analytics front end through the list of events it records and the lines its main loop
 * writes to the log. A session starts only with a well-formed key, and the level and application
 * calls then append to one ordered list. Once the main loop is installed, stepping the director
 * writes the waiting events out. The recorder is static state, so the fixture resets it around
 * each test.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/scene/Director.h"
#include "shell/MobClickCpp.h"
#include "shell/MobClickCppDelegate.h"
#include "support/LogCapture.h"

namespace {

class Analytics : public ::testing::Test {
  protected:
    void SetUp() override { MobClickCpp::reset(); }
    void TearDown() override {
        MobClickCpp::reset();
        // The main loop test steps the director, so the instance is dropped here for the next test
        // to start with a new one.
        engine::Director::destroyInstance();
    }
};

TEST_F(Analytics, TheBuildsKeyIsTwentyFourLowerCaseHexDigits) {
    const std::string key = MobClickCpp::applicationKey();
    ASSERT_EQ(key.size(), 24u);
    // The cast matters because isdigit is undefined for a negative char.
    for (char c : key)
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f')) << key;
}

TEST_F(Analytics, RecordsTheSessionAndLevelEventsInOrder) {
    MobClickCpp::doNotCallItFromYourCode(MobClickCpp::applicationKey(), MobClickCpp::kChannel);
    EXPECT_TRUE(MobClickCpp::isStarted());
    MobClickCpp::startLevel("3");
    MobClickCpp::failLevel("3");
    MobClickCpp::finishLevel("3");
    MobClickCpp::setUserLevel(4);
    MobClickCpp::applicationDidEnterBackground();
    MobClickCpp::applicationWillEnterForeground();
    const auto& events = MobClickCpp::events();
    // The start call is an event too, so six later calls give seven entries, with the start at
    // index 0.
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].call, "start");
    EXPECT_EQ(events[0].args, (std::vector<std::string>{MobClickCpp::applicationKey(), "google"}));
    EXPECT_EQ(events[1].call, "startLevel");
    EXPECT_EQ(events[1].args, std::vector<std::string>{"3"});
    EXPECT_EQ(events[2].call, "failLevel");
    EXPECT_EQ(events[3].call, "finishLevel");
    EXPECT_EQ(events[4].call, "setUserLevel");
    EXPECT_EQ(events[4].args, std::vector<std::string>{"4"});
    EXPECT_EQ(events[5].call, "applicationDidEnterBackground");
    EXPECT_EQ(events[6].call, "applicationWillEnterForeground");
}

TEST_F(Analytics, AMalformedKeyDoesNotStartTheSession) {
    // In turn: empty, upper case, 23 digits, 25 digits, and 24 characters ending in a g. Each
    // breaks one part of the key's form.
    for (const char* key : {"", "3F9A6C1E8B2D4F7A0C5E9B1D", "3f9a6c1e8b2d4f7a0c5e9b1",
                            "3f9a6c1e8b2d4f7a0c5e9b1dd", "3f9a6c1e8b2d4f7a0c5e9b1g"}) {
        testing_support::LogCapture log;
        MobClickCpp::doNotCallItFromYourCode(key, "google");
        EXPECT_FALSE(MobClickCpp::isStarted()) << key;
        EXPECT_EQ(log.count("not started"), 1) << key;
    }
    EXPECT_TRUE(MobClickCpp::events().empty());
}

TEST_F(Analytics, TheMainLoopWritesEachEventToTheLogOnceWithoutTheKey) {
    MobClickCppDelegate::installMainLoop();
    MobClickCpp::doNotCallItFromYourCode(MobClickCpp::applicationKey(), MobClickCpp::kChannel);
    MobClickCpp::startLevel("12");
    // Capturing starts after the calls, so the lines counted below are those written by the
    // frames.
    testing_support::LogCapture log;
    engine::Director::getInstance().step(1.0f / 60);
    EXPECT_EQ(log.count("analytics: start (channel \"google\")"), 1);
    EXPECT_EQ(log.count("analytics: startLevel(\"12\")"), 1);
    EXPECT_EQ(log.count(MobClickCpp::applicationKey()), 0);
    engine::Director::getInstance().step(1.0f / 60);
    // Still two lines after the second frame: an event already written is not written again.
    EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
