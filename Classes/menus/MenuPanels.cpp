/*
 * Keeps one shared set of factories that the setters fill and the create methods look up at the
 * moment of the call. A factory can therefore be installed or replaced at any time before its
 * panel is asked for, and both make overloads treat a missing one alike.
 */
#include "menus/MenuPanels.h"

#include <utility>

#include "engine/base/Log.h"

namespace {

struct Factories {
    MenuPanels::Factory giftBox;
    MenuPanels::DelegatedFactory freeCoins;
    MenuPanels::DelegatedFactory videoLoading;
    MenuPanels::DelegatedFactory videoFail;
    MenuPanels::Factory propsPurchase;
};

// Built on first use, so a setter called during static initialisation still finds it ready.
Factories& factories() {
    static Factories installed;
    return installed;
}

// An empty std::function tests false; calling it would throw std::bad_function_call, so it is
// checked first.
engine::Node* make(const MenuPanels::Factory& factory, const char* panel) {
    if (factory) return factory();
    engine::log("menus: no %s is installed; it is not shown", panel);
    return nullptr;
}

engine::Node* make(const MenuPanels::DelegatedFactory& factory, UiDelegate* delegate, const char* panel) {
    if (factory) return factory(delegate);
    engine::log("menus: no %s is installed; it is not shown", panel);
    return nullptr;
}

}  // namespace

// As with the other setters, a later call replaces the earlier factory, and passing an empty one
// uninstalls it.
void MenuPanels::setGiftBoxFactory(Factory factory) {
    factories().giftBox = std::move(factory);
}

void MenuPanels::setFreeCoinsPanelFactory(DelegatedFactory factory) {
    factories().freeCoins = std::move(factory);
}

void MenuPanels::setVideoLoadingPanelFactory(DelegatedFactory factory) {
    factories().videoLoading = std::move(factory);
}

void MenuPanels::setVideoFailPanelFactory(DelegatedFactory factory) {
    factories().videoFail = std::move(factory);
}

void MenuPanels::setPropsPurchaseFactory(Factory factory) {
    factories().propsPurchase = std::move(factory);
}

engine::Node* MenuPanels::createGiftBox() {
    return make(factories().giftBox, "gift box offer");
}

engine::Node* MenuPanels::createFreeCoinsPanel(UiDelegate* delegate) {
    return make(factories().freeCoins, delegate, "free-coins video panel");
}

engine::Node* MenuPanels::createVideoLoadingPanel(UiDelegate* delegate) {
    return make(factories().videoLoading, delegate, "video loading panel");
}

engine::Node* MenuPanels::createVideoFailPanel(UiDelegate* delegate) {
    return make(factories().videoFail, delegate, "video failure panel");
}

engine::Node* MenuPanels::createPropsPurchase() {
    return make(factories().propsPurchase, "props purchase dialog");
}

// Assigning a fresh struct empties every slot together, and would cover a field added later as
// well.
void MenuPanels::reset() {
    factories() = Factories();
}
