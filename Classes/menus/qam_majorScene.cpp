/*
 * Loads the shared assets behind a picture, then shows the panel for the chosen mode and serves
 * the requests and back presses of the panels. init() starts two timers: doLoadJson() runs once
 * and sets loaded_, and loadFinishedCall() polls that flag and builds the first panel. After that,
 * control comes in through removeThisNode(), addVideoLoadFailLayer() and keyBackClicked(). Panels
 * are reached through held references, which the getters drop as soon as a panel has no parent.
 */
#include "menus/qam_majorScene.h"

#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutReader.h"
#include "level/LevelAssets.h"
#include "menus/MenuPanels.h"
#include "menus/MenuScreen.h"
#include "menus/qam_ScrollLevelLayer.h"
#include "menus/qam_SettingGame.h"
#include "menus/qam_Welcome.h"
#include "shell/OpJni.h"
#include "shell/qam_SoundControl.h"

namespace {

// The panel, or null once it has left its parent (and then forgotten).
template <class T>
T* stillShown(engine::RefPtr<T>& panel) {
    if (panel && !panel->getParent()) panel.reset();
    return panel.get();
}

void removeFromScene(engine::Node* node) {
    if (node) node->removeFromParent();
}

}  // namespace

engine::Scene* qam_majorScene::scene(int mode) {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be built, the scene is still returned, but empty.
    if (qam_majorScene* layer = create(mode)) scene->addChild(layer, 0);
    return scene;
}

qam_majorScene* qam_majorScene::create(int mode) {
    auto* layer = new qam_majorScene();
    return engine::createAutoreleased(layer, layer->init(mode));
}

bool qam_majorScene::init(int mode) {
    if (!Layer::init()) return false;
    mode_ = mode;
    loaded_ = false;
    addChild(menu_screen::loadingPicture(), 0, kLoadingPictureTag);

    // The poll runs every 0.1 s and the preload starts after 0.2 s, so the first poll finds
    // loaded_ false and does nothing. The delay gives the loading picture time to appear before
    // the preload holds up the thread.
    schedule([this](float) { loadFinishedCall(); }, "loaded poll", kPollSeconds);
    setKeypadEnabled(true);
    // Other code finds this layer by its tag on the running scene, as the coins reward popup does
    // to refresh the coin displays.
    setTag(kTag);
    scheduleOnce([this](float) { doLoadJson(); }, kPreloadDelay, "preload");
    return true;
}

void qam_majorScene::doLoadJson() {
    LevelAssets::preload();
    qam_SoundControl::sharedSoundControl()->playBackgroundMusic(qam_SoundControl::kMusicName, true);
    // Set last, so the poll builds a panel only after the assets are loaded.
    loaded_ = true;
}

void qam_majorScene::loadFinishedCall() {
    if (!loaded_) return;
    // Stops the poll itself; otherwise each later tick would add another panel.
    unscheduleAllCallbacks();
    removeChildByTag(kLoadingPictureTag);
    initCurrentUi(mode_);
}

void qam_majorScene::initCurrentUi(int mode) {
    switch (mode) {
        case kMainMenuMode:
            showMainMenu();
            break;
        case kLevelMapMode:
            showLevelMap();
            break;
        case kLevelStartMode:
            showLevelMap();
            // The map may have failed to build, in which case there is nothing to open the level
            // start dialog on.
            if (qam_ScrollLevelLayer* map = getLevelMap()) map->tjSelectedLayer();
            break;
        default:
            break;
    }
}

void qam_majorScene::showMainMenu() {
    qam_Welcome* menu = qam_Welcome::create();
    if (!menu) return;
    // The delegate is set before the menu is added, so no tap can find it missing.
    menu->setDelegate(this);
    mainMenu_ = menu;
    addChild(menu, 0);
}

void qam_majorScene::showLevelMap() {
    qam_ScrollLevelLayer* map = qam_ScrollLevelLayer::create();
    if (!map) return;
    map->setDelegate(this);
    map->setMainScene(this);
    levelMap_ = map;
    addChild(map, 0);
}

qam_Welcome* qam_majorScene::getMainMenu() {
    return stillShown(mainMenu_);
}

qam_ScrollLevelLayer* qam_majorScene::getLevelMap() {
    return stillShown(levelMap_);
}

qam_SettingGame* qam_majorScene::getSettings() {
    return stillShown(settings_);
}

engine::Node* qam_majorScene::getFreeCoinsPanel() {
    return stillShown(freeCoins_);
}

// Codes that open a panel over the sender leave the sender in place; codes that replace or close a
// panel remove it. A null sender is accepted, and an unknown code does nothing.
void qam_majorScene::removeThisNode(int code, engine::Node* sender) {
    // The sender may go with its removal; it stays alive to the end of the request.
    engine::RefPtr<engine::Node> keep(sender);
    switch (code) {
        case kOpenLevelMap:
            // The host shows the icon at the menu's request, and the menu does not hide it when it
            // leaves, so it is hidden here.
            OpJni::hiddenIcon();
            mainMenu_.reset();
            removeFromScene(sender);
            showLevelMap();
            break;
        case kBackToMainMenu:
            removeFromScene(sender);
            // The reference is dropped without waiting for the getter to notice, so the map counts
            // as gone before the menu is built.
            levelMap_.reset();
            showMainMenu();
            break;
        case kOpenFreeCoins:
            if (engine::Node* panel = MenuPanels::createFreeCoinsPanel(this)) {
                freeCoins_ = panel;
                addChild(panel, kFreeCoinsZOrder, kFreeCoinsTag);
            }
            break;
        case kOpenVideoLoading:
            if (engine::Node* panel = MenuPanels::createVideoLoadingPanel(this)) {
                videoLoading_ = panel;
                addChild(panel, kVideoLoadingZOrder);
            }
            break;
        case kFreeCoinsClosed:
            freeCoins_.reset();
            removeFromScene(sender);
            break;
        case kVideoFailClosed:
            videoFail_.reset();
            removeFromScene(sender);
            break;
        case kOpenSettings:
            if (qam_SettingGame* dialog = qam_SettingGame::create()) {
                dialog->setDelegate(this);
                settings_ = dialog;
                addChild(dialog, kSettingsZOrder);
            }
            break;
        case kSettingsClosed:
            settings_.reset();
            removeFromScene(sender);
            break;
        default:
            break;
    }
}

// Called by the video loading panel just before it removes itself. The higher z-order, 37 against
// 36, puts the failure panel on top while both are present.
void qam_majorScene::addVideoLoadFailLayer() {
    if (engine::Node* panel = MenuPanels::createVideoFailPanel(this)) {
        videoFail_ = panel;
        addChild(panel, kVideoFailZOrder);
    }
}

// Offers the press to the topmost thing first: the gift box on the running scene, then the
// settings dialog, then the main menu, and last the level map. An open free-coins panel absorbs
// the press over the menu and over the map.
void qam_majorScene::keyBackClicked() {
    qam_SoundControl::sharedSoundControl()->playEffect("btn");
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    if (engine::Node* offer = running ? running->getChildByTag(GiftBoxOffer::kTag) : nullptr) {
        if (auto* giftBox = dynamic_cast<GiftBoxOffer*>(offer)) giftBox->closeGiftBox(nullptr);
        return;
    }
    if (qam_SettingGame* dialog = getSettings()) {
        // The dialog is still a child of its parent here, so the plain pointer outlives the
        // dropped reference.
        settings_.reset();
        dialog->setOverCallBack();
        return;
    }
    if (getMainMenu()) {
        if (!getFreeCoinsPanel()) OpJni::callOnBackPressed();
        return;
    }
    qam_ScrollLevelLayer* map = getLevelMap();
    if (!map || getFreeCoinsPanel()) return;
    // A true result means the map has dealt with the press itself. Only on false does the map give
    // way to the main menu.
    if (map->closelayer(nullptr)) return;
    levelMap_.reset();
    map->removeFromParent();
    if (!getMainMenu()) {
        // Clears whatever panels are left on this layer, so the menu starts alone.
        removeAllChildren();
        showMainMenu();
    }
}

void qam_majorScene::onExit() {
    // Layouts and textures cached for the menus are released on leaving, and are loaded again when
    // next needed.
    engine::LayoutReader::getInstance().purgeCache();
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    textures.removeAllTextures();
    textures.removeUnusedTextures();
    Layer::onExit();
}
