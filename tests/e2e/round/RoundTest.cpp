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
#include "data/UiConfig.h"
#include "data/UserData.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/host/EngineThreadQueue.h"
#include "engine/host/HostAccess.h"
#include "engine/host/Shutdown.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/Widget.h"
#include "level/AtlasMapLevelBoard.h"
#include "level/LevelScreens.h"
#include "level/qam_BubbleGameScene.h"
#include "level/qam_GameBubbleLayer.h"
#include "level/qam_GamePauseLayer.h"
#include "level/qam_LeadUi.h"
#include "level/qam_ResultGameLayer.h"
#include "menus/MenuPanels.h"
#include "menus/qam_LoadLevelLayer.h"
#include "menus/qam_ScrollLevelLayer.h"
#include "menus/qam_SeleclLevelSprite.h"
#include "menus/qam_Welcome.h"
#include "menus/qam_majorScene.h"
#include "menus/qam_propsBuy.h"
#include "menus/qam_videoFreeCoinsLayer.h"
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
        engine::EngineThreadQueue::getInstance().reset();
        engine::HostAccess::setBackend(nullptr);
        engine::Clock::setCurrent(previousClock_);
    }

    // Starts the program as the platform does: a fresh engine over the data folder of the test, and
    // a host that answers as `host` says (docs/host.md). The engine's thread is this one, as the
    // first surface makes it, so the host's rewards arrive.
    void launch(const std::string& host = "video=0,gift=0") {
        engine::FileUtils::getInstance().setSearchPaths(
            {BUBBLES_FIXTURES_DIR "/round", BUBBLES_SOURCE_DIR "/assets"});
        auto substitute = std::make_unique<SubstituteHost>(SubstituteHostSettings::parse(host, "round test"));
        host_ = substitute.get();
        engine::HostAccess::setBackend(std::move(substitute));
        director().setFrameSize(engine::Size(720, 1280));
        app_ = std::make_unique<AppDelegate>();
        ASSERT_TRUE(app_->applicationDidFinishLaunching());
        engine::EngineThreadQueue::getInstance().attach(director().getScheduler());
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

    // A tap on the running level's HUD widget of that name.
    bool tapHud(const char* name) {
        qam_GameBubbleLayer* controller = level();
        engine::Widget* widget = controller ? controller->getUiLayer()->getWidgetByName(name) : nullptr;
        if (!widget) return false;
        tap(centreOf(widget));
        return true;
    }
    // The map's level button, tapped; the loading screen then leads into the level.
    bool playLevel(qam_ScrollLevelLayer* map, int number) {
        engine::MenuItemSprite* button = levelButton(map, number);
        if (!button || !button->isEnabled()) return false;
        tap(centreOf(button));
        return runUntil(
            [this, number] { return level() && UserData::sharedUserData()->currentLevel == number; });
    }
    bool loadingScreenShows() const {
        engine::Scene* running = engine::Director::getInstance().getRunningScene();
        return running && !running->getChildren().empty() &&
               dynamic_cast<qam_LoadLevelLayer*>(running->getChildren().front());
    }
    int coins() const { return UserData::sharedUserData()->GetUserGold(); }

    int pagesRead_ = 0;
    SubstituteHost* host_ = nullptr;  // owned by the host access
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

// A player who has used up the fireballs buys one in the shop from the level's skill bar, puts it on
// the shot and fires it; after a restart the store holds the count and the coins that were left.
TEST_F(RoundTest, AFireballBoughtInTheLevelIsUsedAndTheCountAndCoinsAreKeptOverARestart) {
    ASSERT_NO_FATAL_FAILURE(launch());
    constexpr int kFireball = 1;  // the skill bar's second skill
    GlobalData::sharedGlobalData()->SetXXSkillNum(kFireball, 0);
    const int start = coins();
    qam_ScrollLevelLayer* map = openMapFromMainMenu();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(playLevel(map, 1));
    ASSERT_TRUE(
        runUntil([this] { return level()->getChildByTag(qam_GameBubbleLayer::kGuideTag) != nullptr; }));
    runFrames(30);
    ASSERT_TRUE(readTheTutorial(level()));

    // None left: the fireball opens the shop (over the tutorial's finger page).
    ASSERT_TRUE(tapHud("main_skill2_pic"));
    runSeconds(0.5f);
    auto* shop = dynamic_cast<qam_propsBuy*>(level()->getPropsBuy());
    ASSERT_NE(shop, nullptr) << "no shop for a fireball with none left";
    const int price = UiConfig::getInstance()->skillItemFor(kFireball)->param.front().goldnumber;
    tap(centreOf(shop->getUiLayer()->getWidgetByName("btn_buy_1")));
    ASSERT_TRUE(runUntil([this] { return level()->getPropsBuy() == nullptr; }));
    EXPECT_EQ(coins(), start - price);
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetXXSkillNum(kFireball), 1);

    // The fireball goes on the shot, which leaves with it.
    runFrames(10);
    ASSERT_TRUE(tapHud("main_skill2_pic"));
    EXPECT_TRUE(level()->isSkillSelected(1));
    auto* board = dynamic_cast<AtlasMapLevelBoard*>(level()->getBoard());
    ASSERT_NE(board, nullptr);
    qam_GameBubble* shot = board->getAtlasMapLayer()->getCurrentBubble();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->getIsHuoQiu());
    const engine::RefPtr<qam_GameBubble> fired(shot);
    ASSERT_TRUE(shootAtTheBoard());
    EXPECT_TRUE(fired->getIsMoving()) << "the fireball did not leave";
    EXPECT_FALSE(level()->isSkillSelected(1));
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetXXSkillNum(kFireball), 0);
    // The rest of the level's shots, plain ones, until it ends.
    for (int shot = 0; shot < 3 && !resultDialog() && level()->getLaveBubbleNum() > 0; ++shot) {
        runUntil([this] { return resultDialog() || (level()->getBoard()->canUseSkill()); });
        if (!resultDialog()) shootAtTheBoard();
    }
    ASSERT_TRUE(chooseInResultDialog("btn_menu"));
    ASSERT_TRUE(runUntil([this] { return mainScene() && mainScene()->getLevelMap(); }));

    quit();
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_EQ(UserData::sharedUserData()->GetXXSkillNum(kFireball), 0);
    EXPECT_EQ(coins(), start - price);
}

// The host pays coins while the player is on the map, while the loading screen shows and while a
// level is played: each reward is added once, wherever it arrives.
TEST_F(RoundTest, CoinsPaidOnTheMapDuringTheLoadingScreenAndInALevelAreEachAddedOnce) {
    // The offer wall pays 100 after 2 s; a video pays 30 twice, 2 s apart (the second while the
    // level it leads into is played).
    ASSERT_NO_FATAL_FAILURE(launch("gift=0,offer=1,offer_reward=100,video=1,reward=30,pays=2,delay=2"));
    int expected = coins();
    qam_ScrollLevelLayer* map = openMapFromMainMenu();
    ASSERT_NE(map, nullptr);
    auto openPanel = [&]() -> engine::UILayer* {
        tap(centreOf(map->getTopBar()->getWidgetByName("btn_coins")));
        runSeconds(0.5f);
        engine::Node* panel = mainScene()->getFreeCoinsPanel();
        auto* coinsPanel = dynamic_cast<qam_videoFreeCoinsLayer*>(panel);
        return coinsPanel ? coinsPanel->getUiLayer() : nullptr;
    };

    engine::UILayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    tap(centreOf(panel->getWidgetByName("btn_offer")));
    ASSERT_TRUE(runUntil([&] { return coins() != expected; }));
    expected += 100;
    EXPECT_EQ(coins(), expected);
    EXPECT_NE(mainScene(), nullptr) << "the offer's coins arrived off the map";
    runSeconds(0.6f);
    EXPECT_EQ(map->getCoinLabel()->getStringValue(), std::to_string(expected));
    runSeconds(4);  // the reward's popup holds the screen while it stands

    tap(centreOf(panel->getWidgetByName("btn_free")));
    runSeconds(0.2f);
    tap(centreOf(panel->getWidgetByName("btn_close")));
    runSeconds(0.5f);
    ASSERT_EQ(mainScene()->getFreeCoinsPanel(), nullptr);
    tap(centreOf(levelButton(map, 1)));
    ASSERT_TRUE(runUntil([&] { return coins() != expected; }));
    expected += 30;
    EXPECT_EQ(coins(), expected);
    EXPECT_TRUE(loadingScreenShows()) << "the first video reward arrived off the loading screen";

    ASSERT_TRUE(runUntil([&] { return coins() != expected; }));
    expected += 30;
    EXPECT_EQ(coins(), expected);
    ASSERT_NE(level(), nullptr) << "the second video reward arrived off the level";
    runSeconds(5);
    EXPECT_EQ(coins(), expected) << "a reward was added twice";
    EXPECT_EQ(host_->callCount("setcoins"), 3);
}

// Leaving a level from its pause dialog, to play it again or for the map, counts it as failed.
TEST_F(RoundTest, PauseThenRetryAndPauseThenMenuCountAsFailedLevels) {
    ASSERT_NO_FATAL_FAILURE(launch());
    UserData::sharedUserData()->SetUnlockLevel(2, false);
    qam_ScrollLevelLayer* map = openMapFromMainMenu();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(playLevel(map, 2));
    auto pauseAndChoose = [&](const char* button) {
        ASSERT_TRUE(runUntil([this] { return level()->getAllInited(); }));
        runFrames(30);
        ASSERT_TRUE(readTheTutorial(level()));
        ASSERT_TRUE(
            runUntil([this] { return level()->getChildByTag(qam_GameBubbleLayer::kGuideTag) == nullptr; }));
        ASSERT_TRUE(tapHud("main_pause_bt"));
        qam_GamePauseLayer* pause = level()->getPauseDialog();
        ASSERT_NE(pause, nullptr) << "the pause button opened nothing";
        runSeconds(0.5f);
        tap(centreOf(pause->getUiLayer()->getWidgetByName(button)));
    };
    ASSERT_NO_FATAL_FAILURE(pauseAndChoose("btn_restart"));
    ASSERT_TRUE(runUntil([this] { return loadingScreenShows(); }));
    ASSERT_TRUE(runUntil([this] { return level() != nullptr; })) << "retry did not lead into the level";
    EXPECT_EQ(UserData::sharedUserData()->currentLevel, 2);
    ASSERT_NO_FATAL_FAILURE(pauseAndChoose("btn_menu"));
    ASSERT_TRUE(runUntil([this] { return mainScene() && mainScene()->getLevelMap(); }))
        << "menu led elsewhere";

    std::vector<std::string> failed;
    for (const AnalyticsEvent& event : MobClickCpp::events()) {
        if (event.call == "failLevel") failed.push_back(event.args.at(0));
    }
    EXPECT_EQ(failed, (std::vector<std::string>{"2", "2"}));
}
