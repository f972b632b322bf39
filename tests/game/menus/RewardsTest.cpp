// The rewards around the levels as a player meets them: the gift box before a level, the free-coins
// panel of the map with its video loading and failure panels, and the popup that celebrates a coin
// reward, over the real assets, with a substitute host that pays and taps through the director's
// touch dispatcher.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "MenusFixture.h"
#include "data/UserData.h"
#include "engine/host/EngineThreadQueue.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/UILayer.h"
#include "menus/GiftPrize.h"
#include "menus/qam_Giftbox.h"
#include "menus/qam_LoadFaiVideolLayer.h"
#include "menus/qam_LoadLevelLayer.h"
#include "menus/qam_ScrollLevelLayer.h"
#include "menus/qam_VideoLoadLayer.h"
#include "menus/qam_getFreeCoinLayer.h"
#include "menus/qam_majorScene.h"
#include "menus/qam_videoFreeCoinsLayer.h"
#include "shell/GlobalData.h"
#include "shell/OpJni.h"

TEST(GiftPrize, TheOddsOfTheFirstRollAndFromTheFifthOn) {
    struct Case {
        int rolls, draw, bubbles;
    };
    // Each row is a roll number, a draw from 0 to 98 and the bubbles expected, with draws picked
    // on both sides of the limits. In these rows the share of one bubble shrinks by 5 per roll:
    // draws below 20 on roll 0, below 15 on roll 1, below 5 on roll 3, none from roll 4 on. Three
    // bubbles always take the next 60 draws and five take the rest.
    const Case cases[] = {
        {0, 0, 1},  {0, 19, 1}, {0, 20, 3}, {0, 79, 3}, {0, 80, 5}, {0, 98, 5},   // 20 / 60 / 19 in 99
        {1, 14, 1}, {1, 15, 3}, {1, 74, 3}, {1, 75, 5},                           // 15 / 60 / 24
        {3, 4, 1},  {3, 5, 3},  {3, 64, 3}, {3, 65, 5},                           // 5 / 60 / 34
        {4, 0, 3},  {4, 59, 3}, {4, 60, 5}, {4, 98, 5}, {40, 0, 3}, {40, 60, 5},  // 0 / 60 / 39
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GiftPrize::bubblesFor(c.draw, c.rolls), c.bubbles)
            << "roll " << c.rolls << ", draw " << c.draw;
    }
    EXPECT_EQ(GiftPrize::drawFor(0), 0);
    // 2147483647 is the largest value lrand48 returns, and it must still give the last draw, 98,
    // and not 99.
    EXPECT_EQ(GiftPrize::drawFor(2147483647L), 98);
    // The division truncates, so the argument is 21691754 * 20 = 433835080. Scaled by 99 / 2^31
    // that is just under 20, so it must still count as draw 19.
    EXPECT_EQ(GiftPrize::drawFor(2147483648L / 99 * 20), 19);
}

class RewardsTest : public MenusTest {
  protected:
    void SetUp() override {
        MenusTest::SetUp();
        AppDelegate::installScreens();
        // Work queued for the engine thread is run by the director's scheduler, so the queue is
        // attached once the base class has set the engine up. TearDown resets it before the engine
        // goes.
        engine::EngineThreadQueue::getInstance().attach(director().getScheduler());
        engine::NotificationCenter::getInstance().addObserver(
            this, [this](engine::Ref*) { ++panelCloses; }, "free_coins_close_msg");
    }
    void TearDown() override {
        // The observer captures this fixture and must be gone before the fixture is.
        engine::NotificationCenter::getInstance().removeAllObservers(this);
        engine::EngineThreadQueue::getInstance().reset();
        MenusTest::TearDown();
    }

    int balance() const { return UserData::sharedUserData()->GetUserGold(); }
    engine::Scene* running() { return director().getRunningScene(); }
    // The popups of coin rewards on the running scene.
    std::vector<qam_getFreeCoinLayer*> popups() {
        // Keeps the order of the scene's children, which lets a test match the first popup to the
        // first reward.
        std::vector<qam_getFreeCoinLayer*> found;
        for (engine::Node* child : running()->getChildren()) {
            if (auto* popup = dynamic_cast<qam_getFreeCoinLayer*>(child)) found.push_back(popup);
        }
        return found;
    }
    std::string amountShownBy(qam_getFreeCoinLayer* popup) {
        // The amount sits two levels down, in a child of one of the popup's children. The first
        // atlas label found there wins; its text carries a leading colon, as in ":30".
        for (engine::Node* child : popup->getChildren()) {
            for (engine::Node* part : child->getChildren()) {
                if (auto* label = dynamic_cast<engine::LabelAtlas*>(part)) return label->getString();
            }
        }
        return "<none>";
    }

    // --- the gift box
    qam_Giftbox* openGiftBox(int level) {
        // Unlocks more levels than the tests ask for, which are 7 and 8.
        UserData::sharedUserData()->SetUnlockLevel(10);
        qam_majorScene* scene = openMainScene(qam_majorScene::kLevelMapMode);
        map = scene ? scene->getLevelMap() : nullptr;
        if (!map) return nullptr;
        // The level is set after the map is up and before the jump, so it is this level the gift
        // box opens for.
        UserData::sharedUserData()->currentLevel = level;
        map->jumptoScene();
        runSeconds(0.2f);
        // The box is a child of the running scene, not of the map, and is found by the tag of the
        // offer. The cast gives null when there is none.
        return dynamic_cast<qam_Giftbox*>(running()->getChildByTag(GiftBoxOffer::kTag));
    }
    engine::Widget* in(qam_Giftbox* box, const char* name) {
        return box->getUiLayer()->getWidgetByName(name);
    }
    // The picture of the prize on show, or "closed" while the chest is shut.
    std::string prizeOn(qam_Giftbox* box) {
        engine::Node* shown = box->getChildByTag(qam_Giftbox::kChestTag);
        auto* prize = dynamic_cast<engine::Sprite*>(shown);
        // The node under the chest tag tells the state: a sprite is an opened prize, any other
        // node the shut chest.
        if (!prize) return shown ? "closed" : "<nothing>";
        for (int bubbles : {1, 3, 5}) {
            // Compares texture pointers, which works because the cache hands out the same texture
            // for the same picture path.
            if (prize->getTexture() ==
                engine::TextureCache::getInstance().addImage(GiftPrize::pictureFor(bubbles)))
                return std::to_string(bubbles);
        }
        return "<other picture>";
    }
    void tapTheChest(qam_Giftbox* box) {
        // The chest is centred across the screen, while its height is asked of the box itself.
        tap(engine::Vec2(director().getVisibleSize().width / 2, box->getChestY()));
    }

    // --- the free-coins panel
    qam_videoFreeCoinsLayer* openFreeCoins() {
        qam_majorScene* scene = openMainScene(qam_majorScene::kLevelMapMode);
        map = scene ? scene->getLevelMap() : nullptr;
        if (!map) return nullptr;
        // Goes through the map's coin button, so a layer that covers the map also keeps this
        // helper from opening the panel.
        tap(map->getTopBar()->getWidgetByName("btn_coins"));
        runSeconds(0.5f);  // its opening animation
        return dynamic_cast<qam_videoFreeCoinsLayer*>(scene->getFreeCoinsPanel());
    }
    engine::Widget* in(qam_videoFreeCoinsLayer* panel, const char* name) {
        return panel->getUiLayer()->getWidgetByName(name);
    }
    template <class Panel>
    Panel* childOfMainScene() {
        // Looks at direct children only and returns the first of the wanted type. A main scene
        // must be running, since its pointer is used unchecked.
        for (engine::Node* child : mainScene()->getChildren()) {
            if (auto* panel = dynamic_cast<Panel*>(child)) return panel;
        }
        return nullptr;
    }

    qam_ScrollLevelLayer* map = nullptr;
    int panelCloses = 0;
};

// --- the gift box

TEST_F(RewardsTest, TheChestGivesThePrizeOfItsDrawAndEachTapDrawsAgainWithTheRunsOdds) {
    qam_Giftbox* box = openGiftBox(7);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getZOrder(), GiftBoxOffer::kZOrder);
    EXPECT_EQ(prizeOn(box), "closed");
    // No prize is set before the first draw, and the ad button stands where the play button will
    // appear after it.
    EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), 0);
    EXPECT_TRUE(in(box, "btn_getAd")->isVisible());
    EXPECT_FALSE(in(box, "btn_ADplay")->isVisible());
    auto* level = dynamic_cast<engine::AtlasLabel*>(in(box, "AtlasLabel_level"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getStringValue(), "7");

    // The same seed again gives the draws the gift box will make.
    const long seed = 2024;
    srand48(seed);
    std::vector<long> randoms;
    for (int i = 0; i < 8; ++i) randoms.push_back(lrand48());
    // Seeding again rewinds the generator, so the box draws the very numbers just recorded. The
    // tap follows at once and the box is already open, because any other draw in between would
    // shift the sequence.
    srand48(seed);
    tap(in(box, "btn_getAd"));
    EXPECT_FALSE(in(box, "btn_getAd")->isVisible());
    EXPECT_TRUE(in(box, "btn_ADplay")->isVisible());
    for (int roll = 0; roll < 8; ++roll) {
        SCOPED_TRACE(roll);
        // Roll 0 was made by the ad button; rolls 1 to 7 are taps on the chest.
        if (roll > 0) {
            runSeconds(0.2f);
            tapTheChest(box);
        }
        // The roll index doubles as the number of draws made before, which selects the odds. The
        // same random number can therefore give one bubble on roll 0 and three on roll 4.
        const int expected = GiftPrize::bubblesFor(GiftPrize::drawFor(randoms[roll]), roll);
        EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), expected);
        EXPECT_EQ(prizeOn(box), std::to_string(expected));
        // Each draw asks the host for one more ad, the first included.
        EXPECT_EQ(host().callCount("showGiftAd"), roll + 1);
        if (roll >= 4) {
            EXPECT_NE(expected, 1) << "one bubble from the fifth prize on";
        }
    }
    EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftRolls(), 8);

    // Play: into the level, through the loading screen, with the last prize.
    const int won = GlobalData::sharedGlobalData()->getGiftBubbleNum();
    // The prize has to survive the change of scene, because it is read from the shared game data
    // and not from the box.
    tap(in(box, "btn_ADplay"));
    EXPECT_TRUE(loadingScreenRuns());
    EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), won);
}

TEST_F(RewardsTest, ClosingTheGiftBoxStartsTheLevelWithoutBubblesAndTheBackKeyStaysOnTheMap) {
    // A leftover prize must not reach the next level, so opening the box has to set it back to 0.
    GlobalData::sharedGlobalData()->setGiftBubbleNum(3);  // from an earlier gift box
    qam_Giftbox* box = openGiftBox(8);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), 0);
    // The gift box shields the map.
    tap({360, 200});
    EXPECT_EQ(running()->getChildByTag(GiftBoxOffer::kTag), box);
    pressBack();
    EXPECT_EQ(running()->getChildByTag(GiftBoxOffer::kTag), nullptr);
    // The back key and the close button differ: back takes the box away and stays on the map,
    // while close goes on to the level through the loading screen.
    EXPECT_FALSE(loadingScreenRuns());
    EXPECT_NE(mainScene()->getLevelMap(), nullptr);

    box = openGiftBox(8);
    ASSERT_NE(box, nullptr);
    tap(in(box, "btn_close"));
    EXPECT_TRUE(loadingScreenRuns());
    EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftBubbleNum(), 0);
    // Neither way out may ask the host for an ad.
    EXPECT_EQ(host().callCount("showGiftAd"), 0);
}

// --- the free-coins panel and its video panels

TEST_F(RewardsTest, TheFreeCoinsPanelPlaysAVideoOrTheOfferWallAndTheCoinsArriveOnTheMap) {
    // The host is replaced before the panel opens, so the panel finds these settings from the
    // start. Each payment then shows in the balance: 10 + 30 = 40 after the video, 40 + 100 = 140
    // after the offer wall.
    useHost("video=1,reward=30,delay=1,offer=1,offer_reward=100");
    GlobalData::sharedGlobalData()->SetUserGold(10);
    qam_videoFreeCoinsLayer* panel = openFreeCoins();
    ASSERT_NE(panel, nullptr);
    // Keeps the panel valid for the parent check after it has closed.
    const engine::RefPtr<qam_videoFreeCoinsLayer> held(panel);
    EXPECT_EQ(panel->getTag(), qam_videoFreeCoinsLayer::kTag);
    EXPECT_EQ(host().callCount("statisticalWindowEvent"), 1);
    EXPECT_TRUE(in(panel, "btn_free")->isEnabled());

    tap(in(panel, "btn_free"));
    runSeconds(0.2f);
    EXPECT_EQ(host().callCount("callVideoPlay"), 1);
    // With delay=1 the coins come about a second after the request, and the 0.2 s already run
    // leave a margin.
    runSeconds(1.0f);
    EXPECT_EQ(balance(), 40) << "the video's coins";
    ASSERT_EQ(popups().size(), 1u);
    // One payment means one popup and one balance reported to the host; a second of either would
    // mean that the reward was handled twice.
    EXPECT_EQ(host().callCount("setcoins"), 1);

    tap(in(panel, "btn_offer"));
    runSeconds(0.2f);
    EXPECT_EQ(host().callCount("callOferrwallPlay"), 1);
    runSeconds(1.0f);
    EXPECT_EQ(balance(), 140) << "the offer wall's coins";
    // Half a second after each reward, the map shows the balance.
    runSeconds(0.5f);
    EXPECT_EQ(map->getCoinLabel()->getStringValue(), "140");

    tap(in(panel, "btn_close"));
    runSeconds(0.5f);
    // Closing posts its notice exactly once, and the main scene must also forget the panel.
    EXPECT_EQ(panelCloses, 1);
    EXPECT_EQ(mainScene()->getFreeCoinsPanel(), nullptr);
    EXPECT_EQ(panel->getParent(), nullptr);
}

TEST_F(RewardsTest, WithoutAVideoTheVideoButtonWaitsAndTheLoadingPanelWaitsForOneOrGivesUp) {
    struct Case {
        const char* what;
        const char* host;
        bool plays;  // the loading panel finds a video within its ten seconds
    };
    // The two hosts differ only in reload: 3 s falls within the loading panel's ten seconds, 30 s
    // does not.
    for (const Case& c : {Case{"the next video comes", "reload=3,delay=30", true},
                          Case{"no video comes", "reload=30,delay=30", false}}) {
        SCOPED_TRACE(c.what);
        useHost(c.host);
        panelCloses = 0;
        qam_videoFreeCoinsLayer* panel = openFreeCoins();
        ASSERT_NE(panel, nullptr);
        // The first video plays; a second tap finds the host loading the next one.
        tap(in(panel, "btn_free"));
        runSeconds(0.2f);
        tap(in(panel, "btn_free"));
        runSeconds(0.2f);
        // Still one call, since the second tap had no video to play and opened the loading panel
        // instead.
        EXPECT_EQ(host().callCount("callVideoPlay"), 1);
        auto* loading = childOfMainScene<qam_VideoLoadLayer>();
        ASSERT_NE(loading, nullptr) << "no video loading panel";
        EXPECT_EQ(loading->getZOrder(), qam_majorScene::kVideoLoadingZOrder);
        EXPECT_NE(loading->getChildByTag(qam_VideoLoadLayer::kSpinnerTag), nullptr);

        // Runs past the ten seconds, so the loading panel is gone in both cases, either because
        // the video came or because it gave up.
        runSeconds(10.5f);
        EXPECT_EQ(childOfMainScene<qam_VideoLoadLayer>(), nullptr);
        EXPECT_EQ(host().callCount("callVideoPlay"), c.plays ? 2 : 1);
        auto* failed = childOfMainScene<qam_LoadFaiVideolLayer>();
        // The failure panel belongs only to the case in which no video came; where one did, the
        // second play call is the proof.
        EXPECT_EQ(failed != nullptr, !c.plays);
        if (failed) {
            EXPECT_EQ(failed->getZOrder(), qam_majorScene::kVideoFailZOrder);
            // The panel gets half a second to open before the tap and half a second to close after
            // it.
            runSeconds(0.5f);
            tap(failed->getCloseButton());
            runSeconds(0.5f);
            EXPECT_EQ(childOfMainScene<qam_LoadFaiVideolLayer>(), nullptr);
        }
        EXPECT_NE(mainScene()->getFreeCoinsPanel(), nullptr) << "the free-coins panel stays";
    }
}

// --- the coins reward popup

TEST_F(RewardsTest, EachRewardShowsItsOwnAmountAndTheMapItsBalanceOnce) {
    GlobalData::sharedGlobalData()->SetUserGold(10);
    qam_majorScene* scene = openMainScene(qam_majorScene::kLevelMapMode);
    ASSERT_NE(scene, nullptr);
    map = scene->getLevelMap();
    ASSERT_NE(map, nullptr);
    // Two rewards within the same frame: the balance is 10 + 30 + 100 = 140 at once, before either
    // popup shows. The popups only display and must not pay again.
    OpJni::coinsReward(30);
    OpJni::coinsReward(100);
    EXPECT_EQ(balance(), 140);
    std::vector<qam_getFreeCoinLayer*> shown = popups();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->getZOrder(), OpJni::kFreeCoinLayerZOrder);
    EXPECT_FALSE(shown[0]->isShown());
    runSeconds(0.55f);
    EXPECT_TRUE(shown[0]->isShown());
    EXPECT_EQ(amountShownBy(shown[0]), ":30");
    // Each popup keeps the amount of its own reward, while the map's label shows the whole
    // balance.
    EXPECT_EQ(amountShownBy(shown[1]), ":100");
    EXPECT_EQ(map->getCoinLabel()->getStringValue(), "140");
    EXPECT_EQ(balance(), 140) << "a popup added its coins again";
    // The sound comes later than the popup: none at 0.55 s, one by 0.85 s.
    EXPECT_EQ(played("buy"), 0);
    runSeconds(0.3f);
    EXPECT_EQ(played("buy"), 1) << "two rewards at once chime once";

    // The popups take the map's taps while they stand, and go after 4.5 s.
    tap(map->getTopBar()->getWidgetByName("btn_coins"));
    // The tap landed on the popups, so the coin button below did not open its panel.
    EXPECT_EQ(scene->getFreeCoinsPanel(), nullptr);
    // With the 0.85 s already run this comes to more than 4.85 s, past the popups' 4.5 s.
    runSeconds(4);
    EXPECT_TRUE(popups().empty());
    tap(map->getTopBar()->getWidgetByName("btn_coins"));
    // The very same tap works once the popups are gone, which shows that they were what blocked
    // it.
    EXPECT_NE(scene->getFreeCoinsPanel(), nullptr);
}

TEST_F(RewardsTest, CoinsPaidDuringTheLoadingScreenAreAddedAndTheMapShowsThemLater) {
    GlobalData::sharedGlobalData()->SetUserGold(0);
    runScene(qam_LoadLevelLayer::scene());
    GlobalData::sharedGlobalData()->setGiftOrGame(true);  // it leads to the map
    // Late in the loading screen but before it changes scene, so the reward and its popup fall on
    // a scene that is about to go.
    runSeconds(1.8f);
    OpJni::coinsReward(25);
    EXPECT_EQ(balance(), 25);
    EXPECT_EQ(popups().size(), 1u);
    runSeconds(1.0f);
    qam_majorScene* scene = mainScene();
    ASSERT_NE(scene, nullptr) << "the loading screen did not lead to the map";
    runSeconds(0.5f);
    ASSERT_NE(scene->getLevelMap(), nullptr);
    // The map did not exist when the coins came, so its label has to pick up the balance by
    // itself. The balance stays at 25, which shows that the change of scene did not add the reward
    // a second time.
    EXPECT_EQ(scene->getLevelMap()->getCoinLabel()->getStringValue(), "25");
    EXPECT_EQ(balance(), 25);
}
