/*
 * Offers a chest that gives extra bubbles for the next level. Opening it, by the button or by
 * tapping the chest, draws a prize into the shared state and swaps the chest's picture for the
 * prize's; each further tap draws again and overwrites the last result. The closed chest and the
 * prize carry the same tag, so whichever is shown can be removed before the next draw. The buttons
 * with the play tag remove the offer and load the level.
 */
#include "menus/qam_Giftbox.h"

#include <cstdlib>
#include <string>

#include "data/UserData.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataCache.h"
#include "engine/base/Log.h"
#include "engine/menu/Menu.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/UILayer.h"
#include "menus/GiftPrize.h"
#include "menus/MenuScreen.h"
#include "menus/qam_LoadLevelLayer.h"
#include "shell/ButtonPress.h"
#include "shell/GlobalData.h"
#include "shell/OpJni.h"
#include "shell/qam_SoundControl.h"

namespace {

constexpr float kPressedScale = 0.8f;
constexpr float kPressSeconds = 0.03f;
constexpr float kChestWidth = 450;
constexpr float kChestScale = 0.8f;
constexpr float kChestLift = 15;
constexpr float kShineScale = 1.5f;

const engine::Size& visibleSize() {
    return engine::Director::getInstance().getVisibleSize();
}

void play(const char* effect) {
    qam_SoundControl::sharedSoundControl()->playEffect(effect);
}

// The chest's animation playing `movement`, or null (logged) when the armature is missing.
engine::Armature* chest(const char* movement) {
    engine::Armature* armature = engine::Armature::create(qam_Giftbox::kChestArmature);
    if (!armature) {
        engine::log("gift box: armature %s is missing", qam_Giftbox::kChestArmature);
        return nullptr;
    }
    armature->getAnimation()->play(movement);
    return armature;
}

}  // namespace

qam_Giftbox* qam_Giftbox::create() {
    auto* box = new qam_Giftbox();
    return engine::createAutoreleased(box, box->init());
}

bool qam_Giftbox::init() {
    if (!DialogLayer::init()) return false;
    engine::ArmatureDataCache::getInstance().addArmatureFile(kChestFile);
    GlobalData* shared = GlobalData::sharedGlobalData();
    // Clears what an earlier offer left, so going on without opening the chest brings no bubbles.
    // The roll count is not reset here, so the odds carry on from earlier openings.
    shared->setGiftBubbleNum(0);
    shared->setGiftShow(false);
    uiLayer_ = menu_screen::addCentredLayout(this, kLayoutFile, kLayoutZOrder);
    if (!uiLayer_) return false;

    // The close button shares the play tag, so it too leads into the level. The play button starts
    // hidden and replaces the open button after the first draw.
    bindButton("btn_close", kPlayTag, true);
    bindButton("btn_ADplay", kPlayTag, false);
    bindButton("btn_getAd", kOpenTag, true);
    playButton_ = uiLayer_->getWidgetByName("btn_ADplay");
    openButton_ = uiLayer_->getWidgetByName("btn_getAd");
    if (auto* level = dynamic_cast<engine::AtlasLabel*>(uiLayer_->getWidgetByName("AtlasLabel_level"))) {
        level->setStringValue(std::to_string(UserData::sharedUserData()->currentLevel));
    }
    const engine::Widget* panel = uiLayer_->getWidgetByName("play_panel");
    if (!panel) engine::log("%s: panel play_panel is missing; the chest stands in the middle", kLayoutFile);
    const float panelY = panel ? panel->getPositionY() : menu_screen::kDesignHeight / 2;
    // Moves the panel's design height to the visible area, as centring does, and adds the lift:
    // panel y 640 on a screen 1400 high gives 640 + 60 + 15 = 715. It must be set before
    // addClosedChest, which reads it.
    chestY_ = panelY - (menu_screen::kDesignHeight - visibleSize().height) * 0.5f + kChestLift;
    // The same formula as in addClosedChest; keep the two equal, or the tap area no longer matches
    // the chest's holder.
    const float chestHeight = (panel ? panel->getSize().height : menu_screen::kDesignHeight / 2) * 0.5f;
    addClosedChest();

    // The chest takes taps over its whole place: each draws again.
    engine::MenuItem* tapArea = engine::MenuItem::create([this](engine::Ref*) { reroll(); });
    // The item has no picture to take a size from, so the tap area is given one.
    tapArea->setContentSize({kChestWidth, chestHeight});
    tapArea->setAnchorPoint({0.5f, 0.5f});
    engine::Menu* menu = engine::Menu::create();
    menu->addChild(tapArea);
    menu->setPosition(visibleSize().width * 0.5f, chestY_);
    addTouchLayer(menu, kChestTapZOrder);
    return true;
}

void qam_Giftbox::bindButton(const char* name, int tag, bool shown) {
    engine::Widget* button = uiLayer_->getWidgetByName(name);
    if (!button) {
        engine::log("%s: button %s is missing", kLayoutFile, name);
        return;
    }
    button->setTag(tag);
    button->setVisible(shown);
    // Visibility and enabling are switched together, so that a hidden button takes no taps.
    button->setEnabled(shown);
    button->setTouchListener(
        [this](engine::Widget* sender, engine::TouchEventType type) { onButton(sender, type); });
}

void qam_Giftbox::addClosedChest() {
    const engine::Size& visible = visibleSize();
    const engine::Widget* panel = uiLayer_->getWidgetByName("play_panel");
    const float height = (panel ? panel->getSize().height : menu_screen::kDesignHeight / 2) * 0.5f;
    engine::Node* holder = engine::Node::create();
    holder->setContentSize({kChestWidth, height});
    holder->setAnchorPoint({0.5f, 0.5f});
    holder->setPosition(visible.width * 0.5f, chestY_);
    // Without the armature the holder is still added, empty but tagged, and the offer goes on
    // working.
    if (engine::Armature* closed = chest("qam_libaohe_Static")) {
        closed->setScale(kChestScale);
        closed->setPosition(kChestWidth * 0.5f, height * 0.5f);
        holder->addChild(closed);
    }
    addChild(holder, kChestZOrder, kChestTag);
}

void qam_Giftbox::onButton(engine::Widget* button, engine::TouchEventType type) {
    if (!button_press::released(button, type, kPressedScale, kPressSeconds)) return;
    // Comes before the busy check, so the button regains its size even when the tap is ignored.
    button_press::scaleTo(button, 1.f, kPressSeconds);
    if (busy_) return;
    busy_ = true;
    play("btn");
    if (button->getTag() == kPlayTag) {
        // Into the level, with the bubbles won (the shared state holds them).
        const engine::RefPtr<qam_Giftbox> keep(this);
        removeFromParent();
        engine::Director::getInstance().replaceScene(qam_LoadLevelLayer::scene());
        return;
    }
    if (engine::Node* closed = getChildByTag(kChestTag)) closed->removeFromParent();
    palyGiftAnimation();
    // Opening is finished in this same call, so the play button may be tapped straight away.
    busy_ = false;
}

// Also works on the closed chest, where the first tap does the same as the open button.
void qam_Giftbox::reroll() {
    if (busy_) return;
    if (engine::Node* shown = getChildByTag(kChestTag)) shown->removeFromParent();
    palyGiftAnimation();
}

void qam_Giftbox::palyGiftAnimation() {
    if (openButton_) {
        openButton_->setVisible(false);
        openButton_->setEnabled(false);
    }
    if (playButton_) {
        playButton_->setVisible(true);
        playButton_->setEnabled(true);
    }
    play("ui_open_chest");
    if (engine::Armature* sparks = chest("qam_libaohe_Lizi")) {
        sparks->setPosition(visibleSize().width * 0.5f, chestY_);
        // The sparks remove themselves when their movement completes. The callback uses the
        // armature it is handed and does not capture the dialog.
        sparks->getAnimation()->setMovementEventCallback(
            [](engine::Armature* done, engine::MovementEventType event, const std::string&) {
                if (event == engine::MovementEventType::Complete) done->removeFromParent();
            });
        addChild(sparks, kSparkZOrder);
    }
    CreateGift();
}

void qam_Giftbox::CreateGift() {
    OpJni::giftAd();
    GlobalData* shared = GlobalData::sharedGlobalData();
    // Uses the roll count before this opening is added at the end, so the first one is drawn with
    // 0 rolls: a draw of 85 is then above both 20 and 80 and wins 5 bubbles.
    const int bubbles = GiftPrize::bubblesFor(GiftPrize::drawFor(lrand48()), shared->getGiftRolls());
    shared->setGiftBubbleNum(bubbles);
    engine::Sprite* prize = engine::Sprite::create(GiftPrize::pictureFor(bubbles));
    // An empty sprite stands in for a missing picture, so there is still a node to carry the tag
    // and the shine.
    if (!prize) prize = engine::Sprite::create();
    prize->setPosition(visibleSize().width * 0.5f, chestY_);
    if (engine::Armature* shine = chest("qam_libaohe_Shuaxin")) {
        // Placed in the prize's own space, at 82% of its width: x 82 on a picture 100 wide.
        shine->setPosition(prize->getContentSize().width * 0.82f, 30);
        shine->setScale(kShineScale);
        prize->addChild(shine);
    }
    // Takes over the tag of the chest just removed, which is how the next reroll finds this prize.
    addChild(prize, kPrizeZOrder, kChestTag);
    shared->addGiftRoll();
}

// Only takes the offer away; unlike the button named btn_close, it does not load the level. The
// reference puts off destruction until the method returns.
void qam_Giftbox::closeGiftBox(engine::Ref*) {
    play("btn");
    const engine::RefPtr<qam_Giftbox> keep(this);
    removeFromParent();
}
