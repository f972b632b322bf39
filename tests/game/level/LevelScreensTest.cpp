/*
 * Checks that LevelScreens passes each request to the function installed for it, and that without
 * one it logs a line naming the screen, returning null where a dialog was asked for.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Layer.h"
#include "level/LevelScreens.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

class LevelScreensTest : public EngineTest {
  protected:
    // Installed functions outlive the test body, and two of them capture its locals by reference,
    // so they must be dropped before anything calls them again.
    void TearDown() override {
        LevelScreens::reset();
        EngineTest::TearDown();
    }
};

TEST_F(LevelScreensTest, InstalledEntriesRunAndMissingOnesSayWhichScreenIsMissing) {
    LevelScreens::reset();
    testing_support::LogCapture log;
    LevelScreens::runLoadingScreen();
    LevelScreens::runMainScene(LevelScreens::kMapMode);
    EXPECT_EQ(LevelScreens::createRateDialog(), nullptr);
    EXPECT_EQ(LevelScreens::createPropsPurchase(), nullptr);
    EXPECT_EQ(log.count("the loading screen is not installed"), 1);
    EXPECT_EQ(log.count("the main scene (mode 1) is not installed"), 1);
    EXPECT_EQ(log.count("the rate dialog is not installed"), 1);
    EXPECT_EQ(log.count("the props purchase dialog is not installed"), 1);

    // The requests made before installation are not kept: the loading function runs once, and the
    // mode list holds the menu mode without the earlier map mode.
    int loads = 0;
    std::vector<int> modes;
    LevelScreens::setLoadingScreen([&loads] { ++loads; });
    LevelScreens::setMainScene([&modes](int mode) { modes.push_back(mode); });
    LevelScreens::setRateDialog([] { return engine::Layer::create(); });
    LevelScreens::setPropsPurchase([] { return engine::Layer::create(); });
    LevelScreens::runLoadingScreen();
    LevelScreens::runMainScene(LevelScreens::kMenuMode);
    EXPECT_NE(LevelScreens::createRateDialog(), nullptr);
    EXPECT_NE(LevelScreens::createPropsPurchase(), nullptr);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(modes, std::vector<int>{LevelScreens::kMenuMode});
}
