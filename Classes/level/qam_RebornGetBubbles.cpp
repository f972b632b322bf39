/*
 * Runs a timed offer: a bar falls from 100 while the player may ask for a video or close. Taps go
 * through onButton(), which waits for the press animation, to act(). The close button and the end
 * of the countdown both lead to closelayer(), which puts the result layer on the running scene and
 * removes the offer. Asking for a video stops the countdown, and the buttons take taps again after
 * a delay.
 */
#include "level/qam_RebornGetBubbles.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/Widget.h"
#include "level/qam_GameBubbleLayer.h"
#include "level/qam_ResultGameLayer.h"
#include "shell/ButtonPress.h"
#include "shell/GlobalData.h"
#include "shell/OpJni.h"
#include "shell/qam_SoundControl.h"

namespace {

constexpr const char* kCountdownKey = "countdown";
constexpr const char* kRearmKey = "rearm";
constexpr float kPressTime = 0.1f;
// The video button rests smaller than the close button.
constexpr float kVideoPressed = 0.55f;
constexpr float kVideoRest = 0.75f;
constexpr float kClosePressed = 0.8f;
// At or below this the offer is about to close: a video is no longer asked for.
constexpr float kLastVideoPercent = 2;

}  // namespace

qam_RebornGetBubbles* qam_RebornGetBubbles::create() {
    auto* offer = new qam_RebornGetBubbles();
    return engine::createAutoreleased(offer, offer->init());
}

bool qam_RebornGetBubbles::init() {
    if (!DialogLayer::init()) return false;
    engine::Widget* root = engine::LayoutReader::getInstance().widgetFromFile(kLayout);
    if (!root) return false;
    layout_ = engine::UILayer::create();
    layout_->addWidget(root);
    const engine::Size& visible = engine::Director::getInstance().getVisibleSize();
    layout_->setPosition((visible.width - qam_ResultGameLayer::kDesignWidth) * 0.5f,
                         (visible.height - qam_ResultGameLayer::kDesignHeight) * 0.5f);
    addTouchLayer(layout_, kLayoutZOrder);

    auto listen = [this](engine::Widget* sender, engine::TouchEventType type) { onButton(sender, type); };
    video_ = layout_->getWidgetByName("btn_free");
    if (video_) {
        video_->setTag(kVideoTag);
        video_->setTouchListener(listen);
        if (OpJni::callIsVideoReady()) {
            video_->setVisible(true);
            video_->setEnabled(true);
        }
    } else {
        engine::log("%s: widget btn_free is missing; no video can be asked for", kLayout);
    }
    // Stands in for the bar when the layout has none, so the countdown takes as long either way.
    remaining_ = 100;
    bar_ = dynamic_cast<engine::LoadingBar*>(layout_->getWidgetByName("reborm_progress"));
    if (bar_) bar_->setPercent(100);
    schedule([this](float) { countDown(); }, kCountdownKey, kCountdownStep);
    close_ = layout_->getWidgetByName("btn_close");
    if (close_) {
        close_->setTag(kCloseTag);
        close_->setTouchListener(listen);
    } else {
        engine::log("%s: widget btn_close is missing; the offer closes on its countdown", kLayout);
    }
    shuaxin();
    return true;
}

void qam_RebornGetBubbles::shuaxin() {
    if (video_) video_->setEnabled(OpJni::callIsVideoReady());
}

// The bar itself holds the count. A step from 2 sets it to 1 and the step after that closes the
// offer, so 100 steps pass in all. With a bar, remaining_ keeps the value from before the step;
// without one, the value after it.
void qam_RebornGetBubbles::countDown() {
    const float percent = bar_ ? static_cast<float>(bar_->getPercent()) : remaining_;
    remaining_ = percent;
    if (percent - 1 > 0) {
        if (bar_) {
            bar_->setPercent(static_cast<int>(percent - 1));
        } else {
            remaining_ = percent - 1;
        }
        return;
    }
    closelayer();
}

void qam_RebornGetBubbles::closelayer() {
    // The close button and the end of the countdown may both come: one lose dialog only.
    if (closed_) return;
    closed_ = true;
    unschedule(kCountdownKey);
    // removeFromParent() may drop the last other reference; this one holds the object until the
    // method is done.
    const engine::RefPtr<qam_RebornGetBubbles> keep(this);
    // The result goes to the scene and not to this layer, which is about to be removed.
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    qam_ResultGameLayer* result = qam_ResultGameLayer::create();
    if (running && result) {
        running->addChild(result, qam_GameBubbleLayer::kDialogZOrder, qam_GameBubbleLayer::kResultTag);
    } else {
        engine::log("continue offer: the lose dialog cannot be shown");
    }
    // Runs also when no result layer could be shown, so the offer does not stay on screen with its
    // countdown stopped.
    removeFromParent();
}

void qam_RebornGetBubbles::onButton(engine::Widget* button, engine::TouchEventType type) {
    if (busy_) return;
    const bool video = button->getTag() == kVideoTag;
    const float pressed = video ? kVideoPressed : kClosePressed;
    if (!button_press::released(button, type, pressed, kPressTime, video ? kVideoRest : 1.f)) return;
    qam_SoundControl::sharedSoundControl()->playEffect("btn");
    // Blocks a second tap during the press animation, whose end calls act().
    busy_ = true;
    const int tag = button->getTag();
    button_press::scaleTo(button, 1.f, kPressTime, engine::CallFunc::create([this, tag] { act(tag); }));
}

void qam_RebornGetBubbles::act(int tag) {
    if (tag == kCloseTag) {
        closelayer();
        return;
    }
    // With a bar, remaining_ is 2 when the bar shows 1, so a video is refused just before the last
    // step. busy_ stays set and the countdown, still running, closes the offer.
    if (remaining_ <= kLastVideoPercent) return;
    GlobalData::sharedGlobalData()->setfreeFuhuo(true);
    // Otherwise the bar could run out during the video and bring up the result layer.
    unschedule(kCountdownKey);
    OpJni::callVideoPlay();
    // A host that never pays leaves the offer waiting: its buttons take taps again.
    scheduleOnce([this](float) { busy_ = false; }, kRearmDelay, kRearmKey);
}
