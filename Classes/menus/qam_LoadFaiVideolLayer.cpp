#include "menus/qam_LoadFaiVideolLayer.h"

#include "engine/base/Log.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UILayer.h"
#include "menus/MenuScreen.h"
#include "menus/UiDelegate.h"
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
    engine::Widget* root = engine::LayoutReader::getInstance().widgetFromFile(kLayoutFile);
    if (!root) return false;
    menu_screen::centreLayout(root);
    engine::UILayer* layout = engine::UILayer::create();
    layout->addWidget(root);
    addTouchLayer(layout, kLayoutZOrder);
    close_ = layout->getWidgetByName("close_btn");
    if (close_) {
        close_->setTag(kCloseTag);
        close_->setTouchListener(
            [this](engine::Widget* sender, engine::TouchEventType type) { onClose(sender, type); });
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
    switch (type) {
        case engine::TouchEventType::Began:
            menu_screen::pressTo(button, kPressedScale, kPressSeconds);
            return;
        case engine::TouchEventType::Cancelled:
            menu_screen::pressTo(button, 1.f, kPressSeconds);
            return;
        case engine::TouchEventType::Moved:
            return;
        case engine::TouchEventType::Ended:
            break;
    }
    menu_screen::pressTo(button, 1.f, kPressSeconds);
    qam_SoundControl::sharedSoundControl()->playEffect("btn");
    if (busy_) return;
    busy_ = true;
    if (!engine::LayoutAnimationManager::getInstance().play(kAnimationFile, "Remove",
                                                            [this] { closeDialog(); })) {
        closeDialog();
    }
}

void qam_LoadFaiVideolLayer::closeDialog() {
    const engine::RefPtr<qam_LoadFaiVideolLayer> keep(this);
    busy_ = false;
    if (delegate_) {
        delegate_->removeThisNode(UiDelegate::kVideoFailClosed, this);
    } else {
        removeFromParent();
    }
}
