/*
 * Bridges two scenes with a timed loading picture. init claims touches and keys; onEnter brings up
 * the native advertisement and the picture and starts the ticks; the last tick picks the next
 * scene, hands it to the director and hides the advertisement.
 */
#include "menus/qam_LoadLevelLayer.h"

#include "engine/menu/Menu.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "level/qam_BubbleGameScene.h"
#include "menus/MenuScreen.h"
#include "menus/qam_majorScene.h"
#include "shell/GlobalData.h"
#include "shell/OpJni.h"

qam_LoadLevelLayer* qam_LoadLevelLayer::create() {
    auto* layer = new qam_LoadLevelLayer();
    return engine::createAutoreleased(layer, layer->init());
}

engine::Scene* qam_LoadLevelLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (qam_LoadLevelLayer* layer = create()) scene->addChild(layer);
    return scene;
}

bool qam_LoadLevelLayer::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    menuButton_ = engine::Menu::create();
    return true;
}

void qam_LoadLevelLayer::onEnter() {
    Layer::onEnter();
    OpJni::showNativeAdByUp();
    engine::Sprite* picture = menu_screen::loadingPicture();
    addChild(picture);
    picture->addChild(menuButton_.get());
    // Counting starts afresh on each entry, so the full wait applies again.
    loadNum_ = 0;
    schedule([this](float) { tick(); }, "loading tick", kTickSeconds);
}

bool qam_LoadLevelLayer::ccTouchBegan(engine::Touch*) {
    return true;
}

void qam_LoadLevelLayer::tick() {
    // Ticks 1 to 19 return here and the 20th goes on: 20 x 0.1 s is about 2 seconds.
    if (++loadNum_ < kTicks) return;
    // Removing the screen may free it; it stays alive until the next scene is on its way.
    engine::RefPtr<qam_LoadLevelLayer> keep(this);
    unscheduleAllCallbacks();
    removeFromParent();
    GlobalData* shared = GlobalData::sharedGlobalData();
    engine::Director::getInstance().replaceScene(shared->getGiftOrGame()
                                                     ? qam_majorScene::scene(qam_majorScene::kLevelMapMode)
                                                     : qam_BubbleGameScene::scene());
    // Cleared only after the choice above has read it, so the next loading screen leads to the
    // game unless the flag is set again.
    shared->setGiftOrGame(false);
    OpJni::hiddenNativeAd();
}
