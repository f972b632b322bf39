/*
 * Checks how the Director sizes its window, swaps scenes, limits frame times, stops and starts,
 * and draws. Scenes write their life-cycle calls and updates as text lines into a journal owned by
 * the fixture, so a test can compare a whole sequence in order; a recording renderer keeps filled
 * rectangles in the same way. A scene change is only queued by the call and happens in the next
 * frame, so tests run frames between asking and checking. Several clear the journal first, to drop
 * the lines written while setting up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

using engine::Director;
using engine::ResolutionPolicy;
using engine::Scene;
using engine::Size;
using engine::Vec2;

namespace {

// Each hook calls the base class first and writes its line afterwards, so a line means that the
// scene's own step is complete. The journal is borrowed and must outlive the scene.
class JournalScene : public Scene {
  public:
    static JournalScene* create(std::string name, std::vector<std::string>* journal) {
        auto* scene = new JournalScene(std::move(name), journal);
        return engine::createAutoreleased(scene, scene->init());
    }
    void onEnter() override {
        Scene::onEnter();
        journal_->push_back("enter " + name_);
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        journal_->push_back("entered " + name_);
    }
    void onExit() override {
        Scene::onExit();
        journal_->push_back("exit " + name_);
    }
    void cleanup() override {
        Scene::cleanup();
        journal_->push_back("cleanup " + name_);
    }
    // std::to_string prints six decimals, so a step of 0.1f reads "0.100000" and tests can compare
    // the text exactly.
    void update(float dt) override { journal_->push_back("update " + name_ + " " + std::to_string(dt)); }

  private:
    JournalScene(std::string name, std::vector<std::string>* journal)
        : name_(std::move(name)), journal_(journal) {}
    std::string name_;
    std::vector<std::string>* journal_;
};

class FillRecorder : public engine::Renderer {
  public:
    void drawTexture(const engine::Texture2D*, const engine::Rect&, const Size&,
                     const engine::AffineTransform&, engine::Color4B, bool, bool) override {}
    void fillRect(const engine::Rect& local, const engine::AffineTransform& world,
                  engine::Color4B colour) override {
        // Stores the rectangle after the world transform, so a test sees where the fill lands and
        // not the node's local box.
        fills.push_back({world.applyToRect(local), colour});
    }
    void pushClip(const engine::Rect&) override {}
    void popClip() override {}
    void beginFrame() override { ++frames; }

    struct Fill {
        engine::Rect rect;
        engine::Color4B colour;
    };
    std::vector<Fill> fills;
    int frames = 0;
};

class DirectorTest : public EngineTest {
  protected:
    // Outlives the scenes, which exit during tear-down.
    std::vector<std::string> journal;
};

TEST_F(DirectorTest, WindowIsTheFrameUntilADesignResolutionIsSet) {
    // Starts from a new Director, so that no design resolution set before this point counts.
    Director::destroyInstance();
    director().setFrameSize({1080, 1920});
    EXPECT_EQ(director().getVisibleSize(), Size(1080, 1920));
    director().setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
    EXPECT_EQ(director().getVisibleSize(), Size(720, 1280));
}

TEST_F(DirectorTest, ResolutionPoliciesFitTheDesignToTheFrame) {
    struct Case {
        Size frame;
        ResolutionPolicy policy;
        Size win;
        float scale;
    };
    // The fixed side sets the scale and the other side follows from the frame. For 1536x2048 with
    // a fixed width the scale is 1536 / 720 = 2.133, and the height becomes 2048 / 2.133 = 960.
    // With a fixed height it is 2048 / 1280 = 1.6, and the width becomes 1536 / 1.6 = 960.
    const Case cases[] = {
        {{1080, 1920}, ResolutionPolicy::FixedWidth, {720, 1280}, 1.5f},
        {{1080, 1920}, ResolutionPolicy::FixedHeight, {720, 1280}, 1.5f},
        {{1536, 2048}, ResolutionPolicy::FixedWidth, {720, 960}, 1536.f / 720},
        {{1536, 2048}, ResolutionPolicy::FixedHeight, {960, 1280}, 1.6f},
        {{720, 1600}, ResolutionPolicy::FixedWidth, {720, 1600}, 1},
    };
    for (const Case& c : cases) {
        Director& d = director();
        d.setFrameSize(c.frame);
        d.setDesignResolutionSize(720, 1280, c.policy);
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        EXPECT_NEAR(d.getWinSize().width, c.win.width, 1e-3f);
        EXPECT_NEAR(d.getWinSize().height, c.win.height, 1e-3f);
        EXPECT_EQ(d.getVisibleSize(), d.getWinSize());
        EXPECT_EQ(d.getVisibleOrigin(), Vec2(0, 0));
        EXPECT_NEAR(d.getContentScale(), c.scale, 1e-5f);
        // The frame's top-left pixel is the window's top-left point, and back.
        EXPECT_TRUE(d.convertFrameToDesign({0, 0}).fuzzyEquals({0, c.win.height}, 1e-3f));
        EXPECT_TRUE(
            d.convertFrameToDesign({c.frame.width, c.frame.height}).fuzzyEquals({c.win.width, 0}, 1e-3f));
        // An arbitrary point off the corners shows that the two conversions are inverses,
        // including the flip of the y axis.
        Vec2 p(123, 456);
        EXPECT_TRUE(d.convertFrameToDesign(d.convertDesignToFrame(p)).fuzzyEquals(p, 1e-3f));
    }
}

TEST_F(DirectorTest, ReplacementTakesEffectNextFrameAndOldSceneExitsFirst) {
    auto* first = JournalScene::create("A", &journal);
    director().runWithScene(first);
    EXPECT_EQ(director().getRunningScene(), nullptr);
    runFrames(1);
    EXPECT_EQ(director().getRunningScene(), first);

    journal.clear();
    auto* second = JournalScene::create("B", &journal);
    // This scene is replaced while still waiting, so it must never enter: the expected journal has
    // no line for it.
    director().replaceScene(JournalScene::create("dropped", &journal));
    director().replaceScene(second);  // the later call wins
    EXPECT_EQ(director().getRunningScene(), first);
    // Neither call may touch the running scene before the next frame begins its work.
    EXPECT_TRUE(journal.empty());
    runFrames(1);
    // The old scene is exited and cleaned up completely before the new one enters, so the two are
    // never active together.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit A", "cleanup A", "enter B", "entered B"}));
    EXPECT_EQ(director().getRunningScene(), second);
}

TEST_F(DirectorTest, HugeOrBrokenFrameTimesAreClamped) {
    auto* scene = JournalScene::create("S", &journal);
    scene->scheduleUpdate();
    runScene(scene);
    // A step is held between 0 and 0.1 s: 5.0 becomes 0.1, while -1.0 and NaN become 0. The scene
    // is still updated for those, with a zero step, and 0.05 passes unchanged.
    const float steps[] = {5.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 0.05f};
    journal.clear();
    for (float dt : steps) director().step(dt);
    EXPECT_EQ(journal, (std::vector<std::string>{"update S 0.100000", "update S 0.000000",
                                                 "update S 0.000000", "update S 0.050000"}));
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFramesUntilStarted) {
    auto* scene = JournalScene::create("S", &journal);
    scene->scheduleUpdate();
    runScene(scene);
    journal.clear();
    director().stopAnimation();
    runFrames(5);
    EXPECT_TRUE(journal.empty());
    director().startAnimation();
    runFrames(1);
    // One update for one frame: the five frames asked for while stopped are not made up later.
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(DirectorTest, DrawsTheRunningSceneThroughTheInstalledRenderer) {
    Scene* scene = runScene();
    auto* layer = engine::LayerColor::create({10, 20, 30, 200}, 100, 50);
    layer->setPosition(7, 8);
    scene->addChild(layer);
    FillRecorder renderer;
    director().setRenderer(&renderer);
    runFrames(2);
    // The renderer is a local variable, so the Director has to let go of it before the test
    // returns.
    director().setRenderer(nullptr);
    // An assertion that ends the test here, because the lines below index into the list. One layer
    // drawn in two frames gives two fills.
    ASSERT_EQ(renderer.fills.size(), 2u);
    EXPECT_EQ(renderer.frames, 2);
    EXPECT_EQ(renderer.fills[0].rect, engine::Rect(7, 8, 100, 50));
    EXPECT_EQ(renderer.fills[0].colour, engine::Color4B(10, 20, 30, 200));
}

}  // namespace
