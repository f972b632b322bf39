/*
 * Sets up the playing screen of the current level, then forwards frames, touches and the back key
 * to the level controller. Each forwarded call tests the controller first, because a level whose
 * controller could not be made still gets a scene. init makes the world before the controller,
 * since the controller's maker takes it over, and adds the background and the combo node before it
 * as well. The world is kept here as a plain pointer for getWorld and is not deleted by this
 * class.
 */
#include "level/qam_BubbleGameScene.h"

#include <box2d/box2d.h>

#include <string>
#include <utility>

#include "board/LevelWorld.h"
#include "data/UserData.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "level/qam_GameBubbleLayer.h"
#include "shell/GlobalData.h"
#include "shell/MobClickCpp.h"
#include "shell/OpJni.h"
#include "shell/TouchPriorities.h"
#include "shell/qam_SoundControl.h"

namespace {

qam_BubbleGameScene::LevelControllerFactory& levelControllerFactory() {
    static qam_BubbleGameScene::LevelControllerFactory factory;
    return factory;
}

int currentLevel() {
    return UserData::sharedUserData()->currentLevel;
}

}  // namespace

void qam_BubbleGameScene::setLevelControllerFactory(LevelControllerFactory factory) {
    levelControllerFactory() = std::move(factory);
}

qam_BubbleGameScene::qam_BubbleGameScene() = default;

qam_BubbleGameScene::~qam_BubbleGameScene() = default;

engine::Scene* qam_BubbleGameScene::scene() {
    MobClickCpp::startLevel(std::to_string(currentLevel()));
    engine::Scene* scene = engine::Scene::create();
    if (qam_BubbleGameScene* layer = create()) scene->addChild(layer);
    return scene;
}

qam_BubbleGameScene* qam_BubbleGameScene::create() {
    auto* layer = new qam_BubbleGameScene();
    return engine::createAutoreleased(layer, layer->init());
}

bool qam_BubbleGameScene::init() {
    if (!Layer::init()) return false;
    const int level = currentLevel();
    OpJni::onEvent("into_level", "level_id", level);
    std::unique_ptr<b2World> world = LevelWorld::create();
    // Taken before release() below empties the unique_ptr. From then on the controller's side owns
    // the world, so nothing here may delete it.
    world_ = world.get();
    addBackground();

    comboNode_ = engine::Sprite::create();
    comboNode_->setScale(1.f);
    comboNode_->setPosition(0, 0);
    addChild(comboNode_, 0);

    OpJni::umengStartLevel(level);
    const LevelControllerFactory& factory = levelControllerFactory();
    levelController_ = factory ? factory(level, this, world.release())
                               : qam_GameBubbleLayer::create(level, this, world.release());
    if (levelController_) {
        addChild(levelController_, 0);
    } else {
        // Left set, getWorld would hand out a pointer to a world that has already been destroyed.
        world_ = nullptr;
        engine::log("game scene: level %d has no level controller; nothing can be played", level);
    }

    scheduleUpdate();
    // Asked after every UI layer of the level, so the board takes only the touches they left.
    setTouchPriority(TouchPriority::kGameScene);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    setTag(kTag);
    return true;
}

void qam_BubbleGameScene::addBackground() {
    const engine::Director& director = engine::Director::getInstance();
    const engine::Size visible = director.getVisibleSize();
    const engine::Vec2 origin = director.getVisibleOrigin();
    engine::Sprite* background = engine::Sprite::create(kBackground);
    if (background) {
        const engine::Size picture = background->getContentSize();
        background->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
        if (picture.width > 0 && picture.height > 0) {
            // Each axis has its own scale, so the picture fills the window and may be stretched:
            // 720 x 1280 in a 720 x 1440 window gets 1 and 1.125. The size test above avoids a
            // division by zero.
            background->setScale(visible.width / picture.width, visible.height / picture.height);
        }
    } else {
        engine::log("game scene: background %s could not be loaded; the level is played without it",
                    kBackground);
    }
    // The bars go in first at z-order 1, the background after them at 0: the bars lie on top.
    addSideBars();
    if (background) addChild(background, 0);
}

void qam_BubbleGameScene::addSideBars() {
    GlobalData* global = GlobalData::sharedGlobalData();
    if (!global->getHasSideBars()) return;
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    // Each bar covers half of what the playing column leaves free: a window 1000 wide with a
    // column of 720 gives 500 - 360 = 140 on each side.
    const float width = visible.width / 2 - global->getPlayAreaWidth() / 2;
    const engine::Color4B colour(0, 0, 0, kSideBarOpacity);
    engine::LayerColor* left = engine::LayerColor::create(colour, width, visible.height);
    left->setPosition(0, 0);
    addChild(left, kSideBarZOrder);
    engine::LayerColor* right = engine::LayerColor::create(colour, width, visible.height);
    right->setPosition(visible.width - width, 0);
    addChild(right, kSideBarZOrder);
}

// The sound control gets its call each frame even without a level controller.
void qam_BubbleGameScene::update(float dt) {
    if (levelController_) levelController_->update(dt);
    qam_SoundControl::sharedSoundControl()->upPlayEffect();
}

// Without a controller the answer is false, so the touch is not claimed.
bool qam_BubbleGameScene::ccTouchBegan(engine::Touch* touch) {
    return levelController_ && levelController_->ccTouchBegan(touch);
}

void qam_BubbleGameScene::ccTouchMoved(engine::Touch* touch) {
    if (levelController_) levelController_->ccTouchMoved(touch);
}

void qam_BubbleGameScene::ccTouchEnded(engine::Touch* touch) {
    if (levelController_) levelController_->ccTouchEnded(touch);
}

void qam_BubbleGameScene::keyBackClicked() {
    qam_SoundControl::sharedSoundControl()->playEffect("btn");
    if (levelController_) levelController_->keyBackClicked();
}
