// The packed UI layouts, built from the real assets/ through the engine's layout reader: every file
// the game opens builds without a rejected element, carries the widgets the game binds with the
// kinds and tags it expects, plays the editor animations the game starts, and is laid out so that
// the positions the game computes from its widgets land where those widgets are drawn.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "data/UiConfig.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/Widget.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

using engine::Vec2;
using engine::Widget;
using engine::WidgetKind;
using testing_support::LogCapture;

namespace {

// Only files in this list go through the build test. VideoLoadUI_1.json has no row in kBound, so
// apart from its animations this is its only check.
const std::vector<std::string> kLayoutFiles = {
    "Game_UI.ExportJson",      "Win_UI.ExportJson",  "Lose_UI.ExportJson",     "Reborn_UI.ExportJson",
    "Paused_UI.ExportJson",    "Main_UI.ExportJson", "Level_UI.ExportJson",    "Play_UI.ExportJson",
    "FreeCoins_UI.ExportJson", "Rate_UI.ExportJson", "Item_UI.ExportJson",     "LevelSelectUi_1.json",
    "SettingUi_1.json",        "VideoLoadUI_1.json", "VideoLoadFailUI_1.json", "guidUi_1.json",
};

// One widget the game looks up by name, with what it relies on after finding it.
struct Bound {
    const char* file;
    const char* name;
    std::optional<WidgetKind> kind;  // none: the game takes it as a plain widget
    int tag;                         // -1: the game gives it no tag
};

constexpr WidgetKind kButton = WidgetKind::Button;
constexpr WidgetKind kImage = WidgetKind::ImageView;
constexpr WidgetKind kAtlas = WidgetKind::AtlasLabel;
constexpr WidgetKind kText = WidgetKind::TextLabel;
constexpr WidgetKind kBar = WidgetKind::LoadingBar;
constexpr WidgetKind kSlider = WidgetKind::Slider;
constexpr WidgetKind kCheck = WidgetKind::CheckBox;
constexpr WidgetKind kPanel = WidgetKind::Panel;
// Left empty, which switches off the kind check for a row while the widget must still exist and
// lie on the screen.
const std::optional<WidgetKind> kAny;

// Tags need not be unique within a layout: three buttons of Level_UI share 199982 and two of
// Play_UI share 100. Rows are therefore found by name, and the tag is compared afterwards. A
// widget renamed or retagged in the editor must be changed here and in the game together.
const std::vector<Bound> kBound = {
    {"Game_UI.ExportJson", "main_score", kAtlas, -1},
    {"Game_UI.ExportJson", "AtlasLabel_num", kAtlas, -1},
    {"Game_UI.ExportJson", "main_goal_pic", kImage, -1},
    {"Game_UI.ExportJson", "main_goal", kAny, -1},
    {"Game_UI.ExportJson", "main_progress_bar", kBar, -1},
    {"Game_UI.ExportJson", "main_star1_1", kAny, -1},
    {"Game_UI.ExportJson", "main_star2_1", kAny, -1},
    {"Game_UI.ExportJson", "main_star3_1", kAny, -1},
    {"Game_UI.ExportJson", "main_star1_2", kAny, -1},
    {"Game_UI.ExportJson", "main_star2_2", kAny, -1},
    {"Game_UI.ExportJson", "main_star3_2", kAny, -1},
    {"Game_UI.ExportJson", "main_skill1_pic", kImage, 2067},
    {"Game_UI.ExportJson", "main_skill2_pic", kImage, 2068},
    {"Game_UI.ExportJson", "main_skill3_pic", kImage, 2069},
    {"Game_UI.ExportJson", "main_skill1num_pic", kAny, -1},
    {"Game_UI.ExportJson", "main_skill2num_pic", kAny, -1},
    {"Game_UI.ExportJson", "main_skill3num_pic", kAny, -1},
    {"Game_UI.ExportJson", "main_skill1_num", kAtlas, -1},
    {"Game_UI.ExportJson", "main_skill2_num", kAtlas, -1},
    {"Game_UI.ExportJson", "main_skill3_num", kAtlas, -1},
    {"Game_UI.ExportJson", "main_skill1_bt", kImage, 2062},
    {"Game_UI.ExportJson", "main_skill2_bt", kImage, 2063},
    {"Game_UI.ExportJson", "main_skill3_bt", kImage, 2064},
    {"Game_UI.ExportJson", "main_pause_bt", kImage, 2061},
    {"Game_UI.ExportJson", "add5_cornnumber", kAtlas, -1},
    {"Game_UI.ExportJson", "main_level_l", kText, -1},

    {"Win_UI.ExportJson", "btn_menu", kButton, 20001},
    {"Win_UI.ExportJson", "btn_next", kButton, 20003},
    {"Win_UI.ExportJson", "win_1star", kAny, -1},
    {"Win_UI.ExportJson", "win_2star", kAny, -1},
    {"Win_UI.ExportJson", "win_3star", kAny, -1},
    {"Win_UI.ExportJson", "win_1star_2", kAny, -1},
    {"Win_UI.ExportJson", "win_2star_2", kAny, -1},
    {"Win_UI.ExportJson", "win_3star_2", kAny, -1},
    {"Win_UI.ExportJson", "score", kAtlas, -1},
    {"Win_UI.ExportJson", "win_panel", kAny, -1},
    {"Win_UI.ExportJson", "Panel_btn_next", kAny, -1},
    {"Win_UI.ExportJson", "Panel_star", kAny, -1},
    {"Lose_UI.ExportJson", "btn_menu", kButton, 20001},
    {"Lose_UI.ExportJson", "btn_restart", kButton, 20002},
    {"Lose_UI.ExportJson", "score", kAtlas, -1},
    {"Lose_UI.ExportJson", "lose_panel", kAny, -1},
    {"Lose_UI.ExportJson", "Panel_btn_restart", kAny, -1},

    {"Reborn_UI.ExportJson", "btn_free", kButton, 3001},
    {"Reborn_UI.ExportJson", "btn_close", kButton, 3007},
    {"Reborn_UI.ExportJson", "reborm_progress", kBar, -1},

    {"Paused_UI.ExportJson", "btn_menu", kButton, 2021},
    {"Paused_UI.ExportJson", "btn_restart", kButton, 2022},
    {"Paused_UI.ExportJson", "btn_resume", kButton, 2023},
    {"Paused_UI.ExportJson", "Slider_music", kSlider, 2024},
    {"Paused_UI.ExportJson", "Slider_sound", kSlider, 2025},
    {"Paused_UI.ExportJson", "AtlasLabel_27", kAtlas, -1},
    {"Paused_UI.ExportJson", "paused_panel", kPanel, -1},
    {"Paused_UI.ExportJson", "Panel_btn_menu", kPanel, -1},

    {"Main_UI.ExportJson", "btn_play", kButton, 19991},
    {"Main_UI.ExportJson", "CheckBox_sound", kCheck, 19998},
    {"Main_UI.ExportJson", "CheckBox_music", kCheck, 19997},
    {"Main_UI.ExportJson", "btn_like", kButton, 19993},
    {"Main_UI.ExportJson", "btn_share", kButton, 19995},
    {"Main_UI.ExportJson", "welcome_icon1", kButton, 199981},

    {"Level_UI.ExportJson", "btn_coins", kButton, 199982},
    {"Level_UI.ExportJson", "btn_back", kButton, 1981},
    {"Level_UI.ExportJson", "btn_FreeCoins", kButton, 199982},
    {"Level_UI.ExportJson", "btn_add", kButton, 199982},
    {"Level_UI.ExportJson", "AtlasLabel_coins", kAtlas, -1},

    {"LevelSelectUi_1.json", "skill1_bt", kButton, 2051},
    {"LevelSelectUi_1.json", "skill2_bt", kButton, 2052},
    {"LevelSelectUi_1.json", "skill3_bt", kButton, 2053},
    {"LevelSelectUi_1.json", "level_start_bt", kButton, 2054},
    {"LevelSelectUi_1.json", "level_start_close_bt", kButton, 2055},
    {"LevelSelectUi_1.json", "selected_skill1_pic", kImage, 2056},
    {"LevelSelectUi_1.json", "selected_skill2_pic", kImage, 2057},
    {"LevelSelectUi_1.json", "selected_skill3_pic", kImage, 2058},
    {"LevelSelectUi_1.json", "skill1_bt_pannel", kPanel, -1},
    {"LevelSelectUi_1.json", "skill2_bt_pannel", kPanel, -1},
    {"LevelSelectUi_1.json", "skill3_bt_pannel", kPanel, -1},
    {"LevelSelectUi_1.json", "skill1_data", kAtlas, -1},
    {"LevelSelectUi_1.json", "skill2_data", kAtlas, -1},
    {"LevelSelectUi_1.json", "skill3_data", kAtlas, -1},
    {"LevelSelectUi_1.json", "level_data", kAtlas, -1},
    {"LevelSelectUi_1.json", "level_start_star1_2", kImage, -1},
    {"LevelSelectUi_1.json", "level_start_star2_2", kImage, -1},
    {"LevelSelectUi_1.json", "level_start_star3_2", kImage, -1},
    {"LevelSelectUi_1.json", "clear_label", kText, -1},
    {"LevelSelectUi_1.json", "selected_pic", kImage, -1},

    {"SettingUi_1.json", "set_close_bt", kButton, 2031},
    {"SettingUi_1.json", "set_music_slider", kSlider, 2032},
    {"SettingUi_1.json", "set_sound_slider", kSlider, 2033},

    {"Play_UI.ExportJson", "btn_close", kButton, 100},
    {"Play_UI.ExportJson", "btn_ADplay", kButton, 100},
    {"Play_UI.ExportJson", "btn_getAd", kButton, 101},
    {"Play_UI.ExportJson", "AtlasLabel_level", kAtlas, -1},
    {"Play_UI.ExportJson", "play_panel", kAny, -1},
    {"FreeCoins_UI.ExportJson", "btn_free", kButton, 3001},
    {"FreeCoins_UI.ExportJson", "btn_offer", kButton, 3002},
    {"FreeCoins_UI.ExportJson", "btn_close", kButton, 3003},
    {"VideoLoadFailUI_1.json", "close_btn", kButton, 3005},

    {"Rate_UI.ExportJson", "btn_rate", kButton, 55},
    {"Rate_UI.ExportJson", "btn_close", kButton, 56},
    {"Rate_UI.ExportJson", "reborn", kAny, -1},
    {"Rate_UI.ExportJson", "rate", kAny, -1},
    {"Rate_UI.ExportJson", "reborm_progress", kBar, -1},

    {"Item_UI.ExportJson", "item_btn_close", kButton, 20011},
    {"Item_UI.ExportJson", "btn_buy_1", kButton, 20012},
    {"Item_UI.ExportJson", "btn_buy_3", kButton, 20013},
    {"Item_UI.ExportJson", "btn_buy_9", kButton, 20014},
    {"Item_UI.ExportJson", "item_a", kImage, -1},
    {"Item_UI.ExportJson", "item_b", kImage, -1},
    {"Item_UI.ExportJson", "item_c", kImage, -1},
    {"Item_UI.ExportJson", "AtlasLabel_1", kAtlas, -1},
    {"Item_UI.ExportJson", "AtlasLabel_3", kAtlas, -1},
    {"Item_UI.ExportJson", "AtlasLabel_9", kAtlas, -1},
    {"Item_UI.ExportJson", "AtlasLabel_coins", kAtlas, -1},
    {"Item_UI.ExportJson", "item_text", kText, -1},
    {"Item_UI.ExportJson", "btn_coins", kButton, -1},
    {"Item_UI.ExportJson", "btn_add", kButton, -1},

    {"guidUi_1.json", "guid_notice", kText, -1},
    {"guidUi_1.json", "guid_skip_pic", kImage, -1},
    {"guidUi_1.json", "guid_main_pannel_pic", kAny, -1},
    {"guidUi_1.json", "guid_main_pannel", kPanel, -1},
    {"guidUi_1.json", "guid_pannal_root", kPanel, -1},
    {"guidUi_1.json", "guid_finger_flag", kAny, -1},
};

// An animation is named by its layout file and its own name, the same pair that the animation
// manager's play takes.
struct Played {
    const char* file;
    const char* animation;
};

// Each row is played on a newly built tree, so a Remove here does not depend on an Add having run
// before it.
const std::vector<Played> kPlayed = {
    {"Win_UI.ExportJson", "Add"},       {"Win_UI.ExportJson", "star"},
    {"Win_UI.ExportJson", "on"},        {"Win_UI.ExportJson", "Remove"},
    {"Lose_UI.ExportJson", "Add"},      {"Lose_UI.ExportJson", "Remove"},
    {"Paused_UI.ExportJson", "Add"},    {"Paused_UI.ExportJson", "Remove"},
    {"Item_UI.ExportJson", "Add"},      {"Item_UI.ExportJson", "Remove"},
    {"LevelSelectUi_1.json", "Add"},    {"LevelSelectUi_1.json", "Remove"},
    {"SettingUi_1.json", "Add"},        {"SettingUi_1.json", "Remove"},
    {"FreeCoins_UI.ExportJson", "Add"}, {"FreeCoins_UI.ExportJson", "Remove"},
    {"VideoLoadUI_1.json", "Add"},      {"VideoLoadUI_1.json", "Remove"},
    {"VideoLoadFailUI_1.json", "Add"},  {"VideoLoadFailUI_1.json", "Remove"},
    {"guidUi_1.json", "Add"},           {"guidUi_1.json", "Remove"},
};

// Puts captured log lines into one string for failure messages, each ended by a line break; no
// lines give an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

class LayoutAssetsTest : public EngineTest {
  protected:
    // A tree of the packed layout; the test fails (with the log) when the file yields none.
    Widget* build(const std::string& file) {
        // Layout files lie under UI/, so the tables hold bare names and the folder is added here.
        // The caller must take hold of the tree, in a RefPtr or by adding it to a layer, before it
        // goes on to use it.
        Widget* root = engine::LayoutReader::getInstance().widgetFromFile("UI/" + file);
        EXPECT_NE(root, nullptr) << file;
        return root;
    }

    // Accepts a null root and then reports the name as not found. The failure does not stop the
    // test, so callers check the result before using it.
    static Widget* find(Widget* root, const char* name) {
        Widget* widget = root ? root->findByName(name) : nullptr;
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Where the widget's own origin (its bottom left corner) lies in the world.
    static Vec2 worldOrigin(const Widget* widget) { return widget->convertToWorldSpace(Vec2()); }

    // The positions go through several float scales and sums, so they are compared within a
    // hundredth of a unit and not exactly.
    static void expectNear(const Vec2& actual, const Vec2& expected, const std::string& what) {
        EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
        EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    }
};

TEST_F(LayoutAssetsTest, EveryLayoutBuildsWithoutARejectedElementOrMissingPicture) {
    for (const std::string& file : kLayoutFiles) {
        // The capture starts before the build and is new for each file, so that a rejected element
        // or a missing picture is reported under the file that caused it.
        LogCapture log;
        engine::RefPtr<Widget> root(build(file));
        // A build without a result ends the whole test, with the log as the explanation; a tree
        // that only logged something lets the other files go on.
        ASSERT_TRUE(root) << joined(log.lines());
        EXPECT_TRUE(log.lines().empty()) << file << ":\n" << joined(log.lines());
    }
}

TEST_F(LayoutAssetsTest, EveryBoundWidgetExistsWithItsKindAndTagOnTheDesignScreen) {
    for (const Bound& bound : kBound) {
        SCOPED_TRACE(std::string(bound.file) + " " + bound.name);
        // The tree is built again for each row, so no check can be affected by an earlier one.
        engine::RefPtr<Widget> root(build(bound.file));
        ASSERT_TRUE(root);
        Widget* widget = find(root.get(), bound.name);
        // The failure is already recorded by find, so the loop can go on and report the other rows
        // as well.
        if (!widget) continue;
        if (bound.kind) {
            EXPECT_EQ(widget->getKind(), *bound.kind);
        }
        if (bound.tag != -1) {
            EXPECT_EQ(widget->getTag(), bound.tag);
        }
        // This is the single point at which the widget is placed, not its outline. A widget whose
        // edge reaches over the border still passes, while one whose position lies outside the 720
        // x 1280 design screen does not.
        const Vec2 at = widget->getWorldPosition();
        EXPECT_TRUE(at.x >= 0 && at.x <= 720 && at.y >= 0 && at.y <= 1280) << at.x << ", " << at.y;
    }
}

TEST_F(LayoutAssetsTest, EveryEditorAnimationTheGamePlaysRunsToItsEnd) {
    engine::Scene* scene = runScene();
    for (const Played& played : kPlayed) {
        SCOPED_TRACE(std::string(played.file) + " " + played.animation);
        auto* layer = engine::UILayer::create();
        // The layer must be in the running scene, since the animation advances only as the scene's
        // frames are stepped.
        scene->addChild(layer);
        Widget* root = build(played.file);
        ASSERT_TRUE(root);
        layer->addWidget(root);
        // Started after the build, so the lines checked below come from playing the animation.
        // Trouble in building is the first test's subject.
        LogCapture log;
        bool finished = false;
        // The manager is given the bare file name, without the UI/ folder that the reader needs.
        // The callback writes to a local variable, which stays alive through the frames run below.
        ASSERT_TRUE(engine::LayoutAnimationManager::getInstance().play(played.file, played.animation,
                                                                       [&finished] { finished = true; }));
        // Three seconds is the upper limit: an animation that has not reported its end by then
        // counts as failed.
        runSeconds(3.0f);
        EXPECT_TRUE(finished);
        EXPECT_TRUE(log.lines().empty()) << joined(log.lines());
        // Only the entrance is compared with the layout, because the other animations need not end
        // in the laid-out state.
        if (std::string(played.animation) == "Add") {
            // A dialog that has come in looks as laid out.
            engine::RefPtr<Widget> laidOut(build(played.file));
            const auto layout =
                engine::LayoutReader::getInstance().layoutForFile("UI/" + std::string(played.file));
            // Only widgets moved by a track of this animation are compared, as the others have had
            // no reason to change.
            for (const engine::AnimationTrack& track : layout->findAnimation("Add")->tracks) {
                Widget* shown = root->findByName(track.widget);
                Widget* expected = laidOut->findByName(track.widget);
                ASSERT_TRUE(shown && expected) << track.widget;
                // Horizontal scale and opacity are what is compared here. An entrance that stops
                // at scale 0.98 or opacity 250 where the layout has 1 and 255 would fail.
                EXPECT_FLOAT_EQ(shown->getScaleX(), expected->getScaleX()) << track.widget;
                EXPECT_EQ(shown->getOpacity(), expected->getOpacity()) << track.widget;
            }
        }
        // The tree leaves the scene before the next row, which often uses the same file. As play
        // takes a file name and not a tree, two trees of one file at once could be confused.
        layer->removeFromParent();
        runFrames(1);
    }
}

TEST_F(LayoutAssetsTest, TheTutorialHasAPictureForEveryPageOfTheConfiguration) {
    UiConfig* config = UiConfig::getInstance();
    config->InitUiConfig(UiConfig::kFile);
    // Without this check an unread configuration would pass, as the loops below would have nothing
    // to go through.
    ASSERT_FALSE(config->guid_param.empty());
    engine::RefPtr<Widget> root(build("guidUi_1.json"));
    ASSERT_TRUE(root);
    for (const GUIDPARAM& tutorial : config->guid_param) {
        for (const GUIDITEM& page : tutorial.picarray) {
            // This name is the one exception: the layout need not hold a widget called
            // guid_finger. The table above binds guid_finger_flag instead.
            if (page.picname == "guid_finger") continue;
            Widget* picture = find(root.get(), page.picname.c_str());
            if (picture) {
                // A page name that matched a panel or a label would be found, so the kind is
                // checked too.
                EXPECT_EQ(picture->getKind(), kImage) << page.picname;
            }
        }
    }
    // The configuration is a singleton, so it is dropped here to keep this test's data out of
    // later ones.
    UiConfig::destroyInstance();
}

// The notices of the configuration are set into labels at the configured font sizes: each must fit
// the width of the panel it is shown on.
TEST_F(LayoutAssetsTest, ConfiguredNoticesFitTheirPanels) {
    UiConfig* config = UiConfig::getInstance();
    config->InitUiConfig(UiConfig::kFile);
    // Brings the three kinds of notice into one form, so that a single loop can measure them all
    // in the label each is shown in.
    struct Notice {
        const char* file;
        const char* label;
        std::string text;
        int fontSize;
    };
    std::vector<Notice> notices;
    // Takes the pages of all tutorials, including those that show the finger, since their text
    // goes into the same label.
    for (const GUIDPARAM& tutorial : config->guid_param)
        for (const GUIDITEM& page : tutorial.picarray)
            notices.push_back({"guidUi_1.json", "guid_notice", page.noticestr, page.fontsize});
    for (const BUYNOTICE& notice : config->buy_notice)
        notices.push_back({"Item_UI.ExportJson", "item_text", notice.noticestr, notice.fontsize});
    for (const SELECTEDNOTICE& notice : config->selected_notice)
        notices.push_back({"LevelSelectUi_1.json", "clear_label", notice.noticestr, notice.fontsize});
    // An empty list would make the loop below succeed without measuring anything.
    ASSERT_FALSE(notices.empty());
    // One limit serves all three labels, in design units.
    constexpr float kPanelTextWidth = 580;
    for (const Notice& notice : notices) {
        engine::RefPtr<Widget> root(build(notice.file));
        ASSERT_TRUE(root);
        // The cast gives null both when the label is missing and when the name belongs to another
        // kind of widget; either way the test stops before it is used.
        auto* label = dynamic_cast<engine::TextLabel*>(find(root.get(), notice.label));
        ASSERT_NE(label, nullptr) << notice.label;
        // Size and text are both set before measuring, since the width depends on the two
        // together.
        label->setFontSize(static_cast<float>(notice.fontSize));
        label->setText(notice.text);
        // The content size is unscaled, so the label's own scale is applied first: a text 1000
        // wide in a label at scale 0.5 takes up 500 and fits. The scale of the panels around the
        // label is not included.
        EXPECT_LE(label->getContentSize().width * label->getScaleX(), kPanelTextWidth) << notice.text;
    }
    UiConfig::destroyInstance();
}

// The dialogs place star lights and native advertisements from their widgets' positions, and the HUD
// flies goal items and stars by them: on the 1280-high screen those places are the widgets' own.
TEST_F(LayoutAssetsTest, ResultDialogsPutStarLightsOnTheirAnchorsAndAdsUnderTheirButtons) {
    // Names the parts that one dialog's advertisement position is computed from: the panel, the
    // row inside it and a button in that row.
    struct Dialog {
        const char* file;
        const char* panel;
        const char* buttonPanel;
        const char* button;
    };
    for (const Dialog& d : {Dialog{"Win_UI.ExportJson", "win_panel", "Panel_btn_next", "btn_next"},
                            Dialog{"Lose_UI.ExportJson", "lose_panel", "Panel_btn_restart", "btn_restart"},
                            Dialog{"Paused_UI.ExportJson", "paused_panel", "Panel_btn_menu", "btn_menu"}}) {
        SCOPED_TRACE(d.file);
        engine::RefPtr<Widget> root(build(d.file));
        ASSERT_TRUE(root);
        Widget* panel = find(root.get(), d.panel);
        Widget* row = find(root.get(), d.buttonPanel);
        Widget* button = find(root.get(), d.button);
        ASSERT_TRUE(panel && row && button);
        // Repeats the game's sum for the top edge of the advertisement. With a panel at y 640, a
        // row at -200, both scales 1 and a button 100 high, it is 640 - 200 - 50 = 390.
        const float adTop = panel->getPositionY() + row->getPositionY() * panel->getScaleY() -
                            button->getContentSize().height * row->getScaleY() * 0.5f;
        // The sum leaves out the button's own offset in its row and does not apply the panel's
        // scale to the half height. A layout in which those matter puts the button elsewhere and
        // fails here.
        EXPECT_NEAR(adTop, worldOrigin(button).y, 0.01f);
    }

    engine::RefPtr<Widget> win(build("Win_UI.ExportJson"));
    ASSERT_TRUE(win);
    Widget* panel = find(win.get(), "win_panel");
    Widget* stars = find(win.get(), "Panel_star");
    ASSERT_TRUE(panel && stars);
    for (const char* name : {"win_1star_2", "win_2star_2", "win_3star_2"}) {
        Widget* anchor = find(win.get(), name);
        ASSERT_TRUE(anchor);
        // The x starts from the screen centre, 360, and scales the star's offset by the panel; the
        // y only adds up the three positions. With a star at x -150 and scale 1 the light is at
        // 210. The sum holds only while the star panel adds no x offset of its own and the heights
        // need no scaling.
        const Vec2 light(360 + anchor->getPositionX() * panel->getScaleX(),
                         panel->getPositionY() + anchor->getPositionY() + stars->getPositionY());
        // The light must fall on the star's real place, found by following all its parents.
        expectNear(light, anchor->getWorldPosition(), name);
    }
}

TEST_F(LayoutAssetsTest, HudGoalItemsAndStarsFlyToTheirWidgets) {
    engine::RefPtr<Widget> root(build("Game_UI.ExportJson"));
    ASSERT_TRUE(root);
    Widget* top = find(root.get(), "main_goal");
    Widget* goal = find(root.get(), "main_goal_pic");
    ASSERT_TRUE(top && goal);
    const engine::Size band = top->getContentSize();
    // A band without height would put its centre on the top edge of the screen, and the target
    // would no longer depend on it.
    EXPECT_GT(band.height, 0);
    // The centre of the band, hung from the top of the 1280-high screen, plus the picture's
    // position converted by its grandparent. A band of 720 x 160 has its centre at (360, 1200).
    // The direct parent's own offset is not in the sum, so moving that parent in the editor breaks
    // the match.
    const Vec2 target = Vec2(band.width / 2, 1280 - band.height / 2) +
                        goal->getParent()->getParent()->convertToWorldSpace(goal->getPosition());
    expectNear(target, goal->getWorldPosition(), "goal target");

    for (const char* name : {"main_star1_1", "main_star2_1", "main_star3_1"}) {
        Widget* star = find(root.get(), name);
        ASSERT_TRUE(star);
        // The third ancestor is needed, so each star must keep at least three levels above it.
        // Wrapping it in one more panel would change which node does the conversion.
        const engine::Node* third = star->getParent()->getParent()->getParent();
        // The start is a point in the star's own space. If the converted point is (-100, 580), the
        // start is (0, -640) - (-100, 580) = (100, -1220). With the star's origin at (260, 1220)
        // and scale 1, that lands on (360, 0).
        const Vec2 start = Vec2(0, -640) - third->convertToWorldSpace(star->getPosition());
        // A star starts at the bottom centre of the screen, under the launcher, and ends on its widget.
        expectNear(star->convertToWorldSpace(start), Vec2(360, 0), name);
    }
}

TEST_F(LayoutAssetsTest, TheGiftChestSitsInsideThePlayPanel) {
    engine::RefPtr<Widget> root(build("Play_UI.ExportJson"));
    ASSERT_TRUE(root);
    Widget* panel = find(root.get(), "play_panel");
    ASSERT_TRUE(panel);
    // The chest is placed 15 units above the panel's position, so it has less room above than
    // below when the panel is centred on that position.
    const float chestY = panel->getPositionY() + 15;
    // A quarter of the panel's height is half of the chest's, which makes the chest half as high
    // as the panel. For a panel 600 high, centred at 640, the chest reaches from 505 to 805 and
    // the panel from 340 to 940.
    const float chestHalfHeight = panel->getContentSize().height * 0.25f;
    const Vec2 bottom = worldOrigin(panel);
    EXPECT_GE(chestY - chestHalfHeight, bottom.y);
    // The panel's height is taken unscaled, so the check fits a panel drawn at scale 1.
    EXPECT_LE(chestY + chestHalfHeight, bottom.y + panel->getContentSize().height);
    // The panel must also be at least 450 units wide; only its width is checked here, not where
    // the chest lies across it.
    EXPECT_LE(450, panel->getContentSize().width);
}

}  // namespace
