/*
 * Runs a dialog whose three buttons share one path: onButton waits for a tap to end, sets busy_
 * and starts the spring-back, and the end of that animation calls act with the button's tag. init
 * builds the layout with two of the buttons deaf to touches, and onEnterTransitionDidFinish wakes
 * them after the "Add" animation. Closing plays "Remove" and ends in setOverCallBack, which posts
 * the notice and has the panel removed.
 */
#include "menus/qam_videoFreeCoinsLayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/UILayer.h"
#include "menus/MenuScreen.h"
#include "menus/UiDelegate.h"
#include "shell/ButtonPress.h"
#include "shell/OpJni.h"
#include "shell/qam_SoundControl.h"

namespace {

constexpr const char* kAnimationFile = "FreeCoins_UI.ExportJson";
constexpr const char* kClosedNotice = "free_coins_close_msg";
constexpr float kPressedScale = 0.8f;
constexpr float kPressSeconds = 0.1f;

}  // namespace

qam_videoFreeCoinsLayer* qam_videoFreeCoinsLayer::create() {
    auto* panel = new qam_videoFreeCoinsLayer();
    return engine::createAutoreleased(panel, panel->init());
}

bool qam_videoFreeCoinsLayer::init() {
    if (!DialogLayer::init()) return false;
    setTag(kTag);
    qam_SoundControl::sharedSoundControl()->playEffect("target");
    uiLayer_ = menu_screen::addCentredLayout(this, kLayoutFile, kLayoutZOrder);
    if (!uiLayer_) return false;
    offer_ = bindButton("btn_offer", kOfferTag);
    close_ = bindButton("btn_close", kCloseTag);
    video_ = bindButton("btn_free", kVideoTag);
    OpJni::WindowEvent(OpJni::hasOffer() ? "PRE_SHOW_WINDOW" : "PRE_SHOW_WINDOW_NO_TASK");
    // A close tap during the entrance would start "Remove" while "Add" still plays, so close and
    // video wait for its end. The offer button is live at once. Either pointer is null when the
    // layout lacks that button.
    for (engine::Widget* waiting : {video_, close_}) {
        if (waiting) waiting->setTouchEnabled(false);
    }
    refreshShow();
    return true;
}

// The tag given here is what act later switches on. A missing button is only logged, so the panel
// still opens without it.
engine::Widget* qam_videoFreeCoinsLayer::bindButton(const char* name, int tag) {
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

// Samples the host once per call, so the button can be out of date by the time it is tapped; act
// therefore asks the host again.
void qam_videoFreeCoinsLayer::refreshShow() {
    if (video_) video_->setEnabled(OpJni::callIsVideoReady());
}

void qam_videoFreeCoinsLayer::onEnterTransitionDidFinish() {
    DialogLayer::onEnterTransitionDidFinish();
    auto ready = [this] {
        for (engine::Widget* waiting : {video_, close_}) {
            if (waiting) waiting->setTouchEnabled(true);
        }
    };
    // When play returns false the callback is run by hand, otherwise video and close would stay
    // untouchable.
    if (!engine::LayoutAnimationManager::getInstance().play(kAnimationFile, "Add", ready)) ready();
}

void qam_videoFreeCoinsLayer::onButton(engine::Widget* button, engine::TouchEventType type) {
    // Checked before released, because a new press on the same button would replace the running
    // spring-back together with its callback; act would then never run and busy_ would stay true.
    if (busy_) return;
    if (!button_press::released(button, type, kPressedScale, kPressSeconds)) return;
    qam_SoundControl::sharedSoundControl()->playEffect("btn");
    // Until the button's spring-back has run its action, further taps are ignored.
    busy_ = true;
    const int tag = button->getTag();
    button_press::scaleTo(button, 1.f, kPressSeconds, engine::CallFunc::create([this, tag] { act(tag); }));
}

void qam_videoFreeCoinsLayer::act(int tag) {
    switch (tag) {
        case kVideoTag:
            // The panel stays open after a video or offer tap, so it accepts taps again at once.
            // The close case leaves busy_ set, which blocks taps while "Remove" plays.
            busy_ = false;
            OpJni::WindowEvent("PRE_CLICK_VIDEO");
            if (OpJni::callIsVideoReady()) {
                OpJni::callVideoPlay();
            } else if (delegate_) {
                // The video went away since the panel looked: the loading panel waits for one.
                delegate_->removeThisNode(UiDelegate::kOpenVideoLoading, this);
            }
            break;
        case kOfferTag:
            busy_ = false;
            OpJni::WindowEvent("PRE_CLICK_OFFER");
            OpJni::callOfferWall();
            break;
        case kCloseTag:
            OpJni::WindowEvent("PRE_CLICK_CLOSE");
            if (!engine::LayoutAnimationManager::getInstance().play(kAnimationFile, "Remove",
                                                                    [this] { setOverCallBack(); })) {
                setOverCallBack();
            }
            break;
        default:
            busy_ = false;
            break;
    }
}

void qam_videoFreeCoinsLayer::setOverCallBack() {
    // Observers of the notice or the removal may drop the last other reference to the panel; this
    // one keeps its members valid until the function returns.
    const engine::RefPtr<qam_videoFreeCoinsLayer> keep(this);
    engine::NotificationCenter::getInstance().postNotification(kClosedNotice);
    busy_ = false;
    if (delegate_) {
        delegate_->removeThisNode(UiDelegate::kFreeCoinsClosed, this);
    } else {
        removeFromParent();
    }
}
