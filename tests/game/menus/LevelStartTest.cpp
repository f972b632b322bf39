// The level start dialog over the map: the level's number, stars and goal, and the skills taken in.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "MenusFixture.h"
#include "data/UserData.h"
#include "engine/armature/Armature.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UILayer.h"
#include "menus/MenuPanels.h"
#include "menus/qam_LevelSelected.h"
#include "menus/qam_LoadLevelLayer.h"
#include "menus/qam_ScrollLevelLayer.h"
#include "menus/qam_majorScene.h"
#include "shell/GlobalData.h"
#include "support/LogCapture.h"

// Opens the level start dialog over a real map and plays through its ways out: start, close, and
// the detour over the purchase dialog. SetUp stores skill counts and stars that the dialog reads
// when it is built, and open() then runs a main scene and waits until the dialog takes taps. Tests
// count slots from 0 and widget names from 1, so slot 0 is "skill1" and stands for skill 3, slot 1
// for skill 4 and slot 2 for skill 5. Outcomes are read from the shared counts, the map's dialog
// pointer, the notices and the loading screen.
class LevelStartTest : public MenusTest {
  protected:
    // The offered skills are 3 (furballs), 4 (five more shots) and 5 (double score).
    void SetUp() override {
        MenusTest::SetUp();
        GlobalData* shared = GlobalData::sharedGlobalData();
        // The counts 2, 0 and 1 give one skill with some to spare, one the player has none of, and
        // one that is used up by a single start.
        shared->SetXXSkillNum(3, 2);
        shared->SetXXSkillNum(4, 0);
        shared->SetXXSkillNum(5, 1);
        UserData::sharedUserData()->SetUnlockLevel(5);
        UserData::sharedUserData()->SetLevelStarNum(3, 2);
        // The lambda writes to a member of this fixture, so the observer must not outlive it.
        // TearDown removes it by the same key, this, before the base class tears down.
        engine::NotificationCenter::getInstance().addObserver(
            this, [this](engine::Ref*) { ++addSkillNotices; }, "selected_addskill_msg");
    }
    void TearDown() override {
        engine::NotificationCenter::getInstance().removeAllObservers(this);
        MenusTest::TearDown();
    }

    // The map with the dialog over it for the level, once the dialog takes taps.
    qam_LevelSelected* open(int level) {
        UserData::sharedUserData()->currentLevel = level;
        scene = openMainScene(qam_majorScene::kLevelStartMode);
        map = scene ? scene->getLevelMap() : nullptr;
        qam_LevelSelected* dialog = map ? map->getLevelStartDialog() : nullptr;
        runSeconds(0.5f);
        return dialog;
    }
    engine::Widget* widget(qam_LevelSelected* dialog, const char* name) {
        return dialog->getUiLayer()->getWidgetByName(name);
    }
    // A missing widget, or one that is not an atlas label, gives "(none)", which no expected
    // number can match.
    std::string text(qam_LevelSelected* dialog, const char* name) {
        auto* label = dynamic_cast<engine::AtlasLabel*>(widget(dialog, name));
        return label ? label->getStringValue() : "(none)";
    }
    // A widget the layout does not have counts as not shown.
    bool shows(qam_LevelSelected* dialog, const char* name) {
        engine::Widget* w = widget(dialog, name);
        return w && w->isShownOnScreen();
    }

    // Plain pointers into the scene that open() ran last. They own nothing, and the next open()
    // overwrites them.
    qam_majorScene* scene = nullptr;
    qam_ScrollLevelLayer* map = nullptr;
    int addSkillNotices = 0;
};

// Level 3 has two stars from SetUp, so the third star stays hidden. The notice and the goal
// picture follow the goal in the shipped Level_3.json, so a new goal there changes what is
// expected here.
TEST_F(LevelStartTest, ItShowsTheLevelItsStarsItsGoalAndTheSkillsWithTheirCounts) {
    qam_LevelSelected* dialog = open(3);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(text(dialog, "level_data"), "3");
    EXPECT_TRUE(shows(dialog, "level_start_star1_2"));
    EXPECT_TRUE(shows(dialog, "level_start_star2_2"));
    EXPECT_FALSE(shows(dialog, "level_start_star3_2"));
    auto* notice = dynamic_cast<engine::TextLabel*>(widget(dialog, "clear_label"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getText(), "Pop the bubbles shown!");
    auto* goal = dynamic_cast<engine::ImageView*>(widget(dialog, "selected_pic"));
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->getPictureName(), "UI/UI/qam_goal/goal_cat.png");

    // A slot with skills left shows its number and panel. An empty slot shows the skill2_bt button
    // in their place, and never both.
    EXPECT_EQ(text(dialog, "skill1_data"), "2");
    EXPECT_TRUE(shows(dialog, "skill1_data"));
    EXPECT_TRUE(shows(dialog, "skill1_bt_pannel"));
    EXPECT_FALSE(shows(dialog, "skill1_bt"));
    EXPECT_FALSE(shows(dialog, "skill2_data"));
    EXPECT_FALSE(shows(dialog, "skill2_bt_pannel"));
    EXPECT_TRUE(shows(dialog, "skill2_bt"));
    EXPECT_EQ(text(dialog, "skill3_data"), "1");
    auto* first = dynamic_cast<engine::ImageView*>(widget(dialog, "selected_skill1_pic"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPictureName(), "UI/UI/qam_skill/skill_furball.png");
    for (int slot = 0; slot < 3; ++slot) {
        ASSERT_NE(dialog->getWhirl(slot), nullptr);
        EXPECT_FALSE(dialog->getWhirl(slot)->isVisible()) << "slot " << slot << " shows as chosen";
    }

    // Three stars and none are the two ends of the range. Levels 4 and 5 are used so that level 3
    // keeps its two.
    UserData::sharedUserData()->SetLevelStarNum(4, 3);
    qam_LevelSelected* three = open(4);
    ASSERT_NE(three, nullptr);
    for (const char* star : {"level_start_star1_2", "level_start_star2_2", "level_start_star3_2"})
        EXPECT_TRUE(shows(three, star)) << star;
    qam_LevelSelected* none = open(5);
    ASSERT_NE(none, nullptr);
    for (const char* star : {"level_start_star1_2", "level_start_star2_2", "level_start_star3_2"})
        EXPECT_FALSE(shows(none, star)) << star;
}

// Skill 1 is tapped once and skill 3 three times, so choosing works as a toggle: on, off, on. Both
// end up chosen, with four sounds in all.
TEST_F(LevelStartTest, StartingSpendsExactlyTheChosenSkillsAndStartsTheLevelAfterItsAnimation) {
    qam_LevelSelected* dialog = open(3);
    ASSERT_NE(dialog, nullptr);
    // Taps a tenth of a second apart, so that each plays its sound.
    for (const char* picture :
         {"selected_skill1_pic", "selected_skill3_pic", "selected_skill3_pic", "selected_skill3_pic"}) {
        tap(widget(dialog, picture));
        runSeconds(0.1f);
    }
    EXPECT_TRUE(dialog->isSkillSelected(0));
    EXPECT_FALSE(dialog->isSkillSelected(1));
    EXPECT_TRUE(dialog->isSkillSelected(2));
    EXPECT_TRUE(dialog->getWhirl(0)->isVisible());
    EXPECT_FALSE(dialog->getWhirl(1)->isVisible());
    EXPECT_EQ(played("selectprop"), 4);  // the third one gave skill 3 back

    tap(widget(dialog, "level_start_bt"));
    // The skills are spent by the tap itself, before the closing animation: 2 becomes 1 and 1
    // becomes 0. The skill that was not chosen keeps its count, and the two toggles back and forth
    // cost nothing.
    GlobalData* shared = GlobalData::sharedGlobalData();
    EXPECT_EQ(shared->GetXXSkillNum(3), 1);
    EXPECT_EQ(shared->GetXXSkillNum(4), 0);
    EXPECT_EQ(shared->GetXXSkillNum(5), 0);
    // The shared count and the stored one are separate, and both have to change, or the skill
    // would be back after a restart.
    EXPECT_EQ(UserData::sharedUserData()->GetXXSkillNum(3), 1) << "not stored";
    EXPECT_EQ(dialog->getLastButton(), qam_LevelSelected::kStartTag);
    // Nothing more is taken once started.
    tap(widget(dialog, "selected_skill1_pic"));
    EXPECT_TRUE(dialog->isSkillSelected(0));
    EXPECT_FALSE(loadingScreenRuns()) << "the level started before the closing animation";
    runSeconds(0.5f);
    EXPECT_TRUE(loadingScreenRuns());
    // The flags come back through three reference arguments. They start as false, so the two true
    // ones must have been written by the call.
    bool first = false, second = false, third = false;
    shared->getSlectedUiSkill(first, second, third);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(third);
}

// Tapping the picture of an empty slot does not choose it. It records skill 4 as the one to buy,
// posts one notice, and closes this dialog before the purchase takes its place.
TEST_F(LevelStartTest, ASkillThePlayerHasNoneOfOpensThePurchaseInsteadAndClosesTheDialog) {
    int purchases = 0;
    MenuPanels::setPropsPurchaseFactory([&purchases] {
        ++purchases;
        return engine::Layer::create();
    });
    // Held, so that the fresh dialog below cannot be made at the freed one's address.
    const engine::RefPtr<qam_LevelSelected> dialog(open(3));
    ASSERT_NE(dialog.get(), nullptr);
    tap(widget(dialog.get(), "selected_skill2_pic"));
    EXPECT_FALSE(dialog->isSkillSelected(1));
    EXPECT_EQ(GlobalData::sharedGlobalData()->getBuySkillType(), 4);
    EXPECT_EQ(addSkillNotices, 1);
    EXPECT_EQ(purchases, 1);
    EXPECT_EQ(map->getLevelStartDialog(), nullptr) << "the map still counts the dialog as open";

    // The purchase dialog closes: the map opens a fresh level start dialog.
    engine::NotificationCenter::getInstance().postNotification("buy_close_msg");
    qam_LevelSelected* again = map->getLevelStartDialog();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, dialog.get());
    runSeconds(0.5f);
    // The picture and the button of an empty slot lead to the same purchase, so both counters go
    // up by one more.
    tap(widget(again, "skill2_bt"));
    EXPECT_EQ(addSkillNotices, 2);
    EXPECT_EQ(purchases, 2);
}

// Nobody would post "buy_close_msg" here, so the map has to reopen the dialog by itself. Otherwise
// the player would be left on the bare map.
TEST_F(LevelStartTest, WithoutAPurchaseDialogThePlayerComesBackToTheLevelStartDialog) {
    MenuPanels::setPropsPurchaseFactory(nullptr);
    testing_support::LogCapture log;
    // Held, so that the fresh dialog below cannot be made at the freed one's address.
    const engine::RefPtr<qam_LevelSelected> dialog(open(3));
    ASSERT_NE(dialog.get(), nullptr);
    tap(widget(dialog.get(), "skill2_bt"));
    EXPECT_EQ(log.count("no props purchase dialog is installed"), 1);
    qam_LevelSelected* again = map->getLevelStartDialog();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, dialog.get());
}

TEST_F(LevelStartTest, NegativeStoredCountsCountAsNone) {
    // Replaces the 1 from SetUp. Slot 2 then has to look and count like an empty one: no number,
    // and the button in its place.
    GlobalData::sharedGlobalData()->SetXXSkillNum(5, -3);
    qam_LevelSelected* dialog = open(3);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getSkillCount(2), 0);
    EXPECT_TRUE(shows(dialog, "skill3_bt"));
    EXPECT_FALSE(shows(dialog, "skill3_data"));
}

TEST_F(LevelStartTest, CloseShutsTheDialogAtOnceAndTheMapStays) {
    qam_LevelSelected* dialog = open(3);
    ASSERT_NE(dialog, nullptr);
    tap(widget(dialog, "level_start_close_bt"));
    // No time runs before this check, so closing does not wait for an animation as starting does.
    EXPECT_EQ(map->getLevelStartDialog(), nullptr);
    EXPECT_EQ(scene->getLevelMap(), map);
    // Waits as long as a start would need, to show that no level follows. The count of 2 shows
    // that nothing was spent.
    runSeconds(0.5f);
    EXPECT_FALSE(loadingScreenRuns());
    EXPECT_EQ(GlobalData::sharedGlobalData()->GetXXSkillNum(3), 2);
}

// The replacement level file is complete except that its goal key and goal type have no entry. The
// picture and the notice therefore both fall back to what the layout holds, while the dialog still
// opens.
TEST_F(LevelStartTest, AGoalKeyWithoutItsPictureKeepsTheLayoutsPictureWithOneLogLine) {
    const std::string folder = tempDir() + "assets/";
    std::filesystem::create_directories(folder + "qam_Level");
    std::ofstream(folder + "qam_Level/Level_3.json")
        << R"({"ObjChance":[{"Key":"hong","P":1}],"bubble":[],"sub":[],"tile":[],)"
        << R"("Star":{"star1":1,"star2":2,"star3":3},"LevelType":{"Type":7,"Number":1,"Key":"unknown"},)"
        << R"("BallNumber":5})";
    // The temporary folder hides just Level_3.json. The layout and the pictures still come from
    // the package.
    engine::FileUtils::getInstance().setSearchPaths({folder, BUBBLES_SOURCE_DIR "/assets"});
    testing_support::LogCapture log;
    qam_LevelSelected* dialog = open(3);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(log.count("goal key \"unknown\" has no entry"), 1);
    auto* goal = dynamic_cast<engine::ImageView*>(widget(dialog, "selected_pic"));
    ASSERT_NE(goal, nullptr);
    EXPECT_NE(goal->getTexture(), nullptr);
    auto* notice = dynamic_cast<engine::TextLabel*>(widget(dialog, "clear_label"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getText(), "Reach the goal!") << "a goal type without a notice changed the notice";
}
