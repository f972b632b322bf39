/*
 * Builds the win or the lose dialog from one flag and takes it from showing to a single posted
 * choice. Entering silences the music and reports the result; once the transition is over the
 * layout animates in, and a win also schedules its star lights. A tap stores the button's tag in
 * chosen_ and sets busy_, the closing animation runs, and closeDialog turns the tag into a
 * notification and removes the dialog.
 */
#include "level/qam_ResultGameLayer.h"

#include <string>

#include "data/UserData.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataCache.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/Widget.h"
#include "level/NativeAdPlace.h"
#include "shell/ButtonPress.h"
#include "shell/GlobalData.h"
#include "shell/MobClickCpp.h"
#include "shell/OpJni.h"
#include "shell/qam_SoundControl.h"

namespace {

constexpr float kPressedScale = 0.8f;
constexpr float kPressTime = 0.03f;
const char* const kStarPictures[3] = {"win_1star", "win_2star", "win_3star"};
const char* const kStarAnchors[3] = {"win_1star_2", "win_2star_2", "win_3star_2"};
const char* const kStarEffects[3] = {"star1", "star2", "star3"};

void play(const char* effect) {
    qam_SoundControl::sharedSoundControl()->playEffect(effect);
}

const engine::Size& visibleSize() {
    return engine::Director::getInstance().getVisibleSize();
}

int currentLevel() {
    return UserData::sharedUserData()->currentLevel;
}

// The menu message also covers any tag without a case, including the -1 that chosen_ holds before
// a tap.
const char* messageFor(int tag) {
    switch (tag) {
        case qam_ResultGameLayer::kRestartTag:
            return "result_replay_msg";
        case qam_ResultGameLayer::kNextTag:
            return "result_next_msg";
        default:
            return "result_menu_msg";
    }
}

}  // namespace

qam_ResultGameLayer* qam_ResultGameLayer::create() {
    auto* dialog = new qam_ResultGameLayer();
    return engine::createAutoreleased(dialog, dialog->init());
}

bool qam_ResultGameLayer::init() {
    if (!DialogLayer::init()) return false;
    // Has to be set before the layout is read, since layoutFile() chooses by win_. The star
    // armature is loaded only on a win because the lose dialog lights no stars.
    win_ = GlobalData::sharedGlobalData()->getGameWin();
    if (win_) engine::ArmatureDataCache::getInstance().addArmatureFile(kStarArmatureFile);
    engine::Widget* root = engine::LayoutReader::getInstance().widgetFromFile(layoutFile());
    if (!root) return false;
    play("target");
    layout_ = engine::UILayer::create();
    layout_->addWidget(root);
    addTouchLayer(layout_);

    play("btn");
    if (win_) {
        bindButton("btn_next", kNextTag);
        // The shift is kept because the star lights are children of the dialog, not of the layout,
        // so showStarLight has to follow the move itself.
        layoutShift_ = placeAd("PAGE_SUCCESS", "win_panel", "Panel_btn_next", "btn_next");
    } else {
        bindButton("btn_restart", kRestartTag);
        placeAd("PAGE_FAIL", "lose_panel", "Panel_btn_restart", "btn_restart");
    }
    bindButton("btn_menu", kMenuTag);
    OpJni::setLevel(currentLevel());
    refreshShow();
    return true;
}

// Gives null for an unknown name and also while layout_ is not yet set, logging either case;
// callers have to cope with null.
engine::Widget* qam_ResultGameLayer::widget(const char* name) const {
    engine::Widget* found = layout_ ? layout_->getWidgetByName(name) : nullptr;
    if (!found) engine::log("%s: widget %s is missing", layoutFile(), name);
    return found;
}

float qam_ResultGameLayer::panelBase(const char* panel) const {
    return NativeAdPlace::panelBase(widget(panel));
}

float qam_ResultGameLayer::placeAd(const char* page, const char* panel, const char* buttonPanel,
                                   const char* button) {
    return NativeAdPlace::place(layout_, page, widget(panel), widget(buttonPanel), widget(button));
}

// The tag set here is what onButton later stores in chosen_ and messageFor translates. A missing
// button just leaves the dialog without that choice.
void qam_ResultGameLayer::bindButton(const char* name, int tag) {
    engine::Widget* button = widget(name);
    if (!button) return;
    button->setTag(tag);
    button->setTouchListener(
        [this](engine::Widget* sender, engine::TouchEventType type) { onButton(sender, type); });
}

void qam_ResultGameLayer::refreshShow() {
    int score = 0;
    int stars = 0;
    GlobalData::sharedGlobalData()->getCurrentGainScoreandStar(score, stars);
    if (win_) {
        for (int i = 0; i < 3; ++i) {
            if (engine::Widget* star = widget(kStarPictures[i])) star->setVisible(stars >= i + 1);
        }
    }
    if (auto* label = dynamic_cast<engine::AtlasLabel*>(widget("score"))) {
        label->setStringValue(std::to_string(score));
    }
}

void qam_ResultGameLayer::onEnter() {
    DialogLayer::onEnter();
    // Quiet while the dialog shows; the player's stored switch is left as it is.
    qam_SoundControl::sharedSoundControl()->silenceMusic(true);
    const int level = currentLevel();
    const char* event = nullptr;
    if (win_) {
        MobClickCpp::finishLevel(std::to_string(level));
        OpJni::umengFinishLevel(level);
        event = "win_level";
    } else {
        MobClickCpp::failLevel(std::to_string(level));
        OpJni::umengFialLevel(level);
        event = "fail_level";
    }
    OpJni::onEvent(event, "level_id", level);
}

void qam_ResultGameLayer::onEnterTransitionDidFinish() {
    DialogLayer::onEnterTransitionDidFinish();
    // When the node enters again, the animations, sounds and star timers are not started a second
    // time.
    if (entered_) return;
    entered_ = true;
    engine::LayoutAnimationManager& animations = engine::LayoutAnimationManager::getInstance();
    animations.play(layoutFile(), "Add");
    if (!win_) {
        play("lose");
        return;
    }
    const std::string file = layoutFile();
    // The callback holds its own copy of the file name and not the dialog, so it stays valid if
    // the dialog has gone by the time "star" ends.
    animations.play(file, "star", [file] { engine::LayoutAnimationManager::getInstance().play(file, "on"); });
    play("win");
    int score = 0;
    int stars = 0;
    GlobalData::sharedGlobalData()->getCurrentGainScoreandStar(score, stars);
    // Stars light at 0.2, 0.7 and 1.2 seconds, from star x 0.5 - 0.3. The number in the key tells
    // the timers apart, and the bound of 3 keeps showStarLight inside its three-element tables.
    for (int star = 1; star <= stars && star <= 3; ++star) {
        scheduleOnce([this, star](float) { showStarLight(star); }, star * 0.5f - 0.3f,
                     "star_light_" + std::to_string(star));
    }
}

void qam_ResultGameLayer::showStarLight(int star) {
    play(kStarEffects[star - 1]);
    const engine::Widget* anchor = widget(kStarAnchors[star - 1]);
    const engine::Widget* panel = widget("win_panel");
    const engine::Widget* stars = widget("Panel_star");
    // Adds up the anchor's offsets to find its place on the screen: x starts at the middle of the
    // visible window, y at the panel's base. A layout moved down by 40 lowers the light by 40 too.
    // A missing widget counts as offset 0 or scale 1, so the light is still added.
    const float x = visibleSize().width * 0.5f +
                    (anchor ? anchor->getPositionX() : 0.f) * (panel ? panel->getScaleX() : 1.f);
    const float y = panelBase("win_panel") + (anchor ? anchor->getPositionY() : 0.f) +
                    (stars ? stars->getPositionY() : 0.f) - layoutShift_;
    engine::Node* holder = engine::Node::create();
    holder->setPosition(x, y);
    if (engine::Armature* light = engine::Armature::create(kStarArmature)) {
        light->getAnimation()->play(kStarLight);
        holder->addChild(light);
    }
    addChild(holder, kStarLightZOrder);
}

void qam_ResultGameLayer::onButton(engine::Widget* button, engine::TouchEventType type) {
    if (busy_) return;
    qam_SoundControl::sharedSoundControl()->silenceMusic(false);
    if (!button_press::released(button, type, kPressedScale, kPressTime)) return;
    play("btn");
    // Set before the animation starts, so that taps during it are ignored. If play reports false,
    // the dialog closes at once instead of waiting for the callback.
    busy_ = true;
    chosen_ = button->getTag();
    if (!engine::LayoutAnimationManager::getInstance().play(layoutFile(), "Remove",
                                                            [this] { closeDialog(); })) {
        closeDialog();
    }
}

void qam_ResultGameLayer::closeDialog() {
    // Keeps the dialog alive to the end of this method, as an observer of the notification or
    // removeFromParent may drop the last other reference.
    const engine::RefPtr<qam_ResultGameLayer> keep(this);
    OpJni::hiddenNativeAd();
    engine::NotificationCenter::getInstance().postNotification(messageFor(chosen_));
    removeFromParent();
}

void qam_ResultGameLayer::onExit() {
    // Gone, for whatever reason: the music is the player's again. At the end of the run the sound
    // control may be gone already; it is not made again for this.
    if (qam_SoundControl* sound = qam_SoundControl::existingInstance()) sound->silenceMusic(false);
    DialogLayer::onExit();
}
