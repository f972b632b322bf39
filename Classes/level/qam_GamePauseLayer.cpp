/*
 * Builds the pause dialog from its layout, ties its buttons and sliders to handlers, and turns the
 * player's choice into a notification. After init() the buttons are dead; they come alive once the
 * opening animation is over. A tap then runs through onButton() to act(), which either leaves at
 * once or plays the closing animation and ends in closeDialog(). Slider moves bypass that path and
 * write straight to the shared sound control.
 */
#include "level/qam_GamePauseLayer.h"

#include <string>

#include "data/UserData.h"
#include "engine/base/Log.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UILayer.h"
#include "level/NativeAdPlace.h"
#include "level/qam_GameBubbleLayer.h"
#include "shell/ButtonPress.h"
#include "shell/MobClickCpp.h"
#include "shell/OpJni.h"
#include "shell/qam_SoundControl.h"

namespace {

constexpr const char* kAnimationFile = "Paused_UI.ExportJson";
constexpr float kPressedScale = 0.8f;
constexpr float kPressSeconds = 0.03f;

// Maps a slider position to one of the two resting places: 50 gives 10 and 51 gives 92. The border
// must agree with the percent > 50 test in onSliderChanged(), or the knob would rest on one side
// while the stored switch says the other.
int snapped(int percent) {
    return percent < 51 ? qam_GamePauseLayer::kOffPercent : qam_GamePauseLayer::kOnPercent;
}

const char* noticeFor(int tag) {
    switch (tag) {
        case qam_GamePauseLayer::kRestartTag:
            return "pause_replay_msg";
        case qam_GamePauseLayer::kResumeTag:
            return "pause_continue_msg";
        default:
            return "pause_menu_msg";
    }
}

qam_SoundControl* sound() {
    return qam_SoundControl::sharedSoundControl();
}

}  // namespace

qam_GamePauseLayer* qam_GamePauseLayer::create() {
    auto* dialog = new qam_GamePauseLayer();
    return engine::createAutoreleased(dialog, dialog->init());
}

bool qam_GamePauseLayer::init() {
    if (!DialogLayer::init()) return false;
    sound()->playEffect("target");
    engine::Widget* root = engine::LayoutReader::getInstance().widgetFromFile(kLayoutFile);
    if (!root) return false;
    uiLayer_ = engine::UILayer::create();
    uiLayer_->addWidget(root);
    addTouchLayer(uiLayer_, kLayoutZOrder);
    // Bound ahead of the other two because place() below takes this button as an argument.
    buttons_[0] = bindButton("btn_menu", kMenuTag);

    // The opening sound is cut short: the click below is the one the player hears. The effects
    // switch is the player's and is not touched for it.
    const bool effectsOn = sound()->GetIsMusicOn();
    if (effectsOn) sound()->stopEffects();
    layoutShift_ = NativeAdPlace::place(uiLayer_, kAdPage, uiLayer_->getWidgetByName("paused_panel"),
                                        uiLayer_->getWidgetByName("Panel_btn_menu"), buttons_[0]);
    if (effectsOn) sound()->playEffect("btn");
    OpJni::onEvent("into_pause", "into_pause", 1);

    buttons_[1] = bindButton("btn_restart", kRestartTag);
    buttons_[2] = bindButton("btn_resume", kResumeTag);
    // The getters read crosswise: the music slider follows GetIsSoundOn() and the effects slider
    // GetIsMusicOn(). onSliderChanged() uses the same pairing, so change both places together.
    musicSlider_ = bindSlider("Slider_music", kMusicSliderTag, sound()->GetIsSoundOn());
    soundSlider_ = bindSlider("Slider_sound", kSoundSliderTag, sound()->GetIsMusicOn());
    // dynamic_cast gives null for a missing widget and for one of another type, so both cases end
    // in the log line.
    if (auto* level = dynamic_cast<engine::AtlasLabel*>(uiLayer_->getWidgetByName("AtlasLabel_27"))) {
        level->setStringValue(std::to_string(UserData::sharedUserData()->currentLevel));
    } else {
        engine::log("%s: atlas label AtlasLabel_27 is missing; the level number is not shown", kLayoutFile);
    }
    // Taps wait for the opening animation; onEnterTransitionDidFinish() lifts this.
    setButtonsTouchable(false);
    return true;
}

engine::Widget* qam_GamePauseLayer::bindButton(const char* name, int tag) {
    engine::Widget* button = uiLayer_->getWidgetByName(name);
    if (!button) {
        engine::log("%s: button %s is missing", kLayoutFile, name);
        return nullptr;
    }
    button->setTag(tag);
    button->setTouchListener(
        [this](engine::Widget* sender, engine::TouchEventType type) { onButton(sender, type); });
    return button;
}

engine::Slider* qam_GamePauseLayer::bindSlider(const char* name, int tag, bool on) {
    auto* slider = dynamic_cast<engine::Slider*>(uiLayer_->getWidgetByName(name));
    if (!slider) {
        engine::log("%s: slider %s is missing", kLayoutFile, name);
        return nullptr;
    }
    slider->setTag(tag);
    slider->setPercent(on ? kOnPercent : kOffPercent);
    slider->setPercentListener(
        [this](engine::Slider* sender, int percent) { onSliderChanged(sender, percent); });
    // Every touch event leaves the slider at rest on one of its two places.
    slider->setTouchListener([](engine::Widget* sender, engine::TouchEventType) {
        auto* touched = static_cast<engine::Slider*>(sender);
        touched->setPercent(snapped(touched->getPercent()));
    });
    return slider;
}

void qam_GamePauseLayer::setButtonsTouchable(bool touchable) {
    for (engine::Widget* button : buttons_) {
        if (button) button->setTouchEnabled(touchable);
    }
}

void qam_GamePauseLayer::onEnterTransitionDidFinish() {
    DialogLayer::onEnterTransitionDidFinish();
    // When play() returns false the callback is not relied on and the buttons are enabled
    // directly; otherwise the dialog could not be left.
    if (!engine::LayoutAnimationManager::getInstance().play(kAnimationFile, "Add",
                                                            [this] { setButtonsTouchable(true); })) {
        setButtonsTouchable(true);
    }
}

// Stores a switch only when the move crosses the middle. Dragging from 92 to 60 keeps it on, so
// nothing is stored, no click sounds and the knob returns to 92; dragging to 40 turns it off and
// sends the knob to 10.
void qam_GamePauseLayer::onSliderChanged(engine::Slider* slider, int percent) {
    const bool on = percent > 50;
    bool changed = false;
    if (slider == musicSlider_ && on != sound()->GetIsSoundOn()) {
        sound()->SetIsSoundOn(on);
        changed = true;
    } else if (slider == soundSlider_ && on != sound()->GetIsMusicOn()) {
        sound()->SetIsMusicOn(on);
        changed = true;
    }
    slider->setPercent(snapped(percent));
    if (changed) sound()->playEffect("btn");
}

void qam_GamePauseLayer::onButton(engine::Widget* button, engine::TouchEventType type) {
    if (busy_) return;
    if (!button_press::released(button, type, kPressedScale, kPressSeconds)) return;
    sound()->playEffect("btn");
    // Set before act() and not cleared again, so further taps are ignored while the closing
    // animation runs.
    busy_ = true;
    button_press::scaleTo(button, 1.f, kPressSeconds);
    act(button->getTag());
}

void qam_GamePauseLayer::act(int tag) {
    OpJni::hiddenNativeAd();
    // closeDialog() may run later, from the animation's callback, and reads the choice from here.
    chosen_ = tag;
    if (tag == kResumeTag) {
        if (!engine::LayoutAnimationManager::getInstance().play(kAnimationFile, "Remove",
                                                                [this] { closeDialog(); })) {
            closeDialog();
        }
        return;
    }
    // Leaving the level from here, to the map or into it again, is a failed level.
    const int level = UserData::sharedUserData()->currentLevel;
    OpJni::umengFialLevel(level);
    MobClickCpp::failLevel(std::to_string(level));
    // An observer of the notice may drop the dialog; this reference keeps the object alive until
    // removeFromParent() has returned.
    const engine::RefPtr<qam_GamePauseLayer> keep(this);
    engine::NotificationCenter::getInstance().postNotification(noticeFor(tag));
    removeFromParent();
}

void qam_GamePauseLayer::closeDialog() {
    const engine::RefPtr<qam_GamePauseLayer> keep(this);
    engine::NotificationCenter::getInstance().postNotification(noticeFor(chosen_));
    if (controller_) controller_->forgetPauseDialog();
    removeFromParent();
}
