/*
 * Runs the rate dialog over a finished level and decides how that level goes on. After a win it
 * waits for a tap; after a loss a countdown also runs, and its end leads to the result. Closing
 * goes to the result as well, while rating opens the market and, after a delay, continues a lost
 * level. Button taps pass through onButton, which holds pressLock_, to act. The level is looked up
 * afresh at the moment of closing.
 */
#include "menus/qam_RateLayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/Widget.h"
#include "level/qam_BubbleGameScene.h"
#include "level/qam_GameBubbleLayer.h"
#include "shell/ButtonPress.h"
#include "shell/GlobalData.h"
#include "shell/OpJni.h"

namespace {

constexpr const char* kCountdownKey = "countdown";
constexpr const char* kUnlockKey = "unlock";
constexpr const char* kRewardKey = "reward";
constexpr float kPressTime = 0.1f;
constexpr float kPressedScale = 0.8f;
// At or below this the reborn panel is about to close: a rating no longer continues the level.
constexpr float kLastRatePercent = 2;
constexpr float kDesignWidth = 720;
constexpr float kDesignHeight = 1280;

// The level controller of the game scene that is running, if any.
qam_GameBubbleLayer* runningLevel() {
    // The lookup goes by tag from the running scene to the game, then to its controller; a miss at
    // either stage gives null, and callers then just remove the dialog.
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    engine::Node* game = running ? running->getChildByTag(qam_BubbleGameScene::kTag) : nullptr;
    return game ? dynamic_cast<qam_GameBubbleLayer*>(game->getChildByTag(qam_GameBubbleLayer::kTag))
                : nullptr;
}

int storedRateLevel() {
    return engine::UserDefault::getInstance().getIntegerForKey(qam_GameBubbleLayer::kHaveRateLevelKey,
                                                               qam_GameBubbleLayer::kDefaultRateLevel);
}

}  // namespace

qam_RateLayer* qam_RateLayer::create() {
    auto* dialog = new qam_RateLayer();
    return engine::createAutoreleased(dialog, dialog->init());
}

bool qam_RateLayer::init() {
    if (!DialogLayer::init()) return false;
    // A won level has no countdown, so this stays at 100 and act does not refuse the rating.
    countdown_ = 100;
    pressLock_ = false;
    return true;
}

void qam_RateLayer::onEnter() {
    // Entering the tree again must not build a second layout or start a second countdown.
    if (!built_) {
        built_ = true;
        setUp();
    }
    DialogLayer::onEnter();
}

void qam_RateLayer::setUp() {
    engine::Widget* root = engine::LayoutReader::getInstance().widgetFromFile(kLayout);
    if (!root) {
        // Nothing to tap would hold the level for good: the result follows at the next frame.
        engine::log("rate dialog: %s cannot be built; the result follows", kLayout);
        scheduleOnce([this](float) { closeTowardsResult(); }, 0, kCountdownKey);
        return;
    }
    layout_ = engine::UILayer::create();
    layout_->addWidget(root);
    const engine::Size& visible = engine::Director::getInstance().getVisibleSize();
    // Centres the design area in the visible one: 800 x 1280 visible gives an offset of (40, 0).
    layout_->setPosition((visible.width - kDesignWidth) * 0.5f, (visible.height - kDesignHeight) * 0.5f);
    addTouchLayer(layout_);

    auto listen = [this](engine::Widget* sender, engine::TouchEventType type) { onButton(sender, type); };
    for (const auto& [name, tag] :
         {std::pair<const char*, int>{"btn_rate", kRateTag}, {"btn_close", kCloseTag}}) {
        if (engine::Widget* button = layout_->getWidgetByName(name)) {
            button->setTag(tag);
            button->setTouchListener(listen);
        } else {
            engine::log("rate dialog: %s has no widget %s", kLayout, name);
        }
    }
    const bool won = GlobalData::sharedGlobalData()->getGameWin();
    // One of the two parts is shown: "reborn" after a loss, "rate" after a win.
    if (engine::Widget* reborn = layout_->getWidgetByName("reborn")) reborn->setVisible(!won);
    if (engine::Widget* rate = layout_->getWidgetByName("rate")) rate->setVisible(won);
    if (won) return;
    bar_ = dynamic_cast<engine::LoadingBar*>(layout_->getWidgetByName("reborm_progress"));
    if (bar_) bar_->setPercent(100);
    schedule([this](float) { countDown(); }, kCountdownKey, kCountdownStep);
}

void qam_RateLayer::countDown() {
    const float percent = bar_ ? static_cast<float>(bar_->getPercent()) : countdown_;
    // With a bar, countdown_ holds the value before this step, one above what the bar then shows;
    // without one, it is the counter itself.
    countdown_ = percent;
    // From 100, the first 99 calls lower the value to 1; the 100th finds 1 - 1 = 0 and closes.
    if (percent - 1 > 0) {
        if (bar_) {
            bar_->setPercent(static_cast<int>(percent - 1));
        } else {
            countdown_ = percent - 1;
        }
        return;
    }
    unschedule(kCountdownKey);
    closeTowardsResult();
}

void qam_RateLayer::onButton(engine::Widget* button, engine::TouchEventType type) {
    if (pressLock_) return;
    if (!button_press::released(button, type, kPressedScale, kPressTime)) return;
    // Locked before the button scales back, so a second tap cannot queue another act meanwhile.
    pressLock_ = true;
    const int tag = button->getTag();
    button_press::scaleTo(button, 1.f, kPressTime, engine::CallFunc::create([this, tag] { act(tag); }));
}

void qam_RateLayer::act(int tag) {
    // The unlock is scheduled first, so that a rating refused below also frees the buttons.
    scheduleOnce([this](float) { pressLock_ = false; }, kPressLock, kUnlockKey);
    engine::UserDefault& store = engine::UserDefault::getInstance();
    if (tag == kCloseTag) {
        store.setIntegerForKey(qam_GameBubbleLayer::kHaveRateLevelKey, storedRateLevel() + kRateLevelStep);
        store.flush();
        closeTowardsResult();
        return;
    }
    // Too late to rate: the countdown goes on and closes the dialog by itself.
    if (countdown_ <= kLastRatePercent) return;
    // Stopped before the market opens, or the countdown could send the level to its result while
    // the reward is pending.
    unschedule(kCountdownKey);
    OpJni::callToMarket();
    store.setBoolForKey(qam_GameBubbleLayer::kHaveRateKey, true);
    // The stored level is doubled, so 10 becomes 20, where closing adds kRateLevelStep instead.
    store.setIntegerForKey(qam_GameBubbleLayer::kHaveRateLevelKey, 2 * storedRateLevel());
    // Written out now rather than after the reward delay.
    store.flush();
    scheduleOnce([this](float) { closeWithReward(); }, kRewardDelay, kRewardKey);
}

void qam_RateLayer::closeTowardsResult() {
    // Keeps the dialog alive through the level's call and its own removal.
    const engine::RefPtr<qam_RateLayer> keep(this);
    if (qam_GameBubbleLayer* level = runningLevel()) level->gotoWinlayer();
    removeFromParent();
}

void qam_RateLayer::closeWithReward() {
    const engine::RefPtr<qam_RateLayer> keep(this);
    if (qam_GameBubbleLayer* level = runningLevel()) {
        // After a win there is nothing to revive, so rating leads to the same result as closing; a
        // lost level is resumed.
        if (GlobalData::sharedGlobalData()->getGameWin()) {
            level->gotoWinlayer();
        } else {
            level->GameResurrection();
        }
    }
    removeFromParent();
}
