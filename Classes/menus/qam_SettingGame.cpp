/*
 * Runs the settings dialog from its opening animation to its removal. The widgets are bound and
 * set from the shared sound control, then stay untouchable until the "Add" animation ends. Slider
 * moves write straight to the sound control, so closing has nothing to save. Closing plays
 * "Remove" and ends in setOverCallBack(), which can also be called directly to skip the animation.
 */
#include "menus/qam_SettingGame.h"

#include "engine/base/Log.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UILayer.h"
#include "menus/MenuScreen.h"
#include "menus/UiDelegate.h"
#include "shell/ButtonPress.h"
#include "shell/qam_SoundControl.h"

namespace {

constexpr const char* kAnimationFile = "SettingUi_1.json";
constexpr const char* kClosedNotice = "set_close_msg";
constexpr float kPressedScale = 0.8f;
constexpr float kPressSeconds = 0.03f;

// The border lies between 50 and 51: 50 rests at 20, 51 at 80. onSliderChanged() tests for the
// same border with percent > 50, so the two must change together.
int snapped(int percent) {
    return percent < 51 ? qam_SettingGame::kOffPercent : qam_SettingGame::kOnPercent;
}

}  // namespace

qam_SettingGame* qam_SettingGame::create() {
    auto* dialog = new qam_SettingGame();
    return engine::createAutoreleased(dialog, dialog->init());
}

// Binding comes before refresh(), which needs the slider pointers. Without the layout init()
// fails, while a single missing widget is tolerated.
bool qam_SettingGame::init() {
    if (!DialogLayer::init()) return false;
    uiLayer_ = menu_screen::addCentredLayout(this, kLayoutFile, kLayoutZOrder);
    if (!uiLayer_) return false;
    bindWidgets();
    refresh();
    setWidgetsTouchable(false);
    return true;
}

void qam_SettingGame::bindWidgets() {
    close_ = uiLayer_->getWidgetByName("set_close_bt");
    musicSlider_ = dynamic_cast<engine::Slider*>(uiLayer_->getWidgetByName("set_music_slider"));
    soundSlider_ = dynamic_cast<engine::Slider*>(uiLayer_->getWidgetByName("set_sound_slider"));
    if (close_) {
        close_->setTag(kCloseTag);
        close_->setTouchListener(
            [this](engine::Widget* sender, engine::TouchEventType type) { onCloseTouch(sender, type); });
    } else {
        // The back key still closes the dialog.
        engine::log("settings: %s has no widget 'set_close_bt'", kLayoutFile);
    }
    // The sliders may be null here, so the name is carried along for the log.
    struct Bound {
        engine::Slider* slider;
        const char* name;
        int tag;
    };
    for (const Bound& bound : {Bound{musicSlider_, "set_music_slider", kMusicSliderTag},
                               Bound{soundSlider_, "set_sound_slider", kSoundSliderTag}}) {
        if (!bound.slider) {
            engine::log("settings: %s has no slider '%s'", kLayoutFile, bound.name);
            continue;
        }
        bound.slider->setTag(bound.tag);
        bound.slider->setPercentListener(
            [this](engine::Slider* slider, int percent) { onSliderChanged(slider, percent); });
        // Every touch event leaves the slider at rest on one of its two places.
        bound.slider->setTouchListener([](engine::Widget* sender, engine::TouchEventType) {
            auto* slider = static_cast<engine::Slider*>(sender);
            slider->setPercent(snapped(slider->getPercent()));
        });
    }
}

// The music slider goes with the IsSoundOn flag and the sound slider with IsMusicOn.
// onSliderChanged() uses the same pairing; changing it in one place only would make a slider show
// the other one's state.
void qam_SettingGame::refresh() {
    const qam_SoundControl* sound = qam_SoundControl::sharedSoundControl();
    if (musicSlider_) musicSlider_->setPercent(sound->GetIsSoundOn() ? kOnPercent : kOffPercent);
    if (soundSlider_) soundSlider_->setPercent(sound->GetIsMusicOn() ? kOnPercent : kOffPercent);
}

void qam_SettingGame::setWidgetsTouchable(bool touchable) {
    for (engine::Widget* widget :
         {close_, static_cast<engine::Widget*>(musicSlider_), static_cast<engine::Widget*>(soundSlider_)}) {
        if (widget) widget->setTouchEnabled(touchable);
    }
}

void qam_SettingGame::onEnterTransitionDidFinish() {
    DialogLayer::onEnterTransitionDidFinish();
    // If the animation cannot be played, the widgets are released at once; otherwise the dialog
    // would stay deaf to touches.
    if (!engine::LayoutAnimationManager::getInstance().play(kAnimationFile, "Add",
                                                            [this] { setWidgetsTouchable(true); })) {
        setWidgetsTouchable(true);
    }
}

// The flag is written only when the switch really flips, so a drag from 60 to 70 makes no sound.
// With the switch on, a drag to 45 turns it off and sets the slider to 20.
void qam_SettingGame::onSliderChanged(engine::Slider* slider, int percent) {
    qam_SoundControl* sound = qam_SoundControl::sharedSoundControl();
    const bool on = percent > 50;
    bool changed = false;
    if (slider == musicSlider_ && on != sound->GetIsSoundOn()) {
        sound->SetIsSoundOn(on);
        changed = true;
    } else if (slider == soundSlider_ && on != sound->GetIsMusicOn()) {
        sound->SetIsMusicOn(on);
        changed = true;
    }
    slider->setPercent(snapped(percent));
    // The click comes after the flag is stored, so it is played under the new setting.
    if (changed) sound->playEffect("btn");
}

void qam_SettingGame::onCloseTouch(engine::Widget* button, engine::TouchEventType type) {
    if (!button_press::released(button, type, kPressedScale, kPressSeconds)) return;
    qam_SoundControl::sharedSoundControl()->playEffect("btn");
    // A second release during the "Remove" animation still clicks, but must not start the closing
    // again, or the notice would be posted twice.
    if (busy_) return;
    busy_ = true;
    // When the animation cannot be played, the dialog closes immediately instead of waiting for a
    // callback.
    if (!engine::LayoutAnimationManager::getInstance().play(kAnimationFile, "Remove",
                                                            [this] { setOverCallBack(); })) {
        setOverCallBack();
    }
}

// Removal may destroy this dialog, so it comes last, after the notice is posted and busy_ is
// cleared; no member may be touched after it.
void qam_SettingGame::setOverCallBack() {
    engine::NotificationCenter::getInstance().postNotification(kClosedNotice);
    busy_ = false;
    if (delegate_) {
        delegate_->removeThisNode(UiDelegate::kSettingsClosed, this);
    } else {
        removeFromParent();
    }
}
