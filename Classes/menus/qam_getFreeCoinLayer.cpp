/*
 * Shows the player a coin amount and brings the coin displays of the running scene up to date.
 * init() only stores the amount and claims input; onEnter() starts two timers, one leading to
 * show() and one to removal. show() first refreshes the screens below, then builds the dim, the
 * amount and the falling coins. The balance is not changed here, so whoever creates the popup must
 * have paid the coins before show() runs.
 */
#include "menus/qam_getFreeCoinLayer.h"

#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataCache.h"
#include "engine/base/Log.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "level/qam_BubbleGameScene.h"
#include "level/qam_GameBubbleLayer.h"
#include "menus/qam_ScrollLevelLayer.h"
#include "menus/qam_majorScene.h"
#include "menus/qam_videoFreeCoinsLayer.h"
#include "shell/qam_SoundControl.h"

namespace {

constexpr const char* kBottom = "UI/Photo/coins_reward_bottom.png";
constexpr const char* kCoins = "UI/Photo/coins.png";
constexpr const char* kDigits = "UI/Photo/coins_font.png";
constexpr int kDigitSize = 38;

}  // namespace

qam_getFreeCoinLayer* qam_getFreeCoinLayer::create(int coins) {
    auto* layer = new qam_getFreeCoinLayer();
    return engine::createAutoreleased(layer, layer->init(coins));
}

bool qam_getFreeCoinLayer::init(int coins) {
    if (!engine::Layer::init()) return false;
    coins_ = coins;
    setTouchPriority(kTouchPriority);
    // Swallowing works together with ccTouchBegan() returning true: the claimed touch is not
    // passed on, so the screens below stay still even during the half second before anything is
    // visible.
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    // Registered here so that the armature is known when show() creates it.
    engine::ArmatureDataCache::getInstance().addArmatureFile(kCoinFile);
    return true;
}

void qam_getFreeCoinLayer::onEnter() {
    engine::Layer::onEnter();
    // Entering the scene again after the amount was shown must not build a second set of children.
    if (shown_) return;
    scheduleOnce([this](float) { show(); }, kShowDelay, "show");
    // Both delays count from entering: the amount appears at 0.5 s and goes at 4.5 s, so it is
    // visible for about 4 s.
    scheduleOnce(
        [this](float) {
            // The callback belongs to the layer it removes, so the layer is kept alive until the
            // callback returns.
            const engine::RefPtr<qam_getFreeCoinLayer> keep(this);
            removeFromParent();
        },
        kRemoveDelay, "remove");
}

bool qam_getFreeCoinLayer::ccTouchBegan(engine::Touch*) {
    return true;
}

// Finds the screens by tag, starting from the running scene. Each one is optional, and a node with
// the right tag but another type is skipped, so the popup works over a level as well as over the
// main scene.
void qam_getFreeCoinLayer::refreshCoinScreens() {
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    if (!running) return;
    if (engine::Node* game = running->getChildByTag(qam_BubbleGameScene::kTag)) {
        if (auto* level =
                dynamic_cast<qam_GameBubbleLayer*>(game->getChildByTag(qam_GameBubbleLayer::kTag))) {
            level->refreshGold();
        }
    }
    if (auto* main = dynamic_cast<qam_majorScene*>(running->getChildByTag(qam_majorScene::kTag))) {
        if (auto* map =
                dynamic_cast<qam_ScrollLevelLayer*>(main->getChildByTag(qam_ScrollLevelLayer::kTag))) {
            map->shuaxinLayer(nullptr);
        }
        if (auto* panel =
                dynamic_cast<qam_videoFreeCoinsLayer*>(main->getChildByTag(qam_videoFreeCoinsLayer::kTag))) {
            panel->refreshShow();
        }
    }
}

void qam_getFreeCoinLayer::show() {
    shown_ = true;
    refreshCoinScreens();
    const engine::Size& visible = engine::Director::getInstance().getVisibleSize();
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity)));

    engine::Sprite* bottom = engine::Sprite::create(kBottom);
    if (!bottom) {
        engine::log("coins reward: picture %s is missing; the amount is shown without it", kBottom);
        // An empty sprite takes the picture's place, since the coin, the amount and the animation
        // below all need a parent.
        bottom = engine::Sprite::create();
    }
    bottom->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    const engine::Size size = bottom->getContentSize();
    if (engine::Sprite* coin = engine::Sprite::create(kCoins)) {
        // Positions inside the parent count from its own corner: the coin sits 80 left of the
        // centre and the amount 25 right of it. As children, both follow the parent's scaling.
        coin->setPosition(size.width * 0.5f - 80, size.height * 0.5f);
        bottom->addChild(coin);
    }
    // Characters map to 38 by 38 cells counted from '0'. The colon follows '9' in the character
    // set, so it picks the eleventh cell, just after the ten digits; 25 coins become ":25".
    if (engine::LabelAtlas* amount =
            engine::LabelAtlas::create(":" + std::to_string(coins_), kDigits, kDigitSize, kDigitSize, '0')) {
        amount->setAnchorPoint({0.5f, 0.5f});
        amount->setPosition(size.width * 0.5f + 25, size.height * 0.5f);
        bottom->addChild(amount);
    }
    addChild(bottom);

    if (engine::Armature* fall = engine::Armature::create(kCoinArmature)) {
        fall->setPosition(visible.width * 0.5f, visible.height);
        fall->getAnimation()->play("qam_coin_add");
        addChild(fall, kCoinAnimationZOrder);
    }
    // Starts from nothing, overshoots, is squashed wide and then tall, and settles at 1.3 after
    // 0.1 + 0.1 + 0.1 + 0.2 = 0.5 s.
    bottom->setScale(0);
    bottom->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.1f, 1.3f), engine::ScaleTo::create(0.1f, 1.5f, 1.1f),
        engine::ScaleTo::create(0.1f, 1.1f, 1.5f), engine::ScaleTo::create(0.2f, 1.3f), nullptr));
    // The 0.3 s delay places the sound where the tall stretch ends and the settling begins.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.3f), engine::CallFunc::create([] {
                                           qam_SoundControl::sharedSoundControl()->playEffect("buy");
                                       }),
                                       nullptr));
}
