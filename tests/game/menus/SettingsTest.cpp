// The settings dialog of the main scene: its two switches and the ways it closes.

#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "data/UserData.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UILayer.h"
#include "menus/qam_SettingGame.h"
#include "menus/qam_Welcome.h"
#include "menus/qam_majorScene.h"
#include "shell/qam_SoundControl.h"

// Each test starts with the dialog already open over the main menu and its opening animation run
// out, so taps land on widgets at rest. closedNotices counts the "set_close_msg" posts, which
// tells a dialog that has announced its closing from one that is still animating.
class SettingsTest : public MenusTest {
  protected:
    void SetUp() override {
        MenusTest::SetUp();
        scene = openMainScene(qam_majorScene::kMainMenuMode);
        ASSERT_NE(scene, nullptr);
        // Registered before the dialog exists, so that no notice of its life goes uncounted.
        engine::NotificationCenter::getInstance().addObserver(
            this, [this](engine::Ref*) { ++closedNotices; }, "set_close_msg");
        // The dialog is opened through the scene's own request path rather than built by hand, so
        // that getSettings() and the scene's handling of the close notice are under test too.
        scene->removeThisNode(UiDelegate::kOpenSettings, scene);
        dialog = scene->getSettings();
        ASSERT_NE(dialog, nullptr);
        runSeconds(0.5f);  // its opening animation
    }
    void TearDown() override {
        // The observer's lambda captures this fixture, so it has to go before the fixture does.
        engine::NotificationCenter::getInstance().removeAllObservers(this);
        MenusTest::TearDown();
    }

    engine::Slider* slider(const char* name) const {
        return dynamic_cast<engine::Slider*>(dialog->getUiLayer()->getWidgetByName(name));
    }
    // A finger put down on the slider at that percent and lifted there.
    void dropAt(engine::Slider* s, int percent) {
        // A failed ASSERT here leaves the helper, not the test that called it.
        ASSERT_NE(s, nullptr);
        const engine::Size& size = s->getContentSize();
        // The percent becomes a point along the slider's width, at half its height: on a slider
        // 200 wide, 51 lands at x = 102. tap() is given world coordinates, hence the conversion.
        tap(s->convertToWorldSpace({size.width * percent / 100.f, size.height / 2}));
    }

    qam_majorScene* scene = nullptr;
    qam_SettingGame* dialog = nullptr;
    int closedNotices = 0;
};

TEST_F(SettingsTest, EachSliderSnapsToOffAtFiftyAndOnAtFiftyOneAndSwitchesItsOwnSound) {
    qam_SoundControl* sound = qam_SoundControl::sharedSoundControl();
    engine::Slider* music = slider("set_music_slider");
    engine::Slider* effects = slider("set_sound_slider");
    ASSERT_TRUE(music && effects);
    EXPECT_EQ(music->getPercent(), qam_SettingGame::kOnPercent);
    EXPECT_EQ(effects->getPercent(), qam_SettingGame::kOnPercent);

    // 50 is the highest value that still snaps to off; 51, dropped further down, is the lowest
    // that snaps to on.
    dropAt(music, 50);
    EXPECT_EQ(music->getPercent(), qam_SettingGame::kOffPercent);
    // Mind the names: the music slider drives GetIsSoundOn() and the effects slider drives
    // GetIsMusicOn().
    EXPECT_FALSE(sound->GetIsSoundOn());
    EXPECT_FALSE(engine::RecordingAudioBackend::installed()->isBackgroundMusicPlaying());
    EXPECT_TRUE(sound->GetIsMusicOn()) << "the music slider switched the effects";
    EXPECT_FALSE(UserData::sharedUserData()->GetIsSoundOn());
    const int clicks = played("btn");
    EXPECT_GE(clicks, 1);

    dropAt(music, 51);
    EXPECT_EQ(music->getPercent(), qam_SettingGame::kOnPercent);
    EXPECT_TRUE(sound->GetIsSoundOn());
    EXPECT_TRUE(engine::RecordingAudioBackend::installed()->isBackgroundMusicPlaying());

    dropAt(effects, 20);
    EXPECT_EQ(effects->getPercent(), qam_SettingGame::kOffPercent);
    EXPECT_FALSE(sound->GetIsMusicOn());
    EXPECT_TRUE(sound->GetIsSoundOn());
    // Dropped where it already stands: nothing changes, nothing clicks.
    const int before = played("btn");
    // 10 is in the off half, where the switch already is, so the knob must return to kOffPercent
    // without another click.
    dropAt(effects, 10);
    EXPECT_EQ(effects->getPercent(), qam_SettingGame::kOffPercent);
    EXPECT_EQ(played("btn"), before);
}

TEST_F(SettingsTest, TheCloseButtonPlaysItsAnimationThenPostsAndIsRemovedByTheMainScene) {
    tap(dialog->getUiLayer()->getWidgetByName("set_close_bt"));
    // Checked before any time is run: the tap only starts the animation, and the notice waits for
    // its end.
    EXPECT_TRUE(dialog->isBusy());
    EXPECT_EQ(closedNotices, 0) << "closed before its animation";
    runSeconds(0.5f);
    EXPECT_EQ(closedNotices, 1);
    EXPECT_EQ(scene->getSettings(), nullptr);
    EXPECT_NE(scene->getMainMenu(), nullptr);
}

TEST_F(SettingsTest, TheBackKeyClosesOnlyTheDialogAtOnceWithItsNotice) {
    // Kept to prove that the same menu object survives, not a new one built in its place.
    qam_Welcome* menu = scene->getMainMenu();
    pressBack();
    EXPECT_EQ(closedNotices, 1);
    EXPECT_EQ(scene->getSettings(), nullptr);
    EXPECT_EQ(scene->getMainMenu(), menu);
    EXPECT_EQ(host().callCount("callOnBackPressed"), 0) << "one press also reached the host";
}

TEST_F(SettingsTest, ItShieldsTheMainMenuUnderIt) {
    qam_Welcome* menu = scene->getMainMenu();
    // The tap goes to the spot of a menu button under the dialog; had it got through, the host
    // would have seen callViewInMarket.
    tap(MenusTest::centreOf(menu->getUiLayer()->getWidgetByName("btn_like")));
    runSeconds(0.2f);
    EXPECT_EQ(host().callCount("callViewInMarket"), 0);
}
