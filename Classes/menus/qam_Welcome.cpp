/*
 * Builds the main menu from its layout and turns finished taps into calls to the host, the sound
 * control or the delegate. init() loads and binds the widgets but leaves play, like and share
 * without touch; onEnter() enables them, subscribes to the closing notices and asks the host for
 * its icon. A tap passes through onWidgetTouch(), which sets busy_ and lets the button spring
 * back, and then act(), which works by tag. The state of the switches lives in qam_SoundControl,
 * and the check boxes only mirror it.
 */
#include "menus/qam_Welcome.h"

#include "data/UserData.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UILayer.h"
#include "menus/MenuScreen.h"
#include "menus/UiDelegate.h"
#include "shell/ButtonPress.h"
#include "shell/OpJni.h"
#include "shell/qam_SoundControl.h"

namespace {

constexpr float kPressedScale = 0.8f;
constexpr float kPressSeconds = 0.1f;
constexpr const char* kSettingsClosed = "set_close_msg";
constexpr const char* kFreeCoinsClosed = "free_coins_close_msg";

struct BoundWidget {
    const char* name;
    int tag;
};

// Ties each widget name in the layout to the tag that act() switches on. A further button needs a
// row here and a case in act(), and a case in bindWidgets() too if the panel keeps a pointer to
// it.
constexpr BoundWidget kWidgets[] = {
    {"btn_play", qam_Welcome::kPlayTag},           {"CheckBox_sound", qam_Welcome::kSoundBoxTag},
    {"CheckBox_music", qam_Welcome::kMusicBoxTag}, {"btn_like", qam_Welcome::kLikeTag},
    {"btn_share", qam_Welcome::kShareTag},         {"welcome_icon1", qam_Welcome::kIconTag},
};

void setTouchable(engine::Widget* widget, bool touchable) {
    if (widget) widget->setTouchEnabled(touchable);
}

}  // namespace

qam_Welcome* qam_Welcome::create() {
    auto* panel = new qam_Welcome();
    return engine::createAutoreleased(panel, panel->init());
}

bool qam_Welcome::init() {
    if (!Layer::init()) return false;
    addChild(menu_screen::fullScreenPicture(kBackground));

    engine::Widget* root = engine::LayoutReader::getInstance().widgetFromFile(kLayoutFile);
    if (!root) return false;
    menu_screen::centreLayout(root);
    uiLayer_ = engine::UILayer::create();
    uiLayer_->addWidget(root);
    addChild(uiLayer_);
    // The widgets are looked up by name through uiLayer_, so the layout must already have been
    // added to it.
    bindWidgets();

    // These stay off until onEnter(), so a panel that is built but not yet on show does not react.
    // A button the layout lacks is null and is skipped.
    setTouchable(play_, false);
    setTouchable(like_, false);
    setTouchable(share_, false);
    // A panel made here means no level is chosen: the level map then centres on the highest
    // unlocked level.
    UserData::sharedUserData()->currentLevel = 0;
    return true;
}

void qam_Welcome::bindWidgets() {
    for (const BoundWidget& bound : kWidgets) {
        engine::Widget* widget = uiLayer_->getWidgetByName(bound.name);
        if (!widget) {
            engine::log("main menu: %s has no widget '%s'; the menu goes without it", kLayoutFile,
                        bound.name);
            // The member pointer for a missing widget stays null, and its later uses check for
            // that.
            continue;
        }
        widget->setTag(bound.tag);
        widget->setTouchListener(
            [this](engine::Widget* sender, engine::TouchEventType type) { onWidgetTouch(sender, type); });
        switch (bound.tag) {
            case kPlayTag:
                play_ = widget;
                break;
            case kLikeTag:
                like_ = widget;
                break;
            case kShareTag:
                share_ = widget;
                break;
            case kMusicBoxTag:
                // A widget of another type leaves this null: showSwitches() then skips it, while
                // its tap still reaches act() through the tag.
                musicBox_ = dynamic_cast<engine::CheckBox*>(widget);
                break;
            case kSoundBoxTag:
                soundBox_ = dynamic_cast<engine::CheckBox*>(widget);
                break;
            case kIconTag:
                // The picture in the layout is hidden; onEnter() asks the host to show its icon
                // instead.
                widget->setVisible(false);
                break;
        }
    }
    // A tap flips a check box by itself, even one this panel ignores; the box is put back to what
    // the switch says at once, and the tap's action switches it (and the box) a moment later.
    for (engine::CheckBox* box : {musicBox_, soundBox_}) {
        if (box) box->setSelectionListener([this](engine::CheckBox*, bool) { showSwitches(); });
    }
    showSwitches();
}

void qam_Welcome::showSwitches() {
    const qam_SoundControl* sound = qam_SoundControl::sharedSoundControl();
    if (soundBox_) soundBox_->setSelectedState(!sound->GetIsMusicOn());
    if (musicBox_) musicBox_->setSelectedState(!sound->GetIsSoundOn());
}

void qam_Welcome::onEnter() {
    Layer::onEnter();
    engine::NotificationCenter& notices = engine::NotificationCenter::getInstance();
    // Either notice ends the busy state, so the menu takes taps again once that dialog reports
    // that it has closed.
    notices.addObserver(
        this, [this](engine::Ref*) { busy_ = false; }, kSettingsClosed);
    notices.addObserver(
        this, [this](engine::Ref*) { busy_ = false; }, kFreeCoinsClosed);
    setTouchable(play_, true);
    setTouchable(like_, true);
    setTouchable(share_, true);
    if (OpJni::hasIcon()) OpJni::showIcon(kIconPlace[0], kIconPlace[1], kIconPlace[2], kIconPlace[3]);
    scheduleOnce([](float) { OpJni::callStartRewardAwaken(); }, kStartRewardDelay, "start reward awaken");
}

void qam_Welcome::onExit() {
    // The observers capture a bare pointer to this panel, so they must be gone before the panel
    // can be destroyed. onEnter() adds them again.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    Layer::onExit();
}

// busy_ is tested before the press is handled, so a second button cannot start its own press while
// the first one waits for its action. It is set before the spring-back starts and cleared at the
// end of act().
void qam_Welcome::onWidgetTouch(engine::Widget* widget, engine::TouchEventType type) {
    if (busy_) return;
    if (!button_press::released(widget, type, kPressedScale, kPressSeconds)) return;
    qam_SoundControl::sharedSoundControl()->playEffect("btn");
    busy_ = true;
    const int tag = widget->getTag();
    // The button returns from 0.8 to full size in 0.1 s, and only then does the action run. The
    // tag is copied beforehand, so the callback does not need the widget.
    button_press::scaleTo(widget, 1.f, kPressSeconds, engine::CallFunc::create([this, tag] { act(tag); }));
}

void qam_Welcome::act(int tag) {
    qam_SoundControl* sound = qam_SoundControl::sharedSoundControl();
    switch (tag) {
        case kPlayTag:
            // Stays busy: the main scene replaces this panel.
            if (delegate_) {
                delegate_->removeThisNode(UiDelegate::kOpenLevelMap, this);
            } else {
                removeFromParent();
            }
            return;
        case kSoundBoxTag:
            sound->SetIsMusicOn(!sound->GetIsMusicOn());
            break;
        case kMusicBoxTag:
            sound->SetIsSoundOn(!sound->GetIsSoundOn());
            break;
        case kLikeTag:
            OpJni::callToMarket();
            break;
        case kShareTag:
            OpJni::callShare();
            break;
        case kIconTag:
            OpJni::iconClick();
            break;
    }
    // Reached by the cases that break, not by play. A switch that was on had a clear box; after
    // the flip it is off, and this call selects the box.
    showSwitches();
    busy_ = false;
}
