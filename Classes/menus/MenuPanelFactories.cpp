/*
 * Registers one lambda per panel, each building a new panel on every call. The three that take a
 * delegate go through withDelegate, so the panel has it before the caller sees the panel.
 */
#include "menus/MenuPanelFactories.h"

#include "menus/MenuPanels.h"
#include "menus/qam_Giftbox.h"
#include "menus/qam_LoadFaiVideolLayer.h"
#include "menus/qam_VideoLoadLayer.h"
#include "menus/qam_propsBuy.h"
#include "menus/qam_videoFreeCoinsLayer.h"

namespace {

// A template because setDelegate is called on the concrete panel type before it is returned as a
// plain Node. Null passes through unchanged.
template <class Panel>
engine::Node* withDelegate(Panel* panel, UiDelegate* delegate) {
    if (panel) panel->setDelegate(delegate);
    return panel;
}

}  // namespace

void installMenuPanels() {
    MenuPanels::setGiftBoxFactory([]() -> engine::Node* { return qam_Giftbox::create(); });
    MenuPanels::setFreeCoinsPanelFactory(
        [](UiDelegate* delegate) { return withDelegate(qam_videoFreeCoinsLayer::create(), delegate); });
    MenuPanels::setVideoLoadingPanelFactory(
        [](UiDelegate* delegate) { return withDelegate(qam_VideoLoadLayer::create(), delegate); });
    MenuPanels::setVideoFailPanelFactory(
        [](UiDelegate* delegate) { return withDelegate(qam_LoadFaiVideolLayer::create(), delegate); });
    MenuPanels::setPropsPurchaseFactory([]() -> engine::Node* { return qam_propsBuy::create(); });
}
