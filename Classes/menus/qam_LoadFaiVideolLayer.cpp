/*
 * Shows a panel with a single close button and takes it away again in two stages. The button is
 * dead until the "Add" animation ends; a release then starts "Remove", and closeDialog follows it.
 * Removal is left to the delegate when there is one. Where an animation cannot be played, its
 * follow-up step runs directly, so the panel cannot get stuck.
 */
#include "menus/qam_LoadFaiVideolLayer.h"

#include "engine/base/Log.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/UILayer.h"
#include "menus/MenuScreen.h"
#include "menus/UiDelegate.h"
#include "shell/ButtonPress.h"
#include "shell/qam_SoundControl.h"

namespace {

constexpr const char* kAnimationFile = "VideoLoadFailUI_1.json";
constexpr float kPressedScale = 0.8f;
constexpr float kPressSeconds = 0.03f;

}  // namespace

qam_LoadFaiVideolLayer* qam_LoadFaiVideolLayer::create() {
    auto* panel = new qam_LoadFaiVideolLayer();
    return engine::createAutoreleased(panel, panel->init());
}

bool qam_LoadFaiVideolLayer::init() {
    if (!DialogLayer::init()) return false;
    engine::UILayer* layout = menu_screen::addCentredLayout(this, kLayoutFile, kLayoutZOrder);
    if (!layout) return false;
    close_ = layout->getWidgetByName("close_btn");
    if (close_) {
        close_->setTag(kCloseTag);
        close_->setTouchListener(
            [this](engine::Widget* sender, engine::TouchEventType type) { onClose(sender, type); });
        // Opened again in onEnterTransitionDidFinish, once the panel has arrived.
        close_->setTouchEnabled(false);
    } else {
        // Without its button the panel could never be closed.
        engine::log("%s: button close_btn is missing; the panel is not shown", kLayoutFile);
        return false;
    }
    return true;
}

void qam_LoadFaiVideolLayer::onEnterTransitionDidFinish() {
    DialogLayer::onEnterTransitionDidFinish();
    if (!engine::LayoutAnimationManager::getInstance().play(kAnimationFile, "Add",
                                                            [this] { close_->setTouchEnabled(true); })) {
        close_->setTouchEnabled(true);
    }
}

void qam_LoadFaiVideolLayer::onClose(engine::Widget* button, engine::TouchEventType type) {
    if (!button_press::released(button, type, kPressedScale, kPressSeconds)) return;
    button_press::scaleTo(button, 1.f, kPressSeconds);
    qam_SoundControl::sharedSoundControl()->playEffect("btn");
    // A tap during "Remove" still gets its sound and scaling, but must not start a second closing.
    if (busy_) return;
    busy_ = true;
    if (!engine::LayoutAnimationManager::getInstance().play(kAnimationFile, "Remove",
                                                            [this] { closeDialog(); })) {
        closeDialog();
    }
}

void qam_LoadFaiVideolLayer::closeDialog() {
    // Removal may drop the last other reference while this method is still running.
    const engine::RefPtr<qam_LoadFaiVideolLayer> keep(this);
    // Cleared before the delegate is called, so the button works again if the panel is left in
    // place.
    busy_ = false;
    if (delegate_) {
        delegate_->removeThisNode(UiDelegate::kVideoFailClosed, this);
    } else {
        removeFromParent();
    }
}
