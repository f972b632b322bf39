// The main scene and its main menu panel, driven through the real touch and key dispatchers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AppDelegate.h"
#include "MenusFixture.h"
#include "data/UserData.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/UILayer.h"
#include "level/LevelScreens.h"
#include "menus/qam_ScrollLevelLayer.h"
#include "menus/qam_SettingGame.h"
#include "menus/qam_Welcome.h"
#include "menus/qam_majorScene.h"
#include "shell/SubstituteHost.h"
#include "shell/qam_SoundControl.h"
#include "support/LogCapture.h"

namespace {

// Accepts a null menu, so that a main menu that did not open gives a null widget and not a crash.
engine::Widget* widget(qam_Welcome* menu, const char* name) {
    return menu ? menu->getUiLayer()->getWidgetByName(name) : nullptr;
}

}  // namespace

// The scene is run directly and not through openMainScene, because the state before the tables are
// read is what matters here.
TEST_F(MenusTest, TheMainSceneShowsItsLoadingPictureUntilTheTablesAreReadThenTheMainMenu) {
    runScene(qam_majorScene::scene(qam_majorScene::kMainMenuMode));
    qam_majorScene* scene = mainScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->getChildByTag(qam_majorScene::kLoadingPictureTag), nullptr);
    EXPECT_EQ(scene->getMainMenu(), nullptr);
    // The preload runs 0.2 s in; the picture goes on the next poll after it.
    runSeconds(0.15f);
    EXPECT_FALSE(scene->isLoaded());
    runSeconds(0.2f);
    EXPECT_TRUE(scene->isLoaded());
    EXPECT_EQ(scene->getChildByTag(qam_majorScene::kLoadingPictureTag), nullptr);
    ASSERT_NE(scene->getMainMenu(), nullptr);
    EXPECT_EQ(scene->getLevelMap(), nullptr);
    EXPECT_TRUE(engine::RecordingAudioBackend::installed()->isBackgroundMusicPlaying());
    EXPECT_EQ(UserData::sharedUserData()->currentLevel, 0) << "a main menu means no level is chosen";
}

TEST_F(MenusTest, PlayOpensTheLevelMapInTheSameSceneAndHidesTheHostIcon) {
    qam_majorScene* scene = openMainScene(qam_majorScene::kMainMenuMode);
    ASSERT_NE(scene, nullptr);
    // The running scene is kept to show that the map replaces the menu inside it and that no new
    // scene is run.
    engine::Scene* running = director().getRunningScene();
    tap(widget(scene->getMainMenu(), "btn_play"));
    EXPECT_EQ(scene->getLevelMap(), nullptr) << "the request waits for the button to spring back";
    runSeconds(0.1f);
    EXPECT_EQ(director().getRunningScene(), running);
    EXPECT_EQ(scene->getMainMenu(), nullptr);
    ASSERT_NE(scene->getLevelMap(), nullptr);
    EXPECT_EQ(scene->getLevelMap()->getTag(), qam_ScrollLevelLayer::kTag);
    EXPECT_EQ(host().callCount("hiddenIcon"), 1);
    EXPECT_EQ(played("btn"), 1);
}

// The second tap is dropped and not put off: after 0.2 s the share call has still not been made.
// Once the panel is no longer busy the same button works.
TEST_F(MenusTest, TheStoreAndShareButtonsAskTheHostAndASecondTapWhileOneActsIsIgnored) {
    qam_majorScene* scene = openMainScene(qam_majorScene::kMainMenuMode);
    ASSERT_NE(scene, nullptr);
    qam_Welcome* menu = scene->getMainMenu();
    tap(widget(menu, "btn_like"));
    EXPECT_TRUE(menu->isBusy());
    tap(widget(menu, "btn_share"));  // during the 0.1 s spring-back of the first
    runSeconds(0.2f);
    EXPECT_EQ(host().callCount("callViewInMarket"), 1);
    EXPECT_EQ(host().callCount("callShare"), 0);
    EXPECT_FALSE(menu->isBusy());

    tap(widget(menu, "btn_share"));
    runSeconds(0.2f);
    EXPECT_EQ(host().callCount("callShare"), 1);
}

// The switch names run crosswise here: GetIsMusicOn tells whether effects are on, and GetIsSoundOn
// whether the music is. Swapping them to fit their names would break the expectations. A selected
// box means muted, so both boxes start unselected.
TEST_F(MenusTest, TheCheckBoxesSwitchEffectsAndMusicApartShowMutedAsSelectedAndAreStored) {
    qam_majorScene* scene = openMainScene(qam_majorScene::kMainMenuMode);
    ASSERT_NE(scene, nullptr);
    qam_Welcome* menu = scene->getMainMenu();
    auto* soundBox = dynamic_cast<engine::CheckBox*>(widget(menu, "CheckBox_sound"));
    auto* musicBox = dynamic_cast<engine::CheckBox*>(widget(menu, "CheckBox_music"));
    ASSERT_TRUE(soundBox && musicBox);
    EXPECT_FALSE(soundBox->getSelectedState());
    EXPECT_FALSE(musicBox->getSelectedState());
    qam_SoundControl* sound = qam_SoundControl::sharedSoundControl();
    engine::RecordingAudioBackend& audio = *engine::RecordingAudioBackend::installed();

    // Each tap is followed by 0.2 s because the switch is flipped only after the spring-back. The
    // other switch is checked each time to show that the two are independent.
    tap(soundBox);
    runSeconds(0.2f);
    EXPECT_FALSE(sound->GetIsMusicOn()) << "effects still on";
    EXPECT_TRUE(sound->GetIsSoundOn());
    EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "the effects box stopped the music";
    EXPECT_TRUE(soundBox->getSelectedState());
    // The stored value is checked next to the live one, since the choice has to last beyond this
    // run.
    EXPECT_FALSE(UserData::sharedUserData()->GetIsMusicOn()) << "the effects switch was not stored";

    tap(musicBox);
    runSeconds(0.2f);
    EXPECT_FALSE(sound->GetIsSoundOn());
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(musicBox->getSelectedState());
    EXPECT_FALSE(UserData::sharedUserData()->GetIsSoundOn());

    // A tap while the panel is busy flips nothing: the box keeps showing the switch.
    tap(musicBox);
    tap(soundBox);
    EXPECT_TRUE(soundBox->getSelectedState());
    runSeconds(0.2f);
    EXPECT_TRUE(sound->GetIsSoundOn());
    EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "the music did not come back";
    EXPECT_FALSE(musicBox->getSelectedState());
    EXPECT_FALSE(sound->GetIsMusicOn());
    EXPECT_TRUE(soundBox->getSelectedState());
}

TEST_F(MenusTest, TheHostIconIsNeverShownAsAButtonButTheHostIsAskedToShowItsOwn) {
    // The host has to offer an icon before the menu opens, because the request to show it is made
    // while the menu is being set up.
    useHost("icon=1");
    qam_majorScene* scene = openMainScene(qam_majorScene::kMainMenuMode);
    ASSERT_NE(scene, nullptr);
    engine::Widget* icon = widget(scene->getMainMenu(), "welcome_icon1");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(host().callCount("showIcon"), 1);
    // The reward call comes with a delay: none has been made right after the menu opens, and
    // exactly one within the next second.
    EXPECT_EQ(host().callCount("callStartRewardAwaken"), 0);
    runSeconds(1.0f);
    EXPECT_EQ(host().callCount("callStartRewardAwaken"), 1);
}

// The layout names two widgets of the six the menu looks for, which leaves four log lines. The two
// that exist have to work as usual, so no missing widget may stop the set-up of the others.
TEST_F(MenusTest, AMainMenuLayoutWithoutSomeWidgetsWorksWithWhatItHasAndOneLineForEachMissing) {
    const std::string folder = tempDir() + "assets/";
    std::filesystem::create_directories(folder + "UI");
    std::ofstream(folder + qam_Welcome::kLayoutFile)
        << R"({"version": 1, "root": {"kind": "panel", "size": [720, 1280], "children": [)"
        << R"({"kind": "button", "name": "btn_play", "position": [360, 560], "size": [300, 120]},)"
        << R"({"kind": "check_box", "name": "CheckBox_music", "position": [150, 330], "size": [120, 120]}]}})";
    // With the temporary folder first, the cut-down layout hides the shipped one, and the rest is
    // still found in the package.
    engine::FileUtils::getInstance().setSearchPaths({folder, BUBBLES_SOURCE_DIR "/assets"});
    testing_support::LogCapture log;
    qam_majorScene* scene = openMainScene(qam_majorScene::kMainMenuMode);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(log.count("has no widget"), 4) << "one line for each of the four missing widgets";
    tap(widget(scene->getMainMenu(), "CheckBox_music"));
    runSeconds(0.2f);
    // This is the music switch, in spite of its name.
    EXPECT_FALSE(qam_SoundControl::sharedSoundControl()->GetIsSoundOn());
    tap(widget(scene->getMainMenu(), "btn_play"));
    runSeconds(0.2f);
    EXPECT_NE(scene->getLevelMap(), nullptr);
}

TEST_F(MenusTest, WithoutItsLayoutTheMainMenuIsNotShownAndNothingBreaks) {
    const std::string folder = tempDir() + "assets/";
    std::filesystem::create_directories(folder + "UI");
    // The broken file is found first, so the menu does not fall back to the good layout in the
    // package.
    std::ofstream(folder + qam_Welcome::kLayoutFile) << "{ not a layout";
    engine::FileUtils::getInstance().setSearchPaths({folder, BUBBLES_SOURCE_DIR "/assets"});
    qam_majorScene* scene = openMainScene(qam_majorScene::kMainMenuMode);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getMainMenu(), nullptr);
    // The back key is pressed with no panel there to handle it. It must do no harm and must not be
    // passed on to the host.
    pressBack();
    EXPECT_EQ(host().callCount("callOnBackPressed"), 0);
}

TEST_F(MenusTest, TheApplicationOpensOnTheMainMenu) {
    // Clears the level's screens that were installed before, so the loading screen at the end can
    // only run if the launch itself installed it.
    LevelScreens::reset();
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // Leaves time for the preload at 0.2 s and the poll after it, so that the main menu has
    // replaced the loading picture.
    runSeconds(0.4f);
    qam_majorScene* scene = mainScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getMode(), qam_majorScene::kMainMenuMode);
    EXPECT_NE(scene->getMainMenu(), nullptr);
    testing_support::LogCapture log;
    LevelScreens::runLoadingScreen();
    EXPECT_EQ(log.count("not installed"), 0) << "the launch left the loading screen out of the level's seam";
    EXPECT_TRUE(loadingScreenRuns());
}
