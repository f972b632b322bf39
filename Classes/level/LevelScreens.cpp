/*
 * Keeps four replaceable callbacks in one function-local static and sends a level's requests for
 * outside screens through them. A setter overwrites its entry, and the run and create functions
 * test an entry first, because calling an empty std::function throws. Without an entry a screen
 * request returns with the level still running and a dialog request returns null, so callers need
 * a path for both.
 */
#include "level/LevelScreens.h"

#include <utility>

#include "engine/base/Log.h"

namespace {

struct Entries {
    LevelScreens::RunScreen loadingScreen;
    LevelScreens::RunMainScene mainScene;
    LevelScreens::MakeDialog rateDialog;
    LevelScreens::MakeDialog propsPurchase;
};

Entries& entries() {
    static Entries installed;
    return installed;
}

}  // namespace

void LevelScreens::setLoadingScreen(RunScreen run) {
    entries().loadingScreen = std::move(run);
}

void LevelScreens::setMainScene(RunMainScene run) {
    entries().mainScene = std::move(run);
}

void LevelScreens::setRateDialog(MakeDialog make) {
    entries().rateDialog = std::move(make);
}

void LevelScreens::setPropsPurchase(MakeDialog make) {
    entries().propsPurchase = std::move(make);
}

void LevelScreens::runLoadingScreen() {
    if (!entries().loadingScreen) {
        engine::log("level: the loading screen is not installed; the level stays on screen");
        return;
    }
    entries().loadingScreen();
}

void LevelScreens::runMainScene(int mode) {
    if (!entries().mainScene) {
        engine::log("level: the main scene (mode %d) is not installed; the level stays on screen", mode);
        return;
    }
    entries().mainScene(mode);
}

engine::Layer* LevelScreens::createRateDialog() {
    if (!entries().rateDialog) {
        engine::log("level: the rate dialog is not installed; it is not shown");
        return nullptr;
    }
    return entries().rateDialog();
}

engine::Layer* LevelScreens::createPropsPurchase() {
    if (!entries().propsPurchase) {
        engine::log("level: the props purchase dialog is not installed; it is not shown");
        return nullptr;
    }
    return entries().propsPurchase();
}

// Assigning a fresh Entries empties all four callbacks together and releases whatever their
// captures held.
void LevelScreens::reset() {
    entries() = Entries();
}
