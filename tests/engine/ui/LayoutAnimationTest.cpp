/*
 * Plays the animations of a layout file on live widget trees and checks values, log lines and end
 * callbacks at chosen frames. The fixture builds one dialog tree in a layer on the running scene;
 * the tests start animations by file name and animation name through the shared manager, then step
 * time with runFrames or runSeconds. Sixty frames make a second, so the frame counts are picked to
 * land just before, on or after a key time.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UILayer.h"
#include "support/LogCapture.h"

namespace {

using engine::LayoutAnimationManager;
using engine::Vec2;
using engine::Widget;
using testing_support::LogCapture;

class LayoutAnimationTest : public UiTest {
  protected:
    void SetUp() override {
        // Has to run before the tree is built, because it destroys the reader and manager
        // instances that the tree is read and animated through.
        UiTest::SetUp();
        scene = runScene();
        layer = engine::UILayer::create();
        layer->addWidget(engine::LayoutReader::getInstance().widgetFromFile(kDialog));
        scene->addChild(layer);
    }
    LayoutAnimationManager& animations() { return LayoutAnimationManager::getInstance(); }
    Widget* widget(const char* name) { return layer->getWidgetByName(name); }

    // Plain pointers that hold nothing alive: once a test takes the layer out of the scene,
    // widget() must not be called again.
    engine::Scene* scene = nullptr;
    engine::UILayer* layer = nullptr;
};

TEST_F(LayoutAnimationTest, CallsBackOnceAtTheEndAndMovesAlongTheKeys) {
    int calls = 0;
    ASSERT_TRUE(animations().play("Dialog_UI.ExportJson", "Add", [&] { ++calls; }));
    EXPECT_TRUE(animations().isPlaying("Dialog_UI.ExportJson", "Add"));
    runFrames(15);  // 0.25 s of 0.5 s, linear keys
    // Halfway from x 100 to x 200. Half of the full opacity 255 is 127.5, which has to come out as
    // 128, not 127.
    EXPECT_NEAR(widget("star_pic")->getPositionX(), 150, 0.01);
    EXPECT_EQ(widget("star_pic")->getOpacity(), 128);
    // 29 frames in total, one short of the 30 that make 0.5 s, so an early callback would show
    // here.
    runFrames(14);
    EXPECT_EQ(calls, 0);
    runFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(widget("star_pic")->getPosition(), Vec2(200, 1100));
    EXPECT_EQ(widget("star_pic")->getOpacity(), 255);
    runFrames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(animations().isPlaying("Dialog_UI.ExportJson", "Add"));
}

TEST_F(LayoutAnimationTest, EasesAndStepsPerChannel) {
    bool done = false;
    // "Remove" lasts as long as its last key, 0.25 s: a quad-in scale to 0 and a visibility switch at 0.2 s.
    ASSERT_TRUE(animations().play("ui/Dialog_UI.ExportJson", "Remove", [&] { done = true; }));
    runFrames(9);                                             // 0.15 s: 60 % of the way
    EXPECT_NEAR(widget("btn_ok")->getScaleX(), 0.64, 0.001);  // 1 - 0.6^2
    EXPECT_NEAR(widget("btn_ok")->getScaleY(), 0.64, 0.001);
    // 11 frames are 0.183 s, before the switch at 0.2 s; two more make 0.217 s, after it. Frame
    // 12, right on the key, is stepped over.
    runFrames(2);
    EXPECT_TRUE(widget("notice")->isVisible());
    runFrames(2);
    EXPECT_FALSE(widget("notice")->isVisible());
    runFrames(1);
    EXPECT_FALSE(done);
    runFrames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(widget("btn_ok")->getScaleX(), 0);
}

TEST_F(LayoutAnimationTest, StopAndRestartDropTheEarlierCallback) {
    int first = 0, second = 0;
    animations().play("Dialog_UI.ExportJson", "Add", [&] { ++first; });
    runFrames(10);
    animations().stop("Dialog_UI.ExportJson", "Add");
    const Vec2 stoppedAt = widget("star_pic")->getPosition();
    runFrames(40);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(widget("star_pic")->getPosition(), stoppedAt);

    animations().play("Dialog_UI.ExportJson", "Add", [&] { ++first; });
    runFrames(20);
    animations().play("Dialog_UI.ExportJson", "Add", [&] { ++second; });
    // The restart counts from zero. Had the earlier run gone on, its last 10 frames would have
    // ended it in here and raised the first counter.
    runFrames(29);
    EXPECT_EQ(second, 0);
    runFrames(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(LayoutAnimationTest, UnknownNamesAndGoneTreesAreRefused) {
    {
        LogCapture log;
        EXPECT_FALSE(animations().play("Dialog_UI.ExportJson", "Spin"));
        EXPECT_FALSE(animations().play("Other_UI.ExportJson", "Add"));
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(log.count("the file has no such animation"), 1);
        EXPECT_EQ(log.count("no live layout of that file"), 1);
    }
    layer->removeFromParent();
    runFrames(1);  // the tree is gone with the layer
    LogCapture log;
    EXPECT_EQ(animations().boundRoot("Dialog_UI.ExportJson"), nullptr);
    // Logs the one line expected below, so the boundRoot query before it has to stay silent.
    EXPECT_FALSE(animations().play("Dialog_UI.ExportJson", "Add"));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(LayoutAnimationTest, CallbacksMayChainAndRemoveTheTree) {
    bool removed = false;
    animations().play("Dialog_UI.ExportJson", "Add", [&] {
        animations().play("Dialog_UI.ExportJson", "Remove", [&] {
            layer->removeFromParent();
            removed = true;
        });
    });
    runSeconds(0.5f);
    // "Remove" was started from inside the end callback of "Add", so the manager must accept new
    // work while it is finishing an animation.
    EXPECT_TRUE(animations().isPlaying("Dialog_UI.ExportJson", "Remove"));
    runSeconds(0.25f);
    EXPECT_TRUE(removed);
    runFrames(2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(animations().boundRoot("Dialog_UI.ExportJson"), nullptr);
}

TEST_F(LayoutAnimationTest, PlaysOnTheNewestTreeAndSkipsWidgetsThatAreGone) {
    engine::UILayer* other = engine::UILayer::create();
    other->addWidget(engine::LayoutReader::getInstance().widgetFromFile(kDialog));
    scene->addChild(other);
    Widget* star = other->getWidgetByName("star_pic");
    star->removeFromParent();
    LogCapture log;
    bool done = false;
    animations().play("Dialog_UI.ExportJson", "Add", [&] { done = true; });
    EXPECT_EQ(log.count("no widget 'star_pic'"), 1);
    // The missing widget costs only its own part: the animation keeps its length of 0.5 s and
    // still calls back.
    runSeconds(0.5f);
    EXPECT_TRUE(done);
    EXPECT_EQ(widget("star_pic")->getPosition(), Vec2(100, 1100));  // the older tree is left alone
}

TEST_F(LayoutAnimationTest, WaitsWhileTheTreeIsNotRunning) {
    // No parent holds this layer during the second of frames below, so the test keeps its own
    // reference.
    engine::RefPtr<engine::UILayer> offstage(engine::UILayer::create());
    offstage->addWidget(engine::LayoutReader::getInstance().widgetFromFile(kDialog));
    bool done = false;
    // Picks the offstage tree because it is the newest, and waits for it instead of falling back
    // to the fixture's running one.
    animations().play("Dialog_UI.ExportJson", "Add", [&] { done = true; });
    runSeconds(1);
    EXPECT_FALSE(done);
    scene->addChild(offstage.get());
    runSeconds(0.5f + kFrameTime);
    EXPECT_TRUE(done);
}

TEST_F(LayoutAnimationTest, AnEmptyAnimationEndsOnTheNextFrame) {
    engine::UILayer* other = engine::UILayer::create();
    other->addWidget(engine::LayoutReader::getInstance().widgetFromFile("ui/bad_elements.json"));
    scene->addChild(other);
    int calls = 0;
    ASSERT_TRUE(animations().play("bad_elements.json", "Ghost", [&] { ++calls; }));  // no tracks left, 0 s
    // Even with a length of 0 s the callback does not run inside play(), so a caller sees the
    // return value first.
    EXPECT_EQ(calls, 0);
    runFrames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(LayoutAnimationTest, RemovingTheTreeMidwayStopsItWithoutTheCallback) {
    bool done = false;
    animations().play("Dialog_UI.ExportJson", "Add", [&] { done = true; });
    runFrames(10);
    layer->removeFromParent();
    runSeconds(1);
    EXPECT_FALSE(done);
    EXPECT_EQ(animations().boundRoot("Dialog_UI.ExportJson"), nullptr);  // the tree is gone
}

}  // namespace
