// The whole round as a player plays it, from the launch, through real touches only: the main menu,
// the map, level 1 won, its result dialog, the next level, that level lost, back to the map; then
// the program starts again on the same data folder and the map shows the same progress.
//
// Levels 1 and 2 are small fixtures in front of the packaged levels: level 1 is a row of five red
// bubbles with red shots only (one shot clears it, two stars), level 2 has one shot and a goal it
// cannot meet. Both open with their tutorial, which the player reads page by page.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "AppDelegate.h"
#include "board/qam_GameBubble.h"
#include "board/qam_atlasMapLayer.h"
#include "data/UserData.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/host/HostAccess.h"
#include "engine/host/Shutdown.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/Widget.h"
#include "level/AtlasMapLevelBoard.h"
#include "level/LevelScreens.h"
#include "level/qam_BubbleGameScene.h"
#include "level/qam_GameBubbleLayer.h"
#include "level/qam_LeadUi.h"
#include "level/qam_ResultGameLayer.h"
#include "menus/MenuPanels.h"
#include "menus/qam_ScrollLevelLayer.h"
#include "menus/qam_SeleclLevelSprite.h"
#include "menus/qam_Welcome.h"
#include "menus/qam_majorScene.h"
#include "shell/GlobalData.h"
#include "shell/MobClickCpp.h"
#include "shell/OpJni.h"
#include "shell/SubstituteHost.h"
#include "support/EngineTest.h"

namespace {

// Every wait is bounded, so a fault fails the test instead of hanging it.
constexpr int kMaxFrames = 60 * 20;

engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

}  // namespace

class RoundTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        previousClock_ = engine::Clock::setCurrent(&clock_);
    }
    void TearDown() override {
        app_.reset();
        EngineTest::TearDown();
        AppDelegate::releaseRunSingletons();
        MenuPanels::reset();
        LevelScreens::reset();
        OpJni::reset();
        MobClickCpp::reset();
        engine::HostAccess::setBackend(nullptr);
        engine::Clock::setCurrent(previousClock_);
    }

    // Starts the program as the platform does: a fresh engine over the data folder of the test.
    void launch() {
        engine::FileUtils::getInstance().setSearchPaths(
            {BUBBLES_FIXTURES_DIR "/round", BUBBLES_SOURCE_DIR "/assets"});
        engine::HostAccess::setBackend(
            std::make_unique<SubstituteHost>(SubstituteHostSettings::parse("video=0,gift=0", "round test")));
        director().setFrameSize(engine::Size(720, 1280));
        app_ = std::make_unique<AppDelegate>();
        ASSERT_TRUE(app_->applicationDidFinishLaunching());
    }
    // Ends the program: its teardown, then the engine's, keeping only the files on disk.
    void quit() {
        app_.reset();
        MenuPanels::reset();
        LevelScreens::reset();
        OpJni::reset();
        engine::shutdown();
    }

    bool runUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < kMaxFrames; ++frame) {
            if (done()) return true;
            runFrames(1);
        }
        return done();
    }
    void tap(engine::Vec2 at) {
        engine::TouchDispatcher& touches = director().getTouchDispatcher();
        touches.handleTouchBegan(0, at);
        runFrames(1);
        touches.handleTouchEnded(0, at);
        runFrames(1);
    }

    qam_majorScene* mainScene() const {
        engine::Scene* running = engine::Director::getInstance().getRunningScene();
        return running ? dynamic_cast<qam_majorScene*>(running->getChildByTag(qam_majorScene::kTag))
                       : nullptr;
    }
    qam_GameBubbleLayer* level() const {
        engine::Scene* running = engine::Director::getInstance().getRunningScene();
        auto* game =
            running ? dynamic_cast<qam_BubbleGameScene*>(running->getChildByTag(qam_BubbleGameScene::kTag))
                    : nullptr;
        return game ? dynamic_cast<qam_GameBubbleLayer*>(game->getLevelController()) : nullptr;
    }
    qam_ResultGameLayer* resultDialog() const {
        qam_GameBubbleLayer* controller = level();
        return controller ? dynamic_cast<qam_ResultGameLayer*>(
                                controller->getChildByTag(qam_GameBubbleLayer::kResultTag))
                          : nullptr;
    }
    static engine::MenuItemSprite* levelButton(qam_ScrollLevelLayer* map, int number) {
        engine::TableViewRow* row = map->getTable()->rowAtIndex(number - 1);
        if (!row || row->getChildren().empty()) return nullptr;
        engine::Node* sprite = row->getChildren().front();
        engine::Node* menu = sprite->getChildren().empty() ? nullptr : sprite->getChildren().front();
        return menu ? dynamic_cast<engine::MenuItemSprite*>(
                          menu->getChildByTag(qam_SeleclLevelSprite::kItemTagBase + number))
                    : nullptr;
    }
    static int starsShown(engine::MenuItemSprite* button) {
        engine::Texture2D* won =
            engine::TextureCache::getInstance().addImage(qam_SeleclLevelSprite::kStarWon);
        int count = 0;
        for (engine::Node* child : button->getNormalImage()->getChildren()) {
            auto* star = dynamic_cast<engine::Sprite*>(child);
            count += star && star->getTexture() == won;
        }
        return count;
    }

    // From the main menu to the map, as a tap on play.
    qam_ScrollLevelLayer* openMapFromMainMenu() {
        if (!runUntil([this] { return mainScene() && mainScene()->getMainMenu(); })) return nullptr;
        engine::Widget* play = mainScene()->getMainMenu()->getUiLayer()->getWidgetByName("btn_play");
        if (!play) return nullptr;
        tap(centreOf(play));
        runUntil([this] { return mainScene() && mainScene()->getLevelMap(); });
        return mainScene() ? mainScene()->getLevelMap() : nullptr;
    }
    // Waits for the launcher, then touches the first board bubble, drags onto it and lets go.
    bool shootAtTheBoard() {
        qam_GameBubbleLayer* controller = nullptr;
        qam_atlasMapLayer* board = nullptr;
        const bool ready = runUntil([&] {
            controller = level();
            auto* levelBoard =
                controller ? dynamic_cast<AtlasMapLevelBoard*>(controller->getBoard()) : nullptr;
            board = levelBoard ? levelBoard->getAtlasMapLayer() : nullptr;
            return board && board->getAimingAllowed() && board->getCurrentBubble();
        });
        if (!ready || board->getState().bubbleList.empty()) return false;
        runFrames(30);  // the launcher settles
        if (!readTheTutorial(controller)) return false;
        const engine::Node* target = board->getState().bubbleList.front()->getDisplay();
        const engine::Vec2 at = target->getParent()->convertToWorldSpace(target->getPosition());
        const int shots = controller->getLaveBubbleNum();
        engine::TouchDispatcher& touches = director().getTouchDispatcher();
        touches.handleTouchBegan(0, at);
        runFrames(1);
        touches.handleTouchMoved(0, at + engine::Vec2(0, 1));
        runFrames(1);
        touches.handleTouchEnded(0, at + engine::Vec2(0, 1));
        runFrames(1);
        return controller->getLaveBubbleNum() == shots - 1;
    }
    // Taps "Next" on each picture page of the level's tutorial, as a new player does, until it has
    // closed or shows its finger page (which lets the shot through). True when the level has no
    // tutorial or it was read.
    bool readTheTutorial(qam_GameBubbleLayer* controller) {
        for (pagesRead_ = 0; pagesRead_ < 10; ++pagesRead_) {
            auto* tutorial =
                dynamic_cast<qam_LeadUi*>(controller->getChildByTag(qam_GameBubbleLayer::kGuideTag));
            if (!tutorial || tutorial->isFingerPage()) return true;
            engine::Widget* next = tutorial->getUiLayer()->getWidgetByName("guid_skip_pic");
            if (!next) return false;
            tap(centreOf(next));
            runSeconds(0.5f);  // the next page, or the closing animation
        }
        return false;
    }
    // Waits for the result dialog to take taps, then taps its button.
    bool chooseInResultDialog(const char* button) {
        if (!runUntil([this] { return resultDialog() != nullptr; })) return false;
        runSeconds(3);  // its opening animation and the stars lighting
        qam_ResultGameLayer* dialog = resultDialog();
        engine::Widget* widget = dialog ? dialog->getLayout()->getWidgetByName(button) : nullptr;
        if (!widget) return false;
        tap(centreOf(widget));
        return true;
    }

    int pagesRead_ = 0;
    engine::ManualClock clock_{1000000};
    engine::Clock* previousClock_ = nullptr;
    std::unique_ptr<AppDelegate> app_;
};

TEST_F(RoundTest, FromTheLaunchToAWonLevelTheNextOneAndBackToTheMapThenTheSameMapAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(launch());
    qam_ScrollLevelLayer* map = openMapFromMainMenu();
    ASSERT_NE(map, nullptr) << "play did not open the map";
    engine::MenuItemSprite* first = levelButton(map, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->isEnabled());
    ASSERT_FALSE(levelButton(map, 2)->isEnabled()) << "a new player has level 2 open";

    tap(centreOf(first));
    ASSERT_TRUE(runUntil([this] { return level() != nullptr; }))
        << "the loading screen never led into level 1";
    EXPECT_EQ(UserData::sharedUserData()->currentLevel, 1);
    ASSERT_TRUE(shootAtTheBoard()) << "the shot at level 1's row did not leave";
    // Level 1's tutorial: two pages, then the finger page, which the shot closed.
    EXPECT_EQ(pagesRead_, 2);
    EXPECT_EQ(level()->getChildByTag(qam_GameBubbleLayer::kGuideTag), nullptr);
    EXPECT_TRUE(UserData::sharedUserData()->getIsYingdaoEnd());
    ASSERT_TRUE(chooseInResultDialog("btn_next")) << "level 1 never showed its result dialog";
    EXPECT_TRUE(GlobalData::sharedGlobalData()->getGameWin());
    UserData* store = UserData::sharedUserData();
    const int stars = store->GetLevelStarNum(1);
    EXPECT_EQ(stars, 2);
    EXPECT_GT(store->GetLevelScore(1), 0);
    EXPECT_EQ(store->GetUnlockLevel(), 2);

    ASSERT_TRUE(runUntil([this] { return level() && UserData::sharedUserData()->currentLevel == 2; }))
        << "next did not lead into level 2";
    ASSERT_TRUE(shootAtTheBoard()) << "level 2's only shot did not leave";
    EXPECT_EQ(pagesRead_, 1) << "level 2's tutorial page";
    ASSERT_TRUE(chooseInResultDialog("btn_menu")) << "level 2 never ended";
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getGameWin());

    ASSERT_TRUE(runUntil([this] { return mainScene() && mainScene()->getLevelMap(); }))
        << "menu led elsewhere";
    map = mainScene()->getLevelMap();
    EXPECT_EQ(mainScene()->getMode(), qam_majorScene::kLevelMapMode);
    ASSERT_NE(levelButton(map, 1), nullptr);
    EXPECT_EQ(starsShown(levelButton(map, 1)), stars);
    EXPECT_TRUE(levelButton(map, 2)->isEnabled());
    EXPECT_FALSE(levelButton(map, 3)->isEnabled());

    quit();
    ASSERT_NO_FATAL_FAILURE(launch());
    map = openMapFromMainMenu();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(levelButton(map, 1), nullptr);
    EXPECT_EQ(starsShown(levelButton(map, 1)), stars) << "the stars were lost with the restart";
    EXPECT_TRUE(levelButton(map, 2)->isEnabled()) << "the unlock was lost with the restart";
    EXPECT_FALSE(levelButton(map, 3)->isEnabled());
    EXPECT_EQ(UserData::sharedUserData()->GetLevelStarNum(1), stars);
}
