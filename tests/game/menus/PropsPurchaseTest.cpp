// The props purchase dialog, opened from the level start dialog over the map as a player opens it,
// and tapped through the director's touch dispatcher.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenusFixture.h"
#include "data/UiConfig.h"
#include "data/UserData.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UILayer.h"
#include "menus/qam_LevelSelected.h"
#include "menus/qam_ScrollLevelLayer.h"
#include "menus/qam_majorScene.h"
#include "menus/qam_propsBuy.h"
#include "shell/GlobalData.h"
#include "support/LogCapture.h"

namespace {

// Skill 4 (five more shots) is offered on the level start dialog; its packs in the packaged
// configuration: 1 for 70, 3 for 180, 9 for 460 coins.
constexpr int kSkill = 4;
// The three arrays run in parallel: index k names the same pack in each, so k = 1 is the pack of 3
// for 180 coins behind btn_buy_3.
const int kPrices[3] = {70, 180, 460};
const int kSizes[3] = {1, 3, 9};
const char* const kBuy[3] = {"btn_buy_1", "btn_buy_3", "btn_buy_9"};

GlobalData* shared() {
    return GlobalData::sharedGlobalData();
}

}  // namespace

class PropsPurchaseTest : public MenusTest {
  protected:
    void SetUp() override {
        MenusTest::SetUp();
        // Starting from no stock, the count after a purchase equals the size of the pack that was
        // bought.
        shared()->SetXXSkillNum(kSkill, 0);
        UserData::sharedUserData()->SetUnlockLevel(5);
        for (const char* name : {"buy_xn_nnn_msg", "buy_close_msg"}) {
            const std::string notice = name;
            // The lambda holds its own copy of the name, since the loop's string is gone by the
            // time a notice is posted. The notices land in one list in the order they are posted,
            // which lets a test check both their kind and their number.
            engine::NotificationCenter::getInstance().addObserver(
                this, [this, notice](engine::Ref*) { notices.push_back(notice); }, notice);
        }
    }
    void TearDown() override {
        // The observers capture this fixture, so they are removed while it is still whole and
        // before the base class takes the engine down.
        engine::NotificationCenter::getInstance().removeAllObservers(this);
        MenusTest::TearDown();
    }

    // From the level start dialog's buy button for skill 4 to the shop over the map, once it
    // takes taps; null when it never opens.
    qam_propsBuy* openFromTheMap(int gold) {
        // The balance and the current level are set before the scene is built, so the start dialog
        // and the shop open with them already in place.
        shared()->SetUserGold(gold);
        UserData::sharedUserData()->currentLevel = 3;
        qam_majorScene* scene = openMainScene(qam_majorScene::kLevelStartMode);
        map = scene ? scene->getLevelMap() : nullptr;
        qam_LevelSelected* start = map ? map->getLevelStartDialog() : nullptr;
        // Each lookup passes a null on, so a failure at the scene, the map or the dialog ends here
        // and the test's ASSERT_NE reports it.
        if (!start) return nullptr;
        runSeconds(0.5f);
        tap(start->getUiLayer()->getWidgetByName("skill2_bt"));
        runSeconds(0.5f);
        return shop();
    }
    qam_propsBuy* shop() const {
        if (!map) return nullptr;
        // Searches only the map's direct children, by type, and so returns null both before the
        // shop opens and after it has been removed.
        for (engine::Node* child : map->getChildren()) {
            if (auto* found = dynamic_cast<qam_propsBuy*>(child)) return found;
        }
        return nullptr;
    }
    engine::Widget* in(qam_propsBuy* dialog, const char* name) {
        return dialog->getUiLayer()->getWidgetByName(name);
    }
    std::string atlas(qam_propsBuy* dialog, const char* name) {
        auto* label = dynamic_cast<engine::AtlasLabel*>(in(dialog, name));
        // A label that is absent or of another type gives a text no expectation matches, so the
        // test fails with a readable message instead of a null access.
        return label ? label->getStringValue() : "<missing>";
    }
    std::vector<bool> affordable(qam_propsBuy* dialog) {
        std::vector<bool> out;
        // Reads the enabled state of the buy buttons in the order 1, 3, 9; a balance of 200 gives
        // true, true, false.
        for (const char* name : kBuy) out.push_back(in(dialog, name)->isEnabled());
        return out;
    }

    qam_ScrollLevelLayer* map = nullptr;
    std::vector<std::string> notices;
};

TEST_F(PropsPurchaseTest, TheShopShowsTheSkillsPacksPricesAndTheBalance) {
    qam_propsBuy* dialog = openFromTheMap(250);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getZOrder(), qam_ScrollLevelLayer::kPropsPurchaseZOrder);
    EXPECT_EQ(dialog->getSkill(), kSkill);
    // Pictures and scales are compared with the loaded configuration, while the prices are
    // compared with the constants above, so a changed price in the configuration fails the test.
    const SKILLITEMS& offer = *UiConfig::getInstance()->skillItemFor(kSkill);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        auto* picture = dynamic_cast<engine::ImageView*>(in(dialog, k == 0   ? "item_a"
                                                                    : k == 1 ? "item_b"
                                                                             : "item_c"));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getPictureName(), offer.param[k].picpath);
        EXPECT_FLOAT_EQ(picture->getScale(), offer.param[k].scal);
        EXPECT_EQ(atlas(dialog, k == 0   ? "AtlasLabel_1"
                                : k == 1 ? "AtlasLabel_3"
                                         : "AtlasLabel_9"),
                  std::to_string(kPrices[k]));
    }
    EXPECT_EQ(atlas(dialog, "AtlasLabel_coins"), "250");
    auto* notice = dynamic_cast<engine::TextLabel*>(in(dialog, "item_text"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getText(), UiConfig::getInstance()->buyNoticeFor(kSkill)->noticestr);
    // Within the shop the coin display must not act as a button, and its add sign must be hidden.
    EXPECT_FALSE(in(dialog, "btn_coins")->isEnabled());
    EXPECT_FALSE(in(dialog, "btn_add")->isVisible());
}

// Nine rounds try each pack one coin below its price, at it and one above. For the pack of 3 that
// means 179, 180 and 181 coins: the first buys nothing, the others leave 0 and 1.
TEST_F(PropsPurchaseTest, APackIsAffordableFromExactlyItsPriceAndBuyingSpendsItOnce) {
    for (int k = 0; k < 3; ++k) {
        for (int delta : {-1, 0, 1}) {
            SCOPED_TRACE(::testing::Message() << "pack " << k + 1 << ", price " << delta);
            notices.clear();
            const int gold = kPrices[k] + delta;
            qam_propsBuy* dialog = openFromTheMap(gold);
            ASSERT_NE(dialog, nullptr);
            for (int other = 0; other < 3; ++other) {
                // All three buttons are checked in each round, not just the one to be tapped: at
                // 179 coins the pack of 1 stays on sale while the packs of 3 and 9 are off.
                EXPECT_EQ(affordable(dialog)[other], kPrices[other] <= gold) << "pack " << other + 1;
            }
            // Keeps the dialog alive after it leaves the map, because its parent is still read
            // once the purchase has closed it.
            const engine::RefPtr<qam_propsBuy> held(dialog);
            // The recorded effects pile up over the rounds, so each round counts from its own
            // starting value.
            const int buys = played("buy");
            tap(in(dialog, kBuy[k]));
            // Again during the closing animation: nothing more is spent or posted.
            tap(in(dialog, kBuy[k]));
            runSeconds(0.5f);
            const bool bought = delta >= 0;
            // A purchase leaves price + delta - price, which is delta itself; without one the
            // balance stays at gold. The next line checks that the saved user data agrees with the
            // shared game state.
            EXPECT_EQ(shared()->GetUserGold(), bought ? delta : gold);
            EXPECT_EQ(UserData::sharedUserData()->GetUserGold(), bought ? delta : gold);
            EXPECT_EQ(shared()->GetXXSkillNum(kSkill), bought ? kSizes[k] : 0);
            EXPECT_EQ(played("buy") - buys, bought ? 1 : 0);
            EXPECT_EQ(notices,
                      bought ? std::vector<std::string>{"buy_xn_nnn_msg"} : std::vector<std::string>{});
            // Only a purchase closes the shop; a tap on a disabled button leaves it standing on
            // the map.
            EXPECT_EQ(dialog->getParent() == nullptr, bought);
            if (bought) {
                // Back on the level start dialog, which shows the new count.
                qam_LevelSelected* start = map->getLevelStartDialog();
                ASSERT_NE(start, nullptr);
                // Index 1 is the slot of the button skill2_bt, through which the shop was opened.
                EXPECT_EQ(start->getSkillCount(1), kSizes[k]);
            }
            // Clears the stock so that the next round again expects exactly one pack's size.
            shared()->SetXXSkillNum(kSkill, 0);
        }
    }
}

TEST_F(PropsPurchaseTest, APackTheCoinsDoNotReachBuysNothingAndCoinsPaidMeanwhileAreShown) {
    qam_propsBuy* dialog = openFromTheMap(100);
    ASSERT_NE(dialog, nullptr);
    // 100 coins cover the pack of 1 for 70 but not this one for 180. The dialog must not count as
    // busy afterwards, or it would ignore later taps.
    tap(in(dialog, "btn_buy_3"));
    EXPECT_EQ(shared()->GetUserGold(), 100);
    EXPECT_EQ(shared()->GetXXSkillNum(kSkill), 0);
    EXPECT_TRUE(notices.empty());
    EXPECT_FALSE(dialog->isBusy());

    // Coins the host pays while the shop shows make a pack affordable at the next frame.
    shared()->SetUserGold(200);
    runFrames(1);
    EXPECT_EQ(atlas(dialog, "AtlasLabel_coins"), "200");
    // 200 coins now reach the prices 70 and 180, but not 460.
    EXPECT_EQ(affordable(dialog), (std::vector<bool>{true, true, false}));
}

TEST_F(PropsPurchaseTest, ClosingBuysNothingAndPostsOnce) {
    qam_propsBuy* dialog = openFromTheMap(500);
    ASSERT_NE(dialog, nullptr);
    // The reference keeps the closed dialog valid for the parent check below.
    const engine::RefPtr<qam_propsBuy> held(dialog);
    tap(in(dialog, "item_btn_close"));
    // The second close and the purchase both arrive after closing has begun. 500 coins would pay
    // for the pack, so an unchanged balance shows that the tap was ignored and not merely too
    // poor.
    tap(in(dialog, "item_btn_close"));
    tap(in(dialog, "btn_buy_1"));
    runSeconds(0.5f);
    EXPECT_EQ(notices, std::vector<std::string>{"buy_close_msg"});
    EXPECT_EQ(shared()->GetUserGold(), 500);
    EXPECT_EQ(shared()->GetXXSkillNum(kSkill), 0);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_NE(map->getLevelStartDialog(), nullptr);
}

TEST_F(PropsPurchaseTest, PacksThatCannotBeSoldAndSkillsWithoutPacksAreRefusedWithALogLine) {
    UiConfig& config = *UiConfig::getInstance();
    config.skillitems[kSkill].param[0].goldnumber = -50;  // would pay the player
    config.skillitems[kSkill].param[1].beishunumber = 0;  // would sell nothing
    // Capturing starts before the shop opens, because the refusals are logged while it is being
    // set up.
    testing_support::LogCapture log;
    qam_propsBuy* dialog = openFromTheMap(1000);
    ASSERT_NE(dialog, nullptr);
    // 1000 coins would cover every packaged price, so the two disabled buttons come from the
    // altered entries and not from the balance.
    EXPECT_EQ(affordable(dialog), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(log.count("is not for sale"), 2);

    shared()->setBuySkillType(99);
    // The skill to sell is read from the shared game data, not passed as an argument. For a skill
    // without packs create gives null, which callers have to expect.
    EXPECT_EQ(qam_propsBuy::create(), nullptr);
    EXPECT_EQ(log.count("skill 99 has no packs"), 1);
}
