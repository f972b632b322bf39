// The pause dialog and the tutorial overlay of a level, tapped through the director's touch
// dispatcher at their widgets, over a fake board, with the real layouts, configuration and sounds
// and a substitute host that records what the game asks of it.

#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "LevelFixture.h"
#include "board/qam_GameBubble.h"
#include "data/UserData.h"
#include "engine/armature/Armature.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/host/HostAccess.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UILayer.h"
#include "level/LevelScreens.h"
#include "level/qam_GameBubbleLayer.h"
#include "level/qam_GamePauseLayer.h"
#include "level/qam_LeadUi.h"
#include "shell/GlobalData.h"
#include "shell/MobClickCpp.h"
#include "shell/OpJni.h"
#include "shell/SubstituteHost.h"
#include "shell/qam_SoundControl.h"

namespace {

// Counts the touches that reach the level's board: it stands where the game scene does, under
// every layer of the level.
class BoardProbe : public engine::Layer {
  public:
    static BoardProbe* create() {
        auto* probe = new BoardProbe();
        return engine::createAutoreleased(probe, probe->init());
    }
    bool init() override {
        if (!engine::Layer::init()) return false;
        setTouchPriority(0);
        setTouchEnabled(true);
        return true;
    }
    bool ccTouchBegan(engine::Touch*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

qam_SoundControl* sound() {
    return qam_SoundControl::sharedSoundControl();
}

}  // namespace

class LevelDialogsTest : public LevelTest {
  protected:
    class FrameClock : public engine::Clock {
      public:
        int64_t nowMillis() const override {
            return static_cast<int64_t>(engine::Director::getInstance().getTotalFrames()) * 1000 / 60;
        }
    };

    void SetUp() override {
        LevelTest::SetUp();
        previousClock_ = engine::Clock::setCurrent(&clock_);
        GlobalData::sharedGlobalData();
        AppDelegate::installScreens();
        LevelScreens::setLoadingScreen([this] { screens.push_back("loading"); });
        LevelScreens::setMainScene([this](int mode) { screens.push_back("main " + std::to_string(mode)); });
        useHost(SubstituteHostSettings());
        for (const char* name : {"pause_menu_msg", "pause_replay_msg", "pause_continue_msg"}) {
            const std::string notice = name;
            engine::NotificationCenter::getInstance().addObserver(
                this, [this, notice](engine::Ref*) { notices.push_back(notice); }, notice);
        }
        probe = BoardProbe::create();
        gameLayer->addChild(probe, -1);
    }
    void TearDown() override {
        engine::NotificationCenter::getInstance().removeAllObservers(this);
        MobClickCpp::reset();
        OpJni::reset();
        engine::HostAccess::setBackend(nullptr);
        LevelTest::TearDown();
        engine::Clock::setCurrent(previousClock_);
    }
    void useHost(const SubstituteHostSettings& settings) {
        auto owned = std::make_unique<SubstituteHost>(settings);
        host = owned.get();
        engine::HostAccess::setBackend(std::move(owned));
    }

    // Opens the pause dialog with a tap on the HUD's pause button and waits for its buttons.
    qam_GamePauseLayer* pause() {
        tapHud("main_pause_bt");
        runSeconds(0.5f);
        return controller->getPauseDialog();
    }
    engine::Widget* in(qam_GamePauseLayer* dialog, const char* name) {
        return dialog->getUiLayer()->getWidgetByName(name);
    }
    // A finger put down on the slider where it means `percent`, and lifted there.
    void dropSlider(engine::Slider* slider, int percent) {
        const engine::Vec2 centre = centreOf(slider);
        engine::Vec2 at = centre;
        for (float x = centre.x - 400; x < centre.x + 400; x += 0.25f) {
            if (slider->percentAt({x, centre.y}) == percent) {
                at = {x, centre.y};
                break;
            }
        }
        ASSERT_EQ(slider->percentAt(at), percent);
        tap(at);
    }
    std::vector<std::string> failedLevels() const {
        std::vector<std::string> levels;
        for (const AnalyticsEvent& event : MobClickCpp::events()) {
            if (event.call == "failLevel") levels.push_back(event.args.at(0));
        }
        return levels;
    }
    qam_LeadUi* tutorial() const {
        return dynamic_cast<qam_LeadUi*>(controller->getChildByTag(qam_GameBubbleLayer::kGuideTag));
    }
    // The level's board has arrived: its tutorial, if it has one, opens.
    qam_LeadUi* openLevel(int number) {
        Level level;
        level.number = number;
        if (!makeController(level)) return nullptr;
        board->aiming = true;
        frames(1);
        runSeconds(0.5f);  // the overlay's opening animation
        return tutorial();
    }
    void tapNext(qam_LeadUi* overlay) {
        engine::Widget* next = overlay->getUiLayer()->getWidgetByName("guid_skip_pic");
        ASSERT_NE(next, nullptr);
        tap(centreOf(next));
    }
    std::string noticeOf(qam_LeadUi* overlay) {
        auto* label = dynamic_cast<engine::TextLabel*>(overlay->getUiLayer()->getWidgetByName("guid_notice"));
        return label ? label->getText() : "<missing>";
    }
    bool shows(qam_LeadUi* overlay, const char* name) {
        engine::Widget* widget = overlay->getUiLayer()->getWidgetByName(name);
        return widget && widget->isShownOnScreen();
    }

    SubstituteHost* host = nullptr;  // owned by the host access
    BoardProbe* probe = nullptr;     // a child of the game layer
    std::vector<std::string> notices;
    std::vector<std::string> screens;
    FrameClock clock_;
    engine::Clock* previousClock_ = nullptr;
};

// --- the pause dialog

TEST_F(LevelDialogsTest, ThePauseButtonOpensTheDialogWithTheLevelAndBothSwitches) {
    ASSERT_NE(makeController(Level{}), nullptr);
    const int targets = played("target");
    const int cuts = engine::RecordingAudioBackend::installed()->stopAllCount();
    qam_GamePauseLayer* dialog = pause();
    ASSERT_NE(dialog, nullptr);
    // Its opening sound is cut short by its click.
    EXPECT_EQ(engine::RecordingAudioBackend::installed()->stopAllCount(), cuts + 1);
    EXPECT_EQ(dialog->getParent(), controller);
    EXPECT_EQ(dialog->getZOrder(), qam_GameBubbleLayer::kPauseZOrder);
    EXPECT_EQ(played("target"), targets + 1);
    EXPECT_EQ(host->callCount("onEvent"), 1);
    EXPECT_EQ(std::get<std::string>(host->calls().back().args.at(0)), "into_pause");
    auto* level = dynamic_cast<engine::AtlasLabel*>(in(dialog, "AtlasLabel_27"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getStringValue(), "15");
    EXPECT_EQ(dynamic_cast<engine::Slider*>(in(dialog, "Slider_music"))->getPercent(), 92);
    EXPECT_EQ(dynamic_cast<engine::Slider*>(in(dialog, "Slider_sound"))->getPercent(), 92);
    // Without a native ad for the page, the layout rises 100 points above the middle.
    EXPECT_EQ(host->callCount("gameResultAd"), 1);
    EXPECT_FLOAT_EQ(dialog->getUiLayer()->getPositionY(), 100);

    // It shields the level: neither the HUD's buttons nor the board hear a tap under it, and the
    // back key does not open a second one.
    const int before = probe->touches;
    tapHud("main_skill1_pic");
    tap({360, 800});
    EXPECT_EQ(probe->touches, before);
    EXPECT_FALSE(controller->isSkillSelected(0));
    controller->keyBackClicked();  // as the game scene hands it on
    EXPECT_EQ(controller->getPauseDialog(), dialog);
}

TEST_F(LevelDialogsTest, TheHostsNativeAdGoesUnderTheButtonsOfThePauseDialog) {
    SubstituteHostSettings settings;
    settings.nativeAdPages = {"PAGE_PAUSE"};
    useHost(settings);
    ASSERT_NE(makeController(Level{}), nullptr);
    qam_GamePauseLayer* dialog = pause();
    ASSERT_NE(dialog, nullptr);
    const engine::HostCallRecord* call = nullptr;
    for (const engine::HostCallRecord& record : host->calls()) {
        if (record.method.name == "gameResultAd") call = &record;
    }
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(std::get<std::string>(call->args[0]), "PAGE_PAUSE");
    EXPECT_EQ(std::get<int>(call->args[2]), 1);
    // The panel's middle (640), its button row (-195), half a button.
    const float button = in(dialog, "btn_menu")->getSize().height;
    EXPECT_NEAR(std::get<float>(call->args[1]), (640 - 195 - button / 2) / 1280, 1e-4);
    EXPECT_FLOAT_EQ(dialog->getUiLayer()->getPositionY(), 0);
}

TEST_F(LevelDialogsTest, TheSlidersRestAtTenOrNinetyTwoAndSwitchTheirSoundOnTheSnappedSide) {
    struct Case {
        const char* slider;
        int drop;
        int rest;
        bool on;     // the switch afterwards
        bool click;  // "btn" for a change
    };
    const Case cases[] = {
        {"Slider_music", 50, 10, false, true}, {"Slider_music", 30, 10, false, false},
        {"Slider_music", 51, 92, true, true},  {"Slider_music", 100, 92, true, false},
        {"Slider_sound", 50, 10, false, true}, {"Slider_sound", 51, 92, true, true},
    };
    ASSERT_NE(makeController(Level{}), nullptr);
    qam_GamePauseLayer* dialog = pause();
    ASSERT_NE(dialog, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.slider << " dropped at " << c.drop);
        auto* slider = dynamic_cast<engine::Slider*>(in(dialog, c.slider));
        ASSERT_NE(slider, nullptr);
        runSeconds(0.2f);
        const int clicks = played("btn");
        ASSERT_NO_FATAL_FAILURE(dropSlider(slider, c.drop));
        EXPECT_EQ(slider->getPercent(), c.rest);
        const bool music = std::string(c.slider) == "Slider_music";
        EXPECT_EQ(music ? sound()->GetIsSoundOn() : sound()->GetIsMusicOn(), c.on);
        EXPECT_EQ(
            music ? UserData::sharedUserData()->GetIsSoundOn() : UserData::sharedUserData()->GetIsMusicOn(),
            c.on)
            << "not stored";
        // An effects switch turned off cannot be heard clicking.
        EXPECT_EQ(played("btn") - clicks, c.click && (music || c.on) ? 1 : 0);
    }
}

TEST_F(LevelDialogsTest, ResumeClosesAfterTheAnimationWithOneNoticeAndTheLevelGoesOn) {
    ASSERT_NE(makeController(Level{}), nullptr);
    // Taps before the opening animation has ended do nothing.
    tapHud("main_pause_bt");
    qam_GamePauseLayer* dialog = controller->getPauseDialog();
    ASSERT_NE(dialog, nullptr);
    tap(centreOf(in(dialog, "btn_resume")));
    EXPECT_EQ(dialog->getChosenButton(), -1);
    runSeconds(0.5f);

    const engine::RefPtr<qam_GamePauseLayer> held(dialog);
    tap(centreOf(in(dialog, "btn_resume")));
    tap(centreOf(in(dialog, "btn_menu")));  // during the closing animation: ignored
    EXPECT_EQ(dialog->getChosenButton(), qam_GamePauseLayer::kResumeTag);
    EXPECT_TRUE(notices.empty());
    runSeconds(0.5f);
    EXPECT_EQ(notices, std::vector<std::string>{"pause_continue_msg"});
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(controller->getPauseDialog(), nullptr);
    EXPECT_EQ(host->callCount("hiddenNativeAd"), 1);
    EXPECT_TRUE(failedLevels().empty());
    EXPECT_TRUE(screens.empty());
    // The pause button works again.
    EXPECT_NE(pause(), nullptr);
}

TEST_F(LevelDialogsTest, MenuAndRetryLeaveAtOnceAndCountAsAFailedLevel) {
    struct Case {
        const char* button;
        const char* notice;
        bool toMap;  // the loading screen leads to the map
    };
    SubstituteHostSettings noGift;
    noGift.giftAdAvailable = false;  // a replay then leads into the level, not by the gift box
    useHost(noGift);
    for (const Case& c :
         {Case{"btn_menu", "pause_menu_msg", true}, Case{"btn_restart", "pause_replay_msg", false}}) {
        SCOPED_TRACE(c.button);
        notices.clear();
        screens.clear();
        MobClickCpp::reset();
        GlobalData::sharedGlobalData()->setGiftOrGame(false);
        ASSERT_NE(makeController(Level{}), nullptr);
        qam_GamePauseLayer* dialog = pause();
        ASSERT_NE(dialog, nullptr);
        const engine::RefPtr<qam_GamePauseLayer> held(dialog);
        engine::Widget* button = in(dialog, c.button);
        const engine::Vec2 at = centreOf(button);
        engine::TouchDispatcher& touches = director().getTouchDispatcher();
        touches.handleTouchBegan(0, at);
        runFrames(1);
        touches.handleTouchEnded(0, at);
        EXPECT_EQ(dialog->getParent(), nullptr) << "the dialog waited";
        tap(at);
        EXPECT_EQ(notices, std::vector<std::string>{c.notice});
        EXPECT_EQ(screens, std::vector<std::string>{"loading"});
        EXPECT_EQ(GlobalData::sharedGlobalData()->getGiftOrGame(), c.toMap);
        EXPECT_EQ(failedLevels(), std::vector<std::string>{"15"});
        controller->removeFromParent();
        controller = nullptr;
    }
}

TEST_F(LevelDialogsTest, WithTheEffectsOffThePauseDialogMakesNoClickAndLeavesThemOff) {
    sound()->SetIsMusicOn(false);
    ASSERT_NE(makeController(Level{}), nullptr);
    const int clicks = played("btn");
    const int cuts = engine::RecordingAudioBackend::installed()->stopAllCount();
    qam_GamePauseLayer* dialog = pause();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(played("btn"), clicks);
    EXPECT_EQ(engine::RecordingAudioBackend::installed()->stopAllCount(), cuts);
    EXPECT_FALSE(sound()->GetIsMusicOn());
    EXPECT_FALSE(UserData::sharedUserData()->GetIsMusicOn());
    EXPECT_EQ(dynamic_cast<engine::Slider*>(in(dialog, "Slider_sound"))->getPercent(), 10);
}

// --- the tutorial

TEST_F(LevelDialogsTest, TwoPicturePagesThenTheClosingAnimationAndOnlyThenTheBackKeyAndPauseWork) {
    // Level 8: the gem, then the gem's other colours.
    qam_LeadUi* overlay = openLevel(8);
    ASSERT_NE(overlay, nullptr);
    const engine::RefPtr<qam_LeadUi> held(overlay);
    EXPECT_FALSE(UserData::sharedUserData()->getIsYingdaoEnd());
    EXPECT_EQ(noticeOf(overlay), "Hit a gem with its own colour to break it.");
    EXPECT_TRUE(shows(overlay, "guid_pic_gem"));
    EXPECT_FALSE(shows(overlay, "guid_pic_gem2"));
    EXPECT_FALSE(shows(overlay, "guid_pic_aim"));
    EXPECT_EQ(played("ui_info_swoop"), 1);

    // The level waits: the back key and the pause button do nothing, the board hears nothing.
    controller->keyBackClicked();  // as the game scene hands it on
    tapHud("main_pause_bt");
    tap({360, 800});
    EXPECT_EQ(controller->getPauseDialog(), nullptr);
    EXPECT_EQ(probe->touches, 0);

    tapNext(overlay);
    EXPECT_EQ(overlay->getPageIndex(), 1);
    EXPECT_EQ(noticeOf(overlay), "Any other colour repaints the gem.");
    EXPECT_TRUE(shows(overlay, "guid_pic_gem2"));
    EXPECT_FALSE(shows(overlay, "guid_pic_gem"));
    runSeconds(0.1f);
    tapNext(overlay);
    EXPECT_TRUE(overlay->isFinished());
    EXPECT_EQ(overlay->getParent(), controller) << "gone before its closing animation";
    EXPECT_FALSE(UserData::sharedUserData()->getIsYingdaoEnd());
    // A shot now, during the closing animation, takes nothing away twice.
    controller->reduceBubble(1);
    EXPECT_EQ(overlay->getParent(), controller);
    runSeconds(0.5f);
    EXPECT_EQ(overlay->getParent(), nullptr);
    EXPECT_TRUE(UserData::sharedUserData()->getIsYingdaoEnd());

    controller->keyBackClicked();  // as the game scene hands it on
    EXPECT_NE(controller->getPauseDialog(), nullptr);
}

TEST_F(LevelDialogsTest, AFingerPageLetsTouchesThroughAndTheFirstShotClosesTheOverlay) {
    // Level 1: aiming, the star tiles, then the finger.
    qam_LeadUi* overlay = openLevel(1);
    ASSERT_NE(overlay, nullptr);
    const engine::RefPtr<qam_LeadUi> held(overlay);
    EXPECT_TRUE(shows(overlay, "guid_pic_aim"));
    tapNext(overlay);
    EXPECT_TRUE(shows(overlay, "guid_pic_tile"));
    runSeconds(0.1f);
    tapNext(overlay);
    ASSERT_TRUE(overlay->isFingerPage());
    ASSERT_NE(overlay->getFinger(), nullptr);
    EXPECT_EQ(overlay->getFinger()->getParent(), overlay);
    EXPECT_EQ(overlay->getFinger()->getPosition(), engine::Vec2(360, 640));
    EXPECT_FALSE(shows(overlay, "guid_main_pannel_pic"));
    EXPECT_FALSE(shows(overlay, "guid_skip_pic"));

    tap({360, 800});
    EXPECT_EQ(probe->touches, 1) << "the finger page kept the touch from the board";
    EXPECT_FALSE(UserData::sharedUserData()->getIsYingdaoEnd());
    controller->reduceBubble(1);
    EXPECT_EQ(overlay->getParent(), nullptr);
    EXPECT_EQ(overlay->getFinger(), nullptr);
    EXPECT_TRUE(UserData::sharedUserData()->getIsYingdaoEnd());
}

TEST_F(LevelDialogsTest, TheFirstShotClosesTheTutorialAtAnyPage) {
    qam_LeadUi* overlay = openLevel(1);
    ASSERT_NE(overlay, nullptr);
    const engine::RefPtr<qam_LeadUi> held(overlay);
    controller->reduceBubble(1);
    EXPECT_EQ(overlay->getParent(), nullptr);
    EXPECT_TRUE(UserData::sharedUserData()->getIsYingdaoEnd());
    tap({360, 800});
    EXPECT_EQ(probe->touches, 1);
}
