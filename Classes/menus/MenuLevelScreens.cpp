/*
 * Registers lambdas that build their screen only when called: the loading and main screens replace
 * the running scene themselves, while the purchase dialog is handed back for the caller to add.
 */
#include "menus/MenuLevelScreens.h"

#include "engine/scene/Director.h"
#include "level/LevelScreens.h"
#include "menus/qam_LoadLevelLayer.h"
#include "menus/qam_majorScene.h"
#include "menus/qam_propsBuy.h"

void installMenusInLevelScreens() {
    LevelScreens::setLoadingScreen(
        [] { engine::Director::getInstance().replaceScene(qam_LoadLevelLayer::scene()); });
    LevelScreens::setMainScene(
        [](int mode) { engine::Director::getInstance().replaceScene(qam_majorScene::scene(mode)); });
    LevelScreens::setPropsPurchase([]() -> engine::Layer* { return qam_propsBuy::create(); });
}
