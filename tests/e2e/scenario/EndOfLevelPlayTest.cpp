#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "AppDelegate.h"
#include "LevelPlayer.h"
#include "autoplay/AutoPlayer.h"
#include "board/qam_GameBubble.h"
#include "board/qam_atlasMapLayer.h"
#include "data/UserData.h"
#include "engine/host/EngineThreadQueue.h"
#include "engine/host/HostAccess.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/UILayer.h"
#include "level/AtlasMapLevelBoard.h"
#include "level/qam_BubbleGameScene.h"
#include "level/qam_GameBubbleLayer.h"
#include "level/qam_RebornGetBubbles.h"
#include "level/qam_ResultGameLayer.h"
#include "menus/qam_LoadLevelLayer.h"
#include "shell/GlobalData.h"
#include "shell/SubstituteHost.h"
#include "support/EngineTest.h"

namespace {

constexpr int kTurnFrames = 60 * 10;
constexpr int kEndFrames = 60 * 20;
// Six rows striped red and blue, 3 shots and a goal of 40 red bubbles the board does not hold.
constexpr int kLostLevel = 982;

}  // namespace

// Levels played to their end through the real game scene, its dialogs and the menus' screens, with
// the substitute host, every tap through the director's touch dispatcher.
class EndOfLevelPlayTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::getInstance().setSearchPaths(
            {BUBBLES_FIXTURES_DIR "/scenario", BUBBLES_SOURCE_DIR "/assets"});
        // The first run's progress, as at launch.
        GlobalData::sharedGlobalData();
        AppDelegate::installScreens();
        engine::EngineThreadQueue::getInstance().attach(director().getScheduler());
        // A quick video that pays; no gift box between levels.
        engine::HostAccess::setBackend(
            std::make_unique<SubstituteHost>(SubstituteHostSettings::parse("delay=0.5,gift=0", "test")));
    }

    void TearDown() override {
        player.reset();
        engine::HostAccess::setBackend(nullptr);
        engine::EngineThreadQueue::getInstance().reset();
        EngineTest::TearDown();
        AppDelegate::releaseRunSingletons();
    }

    // Starts the level as the loading screen does; false when its game scene did not come up.
    bool start(int level) {
        UserData::sharedUserData()->currentLevel = level;
        srand48(1);
        runScene(qam_BubbleGameScene::scene());
        return takeRunningLevel();
    }

    bool takeRunningLevel() {
        engine::Scene* scene = director().getRunningScene();
        auto* game = scene
                         ? dynamic_cast<qam_BubbleGameScene*>(scene->getChildByTag(qam_BubbleGameScene::kTag))
                         : nullptr;
        controller = game ? dynamic_cast<qam_GameBubbleLayer*>(game->getLevelController()) : nullptr;
        auto* board = controller ? dynamic_cast<AtlasMapLevelBoard*>(controller->getBoard()) : nullptr;
        if (!board) return false;
        map = board->getAtlasMapLayer();
        player = std::make_unique<LevelPlayer>(controller, map, [this] { runFrames(1); });
        return true;
    }

    // Shoots until the level takes no more shots; the number of shots fired.
    int playUntilOver(int maxShots) {
        int fired = 0;
        while (fired < maxShots && player->waitForTurn(kTurnFrames) == LevelPlayer::Turn::Ready) {
            const qam_GameBubble* target = player->pickTarget();
            if (!target || !player->shootAt(*target)) break;
            ++fired;
        }
        return fired;
    }

    // The autoplay player plays the running level until its end dialog shows, its touches through
    // the touch dispatcher; false when no end dialog came within the frames.
    bool autoplayToTheEnd(int skill, int maxFrames) {
        AutoPlayer autoplayer(PlayerSkill::forLevel(skill), 1);
        engine::TouchDispatcher& touches = director().getTouchDispatcher();
        for (int frame = 0; frame < maxFrames && !controller->hasEndDialog(); ++frame) {
            for (const PlayerTouch& touch : autoplayer.beforeFrame()) {
                if (touch.phase == PlayerTouch::Phase::Down) touches.handleTouchBegan(0, touch.point);
                if (touch.phase == PlayerTouch::Phase::Move) touches.handleTouchMoved(0, touch.point);
                if (touch.phase == PlayerTouch::Phase::Up) touches.handleTouchEnded(0, touch.point);
            }
            runFrames(1);
        }
        return controller->hasEndDialog();
    }

    bool waitForEndDialog() {
        for (int frame = 0; frame < kEndFrames && !controller->hasEndDialog(); ++frame) runFrames(1);
        return controller->hasEndDialog();
    }

    void tap(engine::UILayer* layout, const char* name) {
        engine::Widget* widget = layout->getWidgetByName(name);
        ASSERT_NE(widget, nullptr) << name;
        const engine::Vec2 at = widget->getWorldPosition();
        director().getTouchDispatcher().handleTouchBegan(0, at);
        runFrames(1);
        director().getTouchDispatcher().handleTouchEnded(0, at);
        runFrames(1);
    }

    // Runs frames until the loading screen has come and led on to a game scene again.
    bool waitForNextGameScene() {
        bool loading = false;
        for (int frame = 0; frame < 60 * 5; ++frame) {
            runFrames(1);
            engine::Scene* scene = director().getRunningScene();
            if (!scene || scene->getChildren().empty()) continue;
            if (dynamic_cast<qam_LoadLevelLayer*>(scene->getChildren().front())) loading = true;
            if (loading && takeRunningLevel()) return true;
        }
        return false;
    }

    qam_GameBubbleLayer* controller = nullptr;
    qam_atlasMapLayer* map = nullptr;
    std::unique_ptr<LevelPlayer> player;
};

TEST_F(EndOfLevelPlayTest, TheFirstLevelWonShowsItsStarsAndScoreStoresThemAndLeadsToLevelTwo) {
    engine::FileUtils::getInstance().setSearchPaths({BUBBLES_SOURCE_DIR "/assets"});
    UserData* user = UserData::sharedUserData();
    ASSERT_EQ(user->GetUnlockLevel(), 1);
    ASSERT_TRUE(start(1));
    // A careful player, as the autoplay player plays it.
    ASSERT_TRUE(autoplayToTheEnd(3, 60 * 120)) << "level 1 never ended";
    auto* result =
        dynamic_cast<qam_ResultGameLayer*>(controller->getChildByTag(qam_GameBubbleLayer::kResultTag));
    ASSERT_NE(result, nullptr) << "the end of level 1 shows no result dialog";
    ASSERT_TRUE(result->isWin()) << "the player lost level 1 with " << controller->getScore() << " points";

    const int score = controller->getScore();
    const int stars = controller->findStarNum();
    EXPECT_EQ(user->GetLevelScore(1), score);
    EXPECT_EQ(user->GetLevelHighScore(1), score);
    EXPECT_EQ(user->GetLevelStarNum(1), stars);
    EXPECT_EQ(user->GetUnlockLevel(), 2);
    engine::UILayer* layout = result->getLayout();
    auto* label = dynamic_cast<engine::AtlasLabel*>(layout->getWidgetByName("score"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getStringValue(), std::to_string(score));
    for (int star = 1; star <= 3; ++star) {
        const std::string name = "win_" + std::to_string(star) + "star";
        EXPECT_EQ(layout->getWidgetByName(name)->isVisible(), star <= stars) << name;
    }

    runSeconds(2);
    tap(layout, "btn_next");
    ASSERT_TRUE(waitForNextGameScene()) << "Next did not lead through the loading screen to a level";
    EXPECT_EQ(user->currentLevel, 2);
}

TEST_F(EndOfLevelPlayTest, ALostLevelIsContinuedOnceForAVideoAndTheSecondLossShowsTheLoseDialog) {
    // A player who has rated: a ready video always offers the continue.
    engine::UserDefault::getInstance().setBoolForKey(qam_GameBubbleLayer::kHaveRateKey, true);
    ASSERT_TRUE(start(kLostLevel));
    EXPECT_EQ(playUntilOver(10), 3);
    ASSERT_TRUE(waitForEndDialog()) << "the shots ran out but the level never ended";
    auto* offer =
        dynamic_cast<qam_RebornGetBubbles*>(controller->getChildByTag(qam_GameBubbleLayer::kOfferTag));
    ASSERT_NE(offer, nullptr) << "no continue offer after the first loss";

    runSeconds(1);
    tap(offer->getLayout(), "btn_free");
    // The video pays after half a second; the level continues a second later.
    runSeconds(2);
    EXPECT_EQ(controller->getChildByTag(qam_GameBubbleLayer::kOfferTag), nullptr);
    EXPECT_EQ(controller->getLaveBubbleNum(), qam_GameBubbleLayer::kContinueShots);
    EXPECT_FALSE(controller->hasEndDialog());

    EXPECT_EQ(playUntilOver(10), qam_GameBubbleLayer::kContinueShots);
    ASSERT_TRUE(waitForEndDialog()) << "the added shots ran out but the level never ended";
    auto* result =
        dynamic_cast<qam_ResultGameLayer*>(controller->getChildByTag(qam_GameBubbleLayer::kResultTag));
    ASSERT_NE(result, nullptr) << "the second loss did not go straight to the lose dialog";
    EXPECT_FALSE(result->isWin());
    EXPECT_EQ(controller->getChildByTag(qam_GameBubbleLayer::kOfferTag), nullptr);

    runSeconds(1);
    tap(result->getLayout(), "btn_restart");
    ASSERT_TRUE(waitForNextGameScene()) << "Retry did not lead through the loading screen to the level";
    EXPECT_EQ(UserData::sharedUserData()->currentLevel, kLostLevel);
    EXPECT_EQ(controller->getLaveBubbleNum(), 3);
}
