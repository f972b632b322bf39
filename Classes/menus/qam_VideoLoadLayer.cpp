/*
 * Polls the host for a video and brings both outcomes, ready and out of time, through one closing
 * path. init() builds the panel and starts the tick, tick() decides when the wait is over,
 * stopWaiting() ends the polling and starts the "Remove" animation, and finish() acts on
 * videoReady_. The delegate has to be set before the time runs out, because without one a failed
 * wait ends with no failure panel.
 */
#include "menus/qam_VideoLoadLayer.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataCache.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "menus/MenuScreen.h"
#include "menus/UiDelegate.h"
#include "shell/OpJni.h"
#include "shell/qam_SoundControl.h"

namespace {

constexpr const char* kAnimationFile = "VideoLoadUI_1.json";
constexpr const char* kTickKey = "video tick";
constexpr float kSpinnerDrop = 100;

}  // namespace

qam_VideoLoadLayer* qam_VideoLoadLayer::create() {
    auto* panel = new qam_VideoLoadLayer();
    return engine::createAutoreleased(panel, panel->init());
}

bool qam_VideoLoadLayer::init() {
    if (!DialogLayer::init()) return false;
    qam_SoundControl::sharedSoundControl()->playEffect("target");
    if (!menu_screen::addCentredLayout(this, kLayoutFile, kLayoutZOrder)) return false;
    engine::ArmatureDataCache::getInstance().addArmatureFile(kSpinnerFile);
    if (engine::Armature* spinner = engine::Armature::create(kSpinnerArmature)) {
        const engine::Size& visible = engine::Director::getInstance().getVisibleSize();
        spinner->setPosition(visible.width * 0.5f, visible.height * 0.5f - kSpinnerDrop);
        spinner->getAnimation()->play("add");
        addChild(spinner, kSpinnerZOrder, kSpinnerTag);
    } else {
        engine::log("video loading: armature %s is missing; no spinner is shown", kSpinnerArmature);
    }
    ticks_ = 0;
    // Both flags are cleared before the first tick, so a value left in the shared one by an
    // earlier wait does not carry over.
    OpJni::_isVideoReady = false;
    videoReady_ = false;
    schedule([this](float) { tick(); }, kTickKey, kTickSeconds);
    return true;
}

void qam_VideoLoadLayer::onEnterTransitionDidFinish() {
    DialogLayer::onEnterTransitionDidFinish();
    engine::LayoutAnimationManager::getInstance().play(kAnimationFile, "Add");
}

void qam_VideoLoadLayer::tick() {
    // The count goes up before the ask: a count set to 48 with setLoadNum() leaves two more asks,
    // at 49 and at 50.
    ++ticks_;
    if (OpJni::callIsVideoReady()) {
        videoReady_ = true;
        stopWaiting();
    } else if (ticks_ >= kMaxTicks) {
        stopWaiting();
    }
}

void qam_VideoLoadLayer::stopWaiting() {
    if (stopped_) return;
    stopped_ = true;
    unschedule(kTickKey);
    removeChildByTag(kSpinnerTag);
    // A false result means that no animation will call finish(), so it is called directly;
    // otherwise the panel would stay up for good.
    if (!engine::LayoutAnimationManager::getInstance().play(kAnimationFile, "Remove", [this] { finish(); })) {
        finish();
    }
}

void qam_VideoLoadLayer::finish() {
    // Removal may drop the last reference to the panel while this method still runs.
    const engine::RefPtr<qam_VideoLoadLayer> keep(this);
    if (videoReady_) {
        OpJni::callVideoPlay();
    } else if (delegate_) {
        delegate_->addVideoLoadFailLayer();
    }
    removeFromParent();
}
