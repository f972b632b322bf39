// The level's skill bar as a player meets it: taps on the HUD's skill pictures and buy buttons
// through the director's touch dispatcher, over a fake board, with the real layout, configuration
// and props purchase dialog.

#include <string>
#include <vector>

#include "AppDelegate.h"
#include "LevelFixture.h"
#include "board/qam_GameBubble.h"
#include "data/UiConfig.h"
#include "data/UserData.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/UILayer.h"
#include "level/LevelScreens.h"
#include "level/qam_GameBubbleLayer.h"
#include "menus/qam_propsBuy.h"
#include "shell/GlobalData.h"

namespace {

// The HUD's three skills in the packaged configuration: bomb, fireball, rainbow.
constexpr int kBomb = 0;
constexpr int kFire = 1;
constexpr int kRainbow = 2;
const char* const kPictures[3] = {"main_skill1_pic", "main_skill2_pic", "main_skill3_pic"};

GlobalData* shared() {
    return GlobalData::sharedGlobalData();
}

// What the progress store holds, past the shared state's cache.
int stored(int skill) {
    return UserData::sharedUserData()->GetXXSkillNum(skill);
}

}  // namespace

class SkillsTest : public LevelTest {
  protected:
    // Game time as the sound control's clock, so that sounds a few frames apart are all heard.
    class FrameClock : public engine::Clock {
      public:
        int64_t nowMillis() const override {
            return static_cast<int64_t>(engine::Director::getInstance().getTotalFrames()) * 1000 / 60;
        }
    };

    void SetUp() override {
        LevelTest::SetUp();
        previousClock_ = engine::Clock::setCurrent(&clock_);
        shared();
        AppDelegate::installScreens();
        // The ways out of a level stay here: the scene is the test's.
        LevelScreens::setLoadingScreen([] {});
        LevelScreens::setMainScene([](int) {});
    }
    void TearDown() override {
        LevelTest::TearDown();
        engine::Clock::setCurrent(previousClock_);
    }

    void setCounts(int bomb, int fire, int rainbow) {
        shared()->SetXXSkillNum(kBomb, bomb);
        shared()->SetXXSkillNum(kFire, fire);
        shared()->SetXXSkillNum(kRainbow, rainbow);
    }
    std::vector<int> counts() const { return {stored(kBomb), stored(kFire), stored(kRainbow)}; }
    std::vector<bool> selected() const {
        return {controller->isSkillSelected(0), controller->isSkillSelected(1),
                controller->isSkillSelected(2)};
    }
    std::string shown(int button) const {
        auto* label =
            dynamic_cast<engine::AtlasLabel*>(hud("main_skill" + std::to_string(button + 1) + "_num"));
        return label ? label->getStringValue() : "<missing>";
    }
    bool visible(const std::string& name) const { return hud(name) && hud(name)->isShownOnScreen(); }

    FrameClock clock_;
    engine::Clock* previousClock_ = nullptr;
};

TEST_F(SkillsTest, TheSkillSlotsShowTheirPicturesCountsAndBuyButtons) {
    setCounts(3, 0, 12);
    ASSERT_NE(makeController(Level{}), nullptr);
    frames(1);
    const UiConfig& config = *UiConfig::getInstance();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* picture = dynamic_cast<engine::ImageView*>(hud(kPictures[i]));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getTag(), qam_GameBubbleLayer::kFirstSkillTag + i);
        EXPECT_EQ(picture->getPictureName(), config.skillItemFor(i)->param.front().picpath);
        EXPECT_FLOAT_EQ(picture->getScale(), 0.9f);
        EXPECT_EQ(hud("main_skill" + std::to_string(i + 1) + "_bt")->getTag(),
                  qam_GameBubbleLayer::kFirstBuyTag + i);
    }
    EXPECT_EQ(shown(0), "3");
    EXPECT_EQ(shown(2), "12");
    EXPECT_TRUE(visible("main_skill1num_pic"));
    EXPECT_FALSE(visible("main_skill1_bt"));
    EXPECT_FALSE(visible("main_skill2num_pic")) << "a badge for none";
    EXPECT_TRUE(visible("main_skill2_bt"));
    EXPECT_TRUE(hud("main_skill2_bt")->isEnabled());

    // A count changed elsewhere (a negative stored count shows as none) is shown at the next frame.
    shared()->SetXXSkillNum(kRainbow, -4);
    frames(1);
    EXPECT_FALSE(visible("main_skill3num_pic"));
    EXPECT_TRUE(visible("main_skill3_bt"));
}

TEST_F(SkillsTest, SelectingSpendsAtOnceSwitchingGivesBackAndTheShotKeepsWhatItTook) {
    struct Tap {
        int button;                  // 0 bomb, 1 fireball, 2 rainbow
        std::vector<int> counts;     // stored after the tap
        std::vector<bool> selected;  // after the tap
        const char* shot;            // what the launcher's bubble was turned into, or null
    };
    struct Case {
        const char* what;
        std::vector<int> start;
        std::vector<Tap> taps;
        std::vector<int> afterShot;
    };
    const Case cases[] = {
        {"bomb, then fireball (the bomb comes back)",
         {3, 1, 0},
         {{0, {2, 1, 0}, {true, false, false}, "bomb"}, {1, {3, 0, 0}, {false, true, false}, "fireball"}},
         {3, 0, 0}},
        {"the selected prop tapped again changes nothing",
         {1, 1, 1},
         {{2, {1, 1, 0}, {false, false, true}, "rainbow"}, {2, {1, 1, 0}, {false, false, true}, nullptr}},
         {1, 1, 0}},
        {"rainbow, bomb, rainbow: one spent",
         {1, 0, 2},
         {{2, {1, 0, 1}, {false, false, true}, "rainbow"},
          {0, {0, 0, 2}, {true, false, false}, "bomb"},
          {2, {1, 0, 1}, {false, false, true}, "rainbow"}},
         {1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setCounts(c.start[0], c.start[1], c.start[2]);
        ASSERT_NE(makeController(Level{}), nullptr);
        frames(1);
        std::vector<std::string> shots;
        int selects = played("selectprop");
        for (const Tap& t : c.taps) {
            runSeconds(0.1f);  // a player's taps, long enough apart to hear each
            tapHud(kPictures[t.button]);
            EXPECT_EQ(counts(), t.counts) << "after tapping " << t.button;
            EXPECT_EQ(selected(), t.selected) << "after tapping " << t.button;
            if (t.shot) shots.push_back(t.shot);
            EXPECT_EQ(played("selectprop"), ++selects);
        }
        EXPECT_EQ(board->skillShots, shots);
        EXPECT_EQ(controller->getPropsBuy(), nullptr) << "a selection opened the shop";

        // The shot goes with its prop: nothing comes back, nothing stays selected.
        controller->reduceBubble(1);
        EXPECT_EQ(counts(), c.afterShot);
        EXPECT_EQ(selected(), (std::vector<bool>{false, false, false}));
        controller->removeFromParent();
        controller = nullptr;
    }
}

TEST_F(SkillsTest, NoneLeftOpensTheShopAndAPurchaseShowsTheNewCountAtOnce) {
    setCounts(0, 2, 2);
    shared()->SetUserGold(100);
    ASSERT_NE(makeController(Level{}), nullptr);
    frames(1);
    tapHud(kPictures[0]);
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(board->skillShots.empty());
    auto* shop = dynamic_cast<qam_propsBuy*>(controller->getPropsBuy());
    ASSERT_NE(shop, nullptr) << "no shop for a skill with none left";
    EXPECT_EQ(shop->getZOrder(), qam_GameBubbleLayer::kPropsBuyZOrder);
    EXPECT_EQ(shop->getSkill(), kBomb);
    EXPECT_EQ(shared()->getBuySkillType(), kBomb);

    // The dialog shields the HUD: the fireball under it cannot be selected now.
    runSeconds(0.5f);
    tapHud(kPictures[1]);
    EXPECT_FALSE(controller->isSkillSelected(1));

    // One bomb for 60 of the 100 coins: the badge shows it as soon as the dialog has gone.
    engine::Widget* pack = shop->getUiLayer()->getWidgetByName("btn_buy_1");
    ASSERT_NE(pack, nullptr);
    tap(centreOf(pack));
    for (int frame = 0; frame < 60 && controller->getPropsBuy(); ++frame) runFrames(1);
    ASSERT_EQ(controller->getPropsBuy(), nullptr);
    EXPECT_EQ(shown(0), "1");
    EXPECT_TRUE(visible("main_skill1num_pic"));
    EXPECT_FALSE(visible("main_skill1_bt"));
    EXPECT_EQ(stored(kBomb), 1);
    EXPECT_EQ(shared()->GetUserGold(), 40);

    // The bought bomb goes on the next shot.
    tapHud(kPictures[0]);
    EXPECT_TRUE(controller->isSkillSelected(0));
    EXPECT_EQ(stored(kBomb), 0);

    // With none left, the buy button opens the shop too.
    frames(1);
    tapHud("main_skill1_bt");
    EXPECT_NE(controller->getPropsBuy(), nullptr);
}

TEST_F(SkillsTest, WithNoShotsLeftTheGoalMetOrTheBoardBusyTheButtonsDoNothing) {
    struct Case {
        const char* what;
        int balls;
        bool goalMet;
        bool boardReady;
        bool pausable;  // the pause button is governed by shots and goal only
    };
    const Case cases[] = {
        {"no shots left", 1, false, true, false},
        {"goal met", 20, true, true, false},
        {"the launcher is busy", 20, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setCounts(2, 0, 2);
        Level level;
        level.balls = c.balls;
        level.goalNumber = 1;
        ASSERT_NE(makeController(level), nullptr);
        if (c.balls == 1) controller->reduceBubble(1);
        if (c.goalMet) {
            controller->showRemoveBubble(bubble("hong", 1, 1));
            runSeconds(4);
        }
        board->readyToShoot = c.boardReady;
        frames(1);
        for (const char* name : {kPictures[0], kPictures[1], "main_skill2_bt"}) tapHud(name);
        EXPECT_EQ(selected(), (std::vector<bool>{false, false, false}));
        EXPECT_EQ(counts(), (std::vector<int>{2, 0, 2}));
        EXPECT_TRUE(board->skillShots.empty());
        EXPECT_EQ(controller->getPropsBuy() != nullptr, c.pausable) << "the buy button";
        if (engine::Node* shop = controller->getPropsBuy()) shop->removeFromParent();
        tapHud("main_pause_bt");
        EXPECT_EQ(controller->isPauseDialogOpen(), c.pausable);
        // Whatever happened, the pressed widgets are back at their size.
        runSeconds(0.1f);
        EXPECT_FLOAT_EQ(hud(kPictures[0])->getScale(), 0.9f);
        EXPECT_FLOAT_EQ(hud("main_pause_bt")->getScale(), 1.0f);
        controller->removeFromParent();
        controller = nullptr;
    }
}

TEST_F(SkillsTest, APropThatNeverFlewComesBackWhenTheLevelEndsOrIsLeft) {
    struct Case {
        const char* what;
        const char* notice;  // posted to leave the level; null: the goal is met instead
    };
    for (const Case& c : {Case{"the goal met by items still flying", nullptr},
                          Case{"pause, menu", "pause_menu_msg"}, Case{"pause, retry", "pause_replay_msg"}}) {
        SCOPED_TRACE(c.what);
        setCounts(2, 1, 1);
        Level level;
        level.goalNumber = 1;
        ASSERT_NE(makeController(level), nullptr);
        if (!c.notice) controller->showRemoveBubble(bubble("hong", 1, 1));
        frames(1);
        tapHud(kPictures[1]);
        ASSERT_EQ(stored(kFire), 0);
        if (c.notice) {
            engine::NotificationCenter::getInstance().postNotification(c.notice);
        } else {
            runSeconds(4);
            ASSERT_TRUE(controller->isCompleting());
        }
        EXPECT_EQ(counts(), (std::vector<int>{2, 1, 1}));
        EXPECT_FALSE(controller->isSkillSelected(1));
        controller->removeFromParent();
        controller = nullptr;
    }
}
