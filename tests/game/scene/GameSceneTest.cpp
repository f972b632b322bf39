/*
 * Runs the whole game scene with a scripted host and recorded audio, and checks what it builds and
 * where it sends events. Most tests install a factory, so that a RecordingController takes the
 * place of the real level controller and writes each call into a shared list. The factory, the
 * screen size and the side bar setting have to be in place before startLevel(), which builds the
 * scene from them. After that the tests look at the scene's children, or send it frames, touches
 * and the back key and compare the list.
 */
#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "data/UiConfig.h"
#include "data/UserData.h"
#include "data/qam_GameBubbleData.h"
#include "data/qam_HCSVFile.h"
#include "data/qam_planeMapData.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/host/HostAccess.h"
#include "engine/host/ScriptedHost.h"
#include "engine/input/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "level/qam_BubbleGameScene.h"
#include "level/qam_GameBubbleLayer.h"
#include "shell/GlobalData.h"
#include "shell/MobClickCpp.h"
#include "shell/OpJni.h"
#include "shell/qam_SoundControl.h"
#include "support/EngineTest.h"

namespace {

// The scene and the controller stub are both measured by this one effect, so its path has to match
// the one the scene plays.
constexpr const char* kButtonSound = "qam_sound/btn.mp3";

// Writes down what the scene hands it; claims touches when told to. It owns the world, as the
// board layer of a real level controller does.
class RecordingController : public engine::Layer {
  public:
    // The log stays the fixture's and must outlive the layer; the world becomes the layer's own
    // before init() runs.
    static RecordingController* create(std::vector<std::string>* log, b2World* world) {
        auto* layer = new RecordingController();
        layer->log_ = log;
        layer->world_.reset(world);
        return engine::createAutoreleased(layer, layer->init());
    }
    // A frame with any other time step is logged as "update ?", so a comparison with plain
    // "update" entries checks the step as well as the count.
    void update(float dt) override { log_->push_back(dt == 1.0f / 60 ? "update" : "update ?"); }
    bool ccTouchBegan(engine::Touch*) override {
        log_->push_back("began");
        // Returning false leaves the touch unclaimed, and its later moves and its end are then not
        // delivered here.
        return claims;
    }
    void ccTouchMoved(engine::Touch*) override { log_->push_back("moved"); }
    void ccTouchEnded(engine::Touch*) override { log_->push_back("ended"); }
    void keyBackClicked() override {
        // Records how often the button had sounded when the key arrived: "back after 1 btn" proves
        // that the sound came first, "back after 0 btn" would mean the reverse.
        const int buttons = engine::RecordingAudioBackend::installed()->effectCount(kButtonSound);
        log_->push_back("back after " + std::to_string(buttons) + " btn");
    }
    bool claims = true;

  private:
    std::vector<std::string>* log_ = nullptr;
    // Deletes the world together with the layer, so a test must not use createdWorld once the
    // scene is gone.
    std::unique_ptr<b2World> world_;
};

}  // namespace

class GameSceneTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::getInstance().setSearchPaths({BUBBLES_FIXTURES_DIR "/bubble/",
                                                         BUBBLES_FIXTURES_DIR "/data/game/",
                                                         BUBBLES_FIXTURES_DIR "/shell/"});
        auto host = std::make_unique<engine::ScriptedHost>();
        // The raw pointer is taken before the move below hands the host over; it is for looking at
        // the calls and owns nothing.
        host_ = host.get();
        // Answers the analytics event the scene sends on entering a level, with the same name and
        // signature as the real call.
        host->define(OpJni::kEventClass, "onEvent", "(Ljava/lang/String;Ljava/lang/String;I)I",
                     [](const std::vector<engine::HostArg>&) { return 0; });
        engine::HostAccess::setBackend(std::move(host));
        // The level the scene is expected to start; it comes back in the analytics call, the host
        // call and the factory's argument.
        UserData::sharedUserData()->currentLevel = 7;
        // Its first-run set-up reports to analytics and to the host; only the level's reports count.
        GlobalData::sharedGlobalData();
        MobClickCpp::reset();
        // From here on, the first recorded call is the level's own, which lets the tests read
        // calls()[0] and events().front().
        host_->clearCalls();
    }

    void TearDown() override {
        // The factory's lambda captures this fixture and is held statically, so it would otherwise
        // outlast the test.
        qam_BubbleGameScene::setLevelControllerFactory(nullptr);
        // The scene goes before the singletons it was built from.
        EngineTest::TearDown();
        qam_SoundControl::destroyInstance();
        GlobalData::destroyInstance();
        UserData::destroyInstance();
        qam_GameBubbleData::destroyInstance();
        qam_HCSVFile::destroyInstance();
        qam_planeMapData::destroyInstance();
        UiConfig::destroyInstance();
        engine::HostAccess::setBackend(nullptr);
        MobClickCpp::reset();
    }

    // Runs a new game scene and returns its layer.
    qam_BubbleGameScene* startLevel() {
        // The layer is found by its tag; the cast gives null if that child is of another type,
        // which the tests assert on.
        engine::Scene* scene = runScene(qam_BubbleGameScene::scene());
        return dynamic_cast<qam_BubbleGameScene*>(scene->getChildByTag(qam_BubbleGameScene::kTag));
    }

    void withRecordingController() {
        // Keeps what the scene passed in, so that a test can compare it with the scene's own layer
        // and world.
        qam_BubbleGameScene::setLevelControllerFactory(
            [this](int level, qam_BubbleGameScene* scene, b2World* world) -> engine::Layer* {
                created.push_back("level " + std::to_string(level));
                createdScene = scene;
                createdWorld = world;
                // The controller takes ownership of the world here, as the factory's contract with
                // the scene expects.
                controller = RecordingController::create(&calls, world);
                return controller;
            });
    }

    static std::vector<engine::LayerColor*> sideBars(const qam_BubbleGameScene* layer) {
        std::vector<engine::LayerColor*> bars;
        // Keeps the order of the children, so with two bars the left one is expected first.
        for (engine::Node* child : layer->getChildren()) {
            if (auto* bar = dynamic_cast<engine::LayerColor*>(child)) bars.push_back(bar);
        }
        return bars;
    }

    static engine::Sprite* background(const qam_BubbleGameScene* layer) {
        for (engine::Node* child : layer->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            // Takes the first sprite that has a picture; sprites without a texture are passed
            // over.
            if (sprite && sprite->getTexture()) return sprite;
        }
        return nullptr;
    }

    engine::ScriptedHost* host_ = nullptr;
    std::vector<std::string> created;
    std::vector<std::string> calls;
    qam_BubbleGameScene* createdScene = nullptr;
    b2World* createdWorld = nullptr;
    RecordingController* controller = nullptr;
};

TEST_F(GameSceneTest, SetsUpTheLevelOnAFourByThreeScreenWithSideBars) {
    // FixedHeight fits 2048 pixels to 1280 points, a scale of 1.6, so 1536 pixels become 960
    // points of width.
    director().setFrameSize(engine::Size(1536, 2048));
    director().setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedHeight);
    GlobalData::sharedGlobalData()->setHasSideBars(true);
    withRecordingController();

    qam_BubbleGameScene* layer = startLevel();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTag(), 41);

    ASSERT_FALSE(MobClickCpp::events().empty());
    EXPECT_EQ(MobClickCpp::events().front().call, "startLevel");
    EXPECT_EQ(MobClickCpp::events().front().args, std::vector<std::string>{"7"});
    ASSERT_EQ(host_->calls().size(), 1u);
    EXPECT_EQ(host_->calls()[0].method.name, "onEvent");
    // The level goes as a number, not as text, unlike in the analytics call above.
    EXPECT_EQ(host_->calls()[0].args,
              (std::vector<engine::HostArg>{std::string("into_level"), std::string("level_id"), 7}));

    b2World* world = layer->getWorld();
    // The world belongs to the controller by now, yet the scene must still give access to it.
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->GetGravity(), b2Vec2(0, -15));
    EXPECT_TRUE(world->GetAllowSleeping());
    EXPECT_TRUE(world->GetContinuousPhysics());

    EXPECT_EQ(created, std::vector<std::string>{"level 7"});
    EXPECT_EQ(createdScene, layer);
    EXPECT_EQ(createdWorld, world);
    EXPECT_EQ(layer->getLevelController(), controller);
    EXPECT_EQ(controller->getParent(), layer);
    EXPECT_EQ(controller->getZOrder(), 0);

    // The visible area is 960 x 1280 around a 720-wide playing column: 120-point bars.
    const std::vector<engine::LayerColor*> bars = sideBars(layer);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0]->getPosition(), engine::Vec2(0, 0));
    // The right bar begins where the playing column ends: 120 + 720 = 840.
    EXPECT_EQ(bars[1]->getPosition(), engine::Vec2(840, 0));
    for (engine::LayerColor* bar : bars) {
        EXPECT_EQ(bar->getContentSize(), engine::Size(120, 1280));
        EXPECT_EQ(bar->getZOrder(), 1);
        EXPECT_EQ(bar->getColor(), engine::Color3B(0, 0, 0));
        EXPECT_EQ(bar->getOpacity(), 50);
    }
    engine::Sprite* bg = background(layer);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getZOrder(), 0);
    EXPECT_EQ(bg->getPosition(), engine::Vec2(480, 640));
    // The factors imply a 36 x 64 picture stretched separately in each direction: 960 / 36 is
    // about 26.7, 1280 / 64 is 20.
    EXPECT_FLOAT_EQ(bg->getScaleX(), 960.f / 36);
    // Bars and background differ in z-order as well (1 against 0), so the last child must be a
    // bar.
    EXPECT_FLOAT_EQ(bg->getScaleY(), 1280.f / 64);
    // Drawn after the background, the bars lie over it.
    EXPECT_EQ(layer->getChildren().back(), bars[1]);

    engine::Node* combo = layer->getComboNode();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->getParent(), layer);
    EXPECT_EQ(combo->getPosition(), engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(combo->getScale(), 1.f);

    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_TRUE(layer->isKeypadEnabled());
    EXPECT_EQ(layer->getTouchPriority(), 0);
    EXPECT_TRUE(layer->isSwallowsTouches());
}

// On a 720 x 1280 screen both factors come to 20 (720 / 36 and 1280 / 64), so the picture keeps
// its proportions and its centre is at 360, 640.
TEST_F(GameSceneTest, WithoutSideBarsTheBackgroundAloneFillsTheScreen) {
    qam_BubbleGameScene* layer = startLevel();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(sideBars(layer).empty());
    engine::Sprite* bg = background(layer);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getPosition(), engine::Vec2(360, 640));
    EXPECT_FLOAT_EQ(bg->getScaleX(), 20.f);
    EXPECT_FLOAT_EQ(bg->getScaleY(), 20.f);
    // With no test controller installed the scene makes the game's own.
    EXPECT_NE(dynamic_cast<qam_GameBubbleLayer*>(layer->getLevelController()), nullptr);
}

TEST_F(GameSceneTest, FramesTouchesAndTheBackKeyGoToTheLevelController) {
    withRecordingController();
    startLevel();
    // Drops whatever was logged while the scene started, so that exactly three updates remain to
    // be counted.
    calls.clear();
    runFrames(3);
    EXPECT_EQ(calls, std::vector<std::string>(3, "update"));

    calls.clear();
    engine::TouchDispatcher& touches = director().getTouchDispatcher();
    touches.handleTouchBegan(0, engine::Vec2(100, 100));
    touches.handleTouchMoved(0, engine::Vec2(120, 140));
    touches.handleTouchEnded(0, engine::Vec2(120, 140));
    // Changed between two touches: the first was claimed and gets its whole sequence, the second
    // stops at "began".
    controller->claims = false;
    touches.handleTouchBegan(1, engine::Vec2(100, 100));
    touches.handleTouchEnded(1, engine::Vec2(100, 100));  // not claimed: goes nowhere
    director().getKeypadDispatcher().dispatchBackClicked();
    // The order matters as much as the entries: the fourth one, "began", is the refused touch and
    // nothing follows it until the back key.
    EXPECT_EQ(calls, (std::vector<std::string>{"began", "moved", "ended", "began", "back after 1 btn"}));
}

// No factory is set, so the scene works with the controller it makes itself; the key must sound
// the button exactly once.
TEST_F(GameSceneTest, BackKeyWithoutALevelControllerStillSoundsTheButton) {
    startLevel();
    director().getKeypadDispatcher().dispatchBackClicked();
    EXPECT_EQ(engine::RecordingAudioBackend::installed()->effectCount(kButtonSound), 1);
}
