// The loading screen between the map and a level: two seconds of ticks, nothing taken from the
// player meanwhile, then the level or the map.

#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "data/UserData.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "level/qam_BubbleGameScene.h"
#include "menus/qam_LoadLevelLayer.h"
#include "menus/qam_majorScene.h"
#include "shell/GlobalData.h"

namespace {

// A layer under the loading screen that notes every touch it is offered.
class TouchCounter : public engine::Layer {
  public:
    static TouchCounter* create() {
        auto* layer = new TouchCounter();
        return engine::createAutoreleased(layer, layer->init());
    }
    bool init() override {
        if (!Layer::init()) return false;
        // The layer listens at priority 0 and would take a tap that got this far. A count of 0
        // therefore means that the loading screen swallowed it.
        setTouchPriority(0);
        setTouchEnabled(true);
        return true;
    }
    bool ccTouchBegan(engine::Touch*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

}  // namespace

// Keeps the tick seen on the last frame the screen was still in its scene. With it a test can tell
// leaving on the twentieth tick from leaving early with the count pushed up.
class LoadingScreenTest : public MenusTest {
  protected:
    // Runs the loading screen until it leaves; returns the tick count it left on (0: it never did).
    int runUntilItLeaves(qam_LoadLevelLayer* screen) {
        // Leaving takes the screen off its scene, which may drop the last reference. The hold
        // keeps getLoadNum readable afterwards.
        const engine::RefPtr<qam_LoadLevelLayer> keep(screen);
        // Four seconds of frames at 60 a second, twice the screen's own time, so a screen that
        // never leaves ends in 0 and not in an endless loop.
        for (int frame = 0; frame < 60 * 4; ++frame) {
            // The parent is checked before the tick is noted, so lastTickOnScreen never takes the
            // count of a screen that has already left.
            if (!screen->getParent()) return screen->getLoadNum();
            lastTickOnScreen = screen->getLoadNum();
            runFrames(1);
        }
        return 0;
    }
    // Puts a fresh loading screen into a scene of its own. A second call replaces the screen
    // member, so a test can run one after the other.
    engine::Scene* start() {
        engine::Scene* scene = engine::Scene::create();
        screen = qam_LoadLevelLayer::create();
        scene->addChild(screen);
        runScene(scene);
        return scene;
    }

    qam_LoadLevelLayer* screen = nullptr;
    int lastTickOnScreen = 0;
};

TEST_F(LoadingScreenTest, ItLeavesForTheLevelOnItsTwentiethTickAndHidesTheNativeAd) {
    UserData::sharedUserData()->currentLevel = 1;
    start();
    EXPECT_EQ(host().callCount("showNativeAdByUp"), 1);
    EXPECT_EQ(runUntilItLeaves(screen), qam_LoadLevelLayer::kTicks);
    // The last frame on screen shows 19 and the next one is already gone, so there is no pause
    // after the final tick.
    EXPECT_EQ(lastTickOnScreen, qam_LoadLevelLayer::kTicks - 1) << "it left before its 20th tick";
    EXPECT_EQ(host().callCount("hiddenNativeAd"), 1);
    // The level's scene becomes the running one on the frame after the request.
    runFrames(1);
    engine::Scene* running = director().getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(running->getChildByTag(qam_BubbleGameScene::kTag), nullptr) << "the level did not start";
}

TEST_F(LoadingScreenTest, TouchesAndTheBackKeyChangeNothingWhileItShows) {
    engine::Scene* scene = start();
    TouchCounter* under = TouchCounter::create();
    // Placed behind the loading screen at z order -1, where it would receive the touches let
    // through.
    scene->addChild(under, -1);
    runFrames(1);
    for (int i = 0; i < 3; ++i) {
        tap({360, 640});
        pressBack();
    }
    EXPECT_EQ(under->touches, 0) << "a touch went past the loading screen";
    EXPECT_EQ(director().getRunningScene(), scene);
    // The host must not hear of the back key either, or the application could be left in the
    // middle of loading.
    EXPECT_EQ(host().callCount("callOnBackPressed"), 0);
    EXPECT_EQ(runUntilItLeaves(screen), qam_LoadLevelLayer::kTicks) << "the touches changed its time";
}

TEST_F(LoadingScreenTest, WithTheGiftOrGameFlagItLeadsToTheMapOnceAndClearsTheFlag) {
    GlobalData::sharedGlobalData()->setGiftOrGame(true);
    start();
    ASSERT_NE(runUntilItLeaves(screen), 0);
    runFrames(1);
    qam_majorScene* scene = mainScene();
    ASSERT_NE(scene, nullptr) << "not the main scene";
    EXPECT_EQ(scene->getMode(), qam_majorScene::kLevelMapMode);
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getGiftOrGame());

    // The second run does not set the flag and has to end in a level. This shows that the first
    // one used it up.
    start();
    ASSERT_NE(runUntilItLeaves(screen), 0);
    runFrames(1);
    EXPECT_NE(director().getRunningScene()->getChildByTag(qam_BubbleGameScene::kTag), nullptr);
}
