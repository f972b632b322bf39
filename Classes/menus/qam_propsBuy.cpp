/*
 * Sells packs of one skill for coins. init() refuses to build the dialog when the skill has no
 * packs, then binds the widgets and fills them from the configuration; touch stays off until the
 * "Add" animation has ended. While it is open, update() watches the balance and refreshes the
 * display when it changes. A tap leads either to closing or to buy(), and both set busy_, play
 * "Remove" and end in closeDialog(), which posts a notice telling the two outcomes apart.
 */
#include "menus/qam_propsBuy.h"

#include <cstdlib>
#include <string>

#include "data/UiConfig.h"
#include "engine/base/Log.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UILayer.h"
#include "menus/MenuScreen.h"
#include "shell/ButtonPress.h"
#include "shell/GlobalData.h"
#include "shell/qam_SoundControl.h"

namespace {

constexpr const char* kAnimationFile = "Item_UI.ExportJson";
constexpr const char* kBoughtNotice = "buy_xn_nnn_msg";
constexpr const char* kClosedNotice = "buy_close_msg";
constexpr float kPressedScale = 0.8f;
constexpr float kPressSeconds = 0.03f;
// The four arrays below run in parallel: index k is the same pack in each, and also its place in
// the configured list. The numbers in the widget names play no part; sizes and prices come from
// the configuration.
const char* const kBuyButtons[qam_propsBuy::kPacks] = {"btn_buy_1", "btn_buy_3", "btn_buy_9"};
const char* const kPictures[qam_propsBuy::kPacks] = {"item_a", "item_b", "item_c"};
const char* const kPrices[qam_propsBuy::kPacks] = {"AtlasLabel_1", "AtlasLabel_3", "AtlasLabel_9"};
const char* const kSizes[qam_propsBuy::kPacks] = {"item_count_a", "item_count_b", "item_count_c"};

void play(const char* effect) {
    qam_SoundControl::sharedSoundControl()->playEffect(effect);
}

GlobalData* shared() {
    return GlobalData::sharedGlobalData();
}

}  // namespace

qam_propsBuy* qam_propsBuy::create() {
    auto* dialog = new qam_propsBuy();
    return engine::createAutoreleased(dialog, dialog->init());
}

// A pack needs at least one item and a price that is not negative: 3 items for 0 coins can be
// sold, 0 items for 10 coins cannot. A price of -5 would raise a balance of 100 to 105, since
// buy() subtracts it.
bool qam_propsBuy::forSale(const SKILLIT& pack) {
    return pack.beishunumber >= 1 && pack.goldnumber >= 0;
}

bool qam_propsBuy::init() {
    if (!DialogLayer::init()) return false;
    skill_ = shared()->getBuySkillType();
    const SKILLITEMS* offer = UiConfig::getInstance()->skillItemFor(skill_);
    if (!offer || offer->param.empty()) {
        engine::log("props purchase: skill %d has no packs in \"skillitems\" of %s; nothing is sold", skill_,
                    UiConfig::kFile);
        return false;
    }
    // This loop only reports. A bad pack keeps its place in the list, so the indexes still match
    // the buttons; refreshShow() disables its button and buy() refuses it.
    for (size_t k = 0; k < offer->param.size(); ++k) {
        const SKILLIT& p = offer->param[k];
        if (!forSale(p)) {
            engine::log("props purchase: pack %zu of skill %d (%d for %d coins) is not for sale", k + 1,
                        skill_, p.beishunumber, p.goldnumber);
        } else if (std::atoi(p.goldstr.c_str()) != p.goldnumber) {
            engine::log("props purchase: pack %zu of skill %d shows the price \"%s\" but costs %d coins",
                        k + 1, skill_, p.goldstr.c_str(), p.goldnumber);
        }
    }
    play("target");
    uiLayer_ = menu_screen::addCentredLayout(this, kLayoutFile, kLayoutZOrder);
    if (!uiLayer_) return false;
    bindWidgets();
    refreshShow();
    // Enabled again at the end of the opening animation, so a tap cannot start the closing one
    // before that.
    setTouchable(false);
    scheduleUpdate();
    return true;
}

// Looks up the widgets once and gives the buttons the tags that onButton() reads. Pictures get no
// listener. A missing widget leaves a null pointer, which the other methods check for.
void qam_propsBuy::bindWidgets() {
    auto listen = [this](engine::Widget* sender, engine::TouchEventType type) { onButton(sender, type); };
    close_ = uiLayer_->getWidgetByName("item_btn_close");
    if (close_) {
        close_->setTag(kCloseTag);
        close_->setTouchListener(listen);
    } else {
        engine::log("%s: button item_btn_close is missing; the dialog closes only after a purchase",
                    kLayoutFile);
    }
    for (int k = 0; k < kPacks; ++k) {
        buyButtons_[k] = uiLayer_->getWidgetByName(kBuyButtons[k]);
        pictures_[k] = uiLayer_->getWidgetByName(kPictures[k]);
        if (!buyButtons_[k]) {
            engine::log("%s: button %s is missing; that pack cannot be bought", kLayoutFile, kBuyButtons[k]);
            continue;
        }
        // The tag carries the pack index: the second button gets kFirstBuyTag + 1, and onButton()
        // subtracts the base to get 1 back.
        buyButtons_[k]->setTag(kFirstBuyTag + k);
        buyButtons_[k]->setTouchListener(listen);
    }
    if (engine::Widget* coins = uiLayer_->getWidgetByName("btn_coins")) coins->setEnabled(false);
    if (engine::Widget* add = uiLayer_->getWidgetByName("btn_add")) add->setVisible(false);
}

// Takes an index from 0, while the log messages count packs from 1. Returns null when the skill
// offers fewer packs than there are buttons. The pointer leads into the configuration's own list,
// so it is looked up anew for each use and not stored.
const SKILLIT* qam_propsBuy::pack(int index) const {
    const SKILLITEMS* offer = UiConfig::getInstance()->skillItemFor(skill_);
    if (!offer || index < 0 || index >= static_cast<int>(offer->param.size())) return nullptr;
    return &offer->param[static_cast<size_t>(index)];
}

void qam_propsBuy::refreshShow() {
    // Only skills with packs are sold (creation checked it): a later change of the buy skill type
    // to one without keeps the skill on show.
    const int wanted = shared()->getBuySkillType();
    const SKILLITEMS* offer = UiConfig::getInstance()->skillItemFor(wanted);
    if (offer && !offer->param.empty()) skill_ = wanted;
    const int gold = shared()->GetUserGold();
    // Remembered for update(), which compares it with the balance in each frame; without it the
    // dialog would refresh endlessly after the first change.
    shownCoins_ = gold;
    // Each button is judged against the same balance: with 100 coins, packs at 30 and 100 are
    // enabled and one at 250 is not.
    for (int k = 0; k < kPacks; ++k) {
        const SKILLIT* p = pack(k);
        if (auto* picture = dynamic_cast<engine::ImageView*>(pictures_[k]); picture && p) {
            // The name is compared first, because refreshes can be frequent and the picture seldom
            // changes.
            if (picture->getPictureName() != p->picpath) picture->loadTexture(p->picpath);
            picture->setScale(p->scal);
        }
        if (auto* price = dynamic_cast<engine::AtlasLabel*>(uiLayer_->getWidgetByName(kPrices[k]))) {
            // Without a pack the price is blanked, while the picture and the size text keep what
            // they showed.
            price->setStringValue(p ? p->goldstr : "");
        }
        if (auto* size = dynamic_cast<engine::TextLabel*>(uiLayer_->getWidgetByName(kSizes[k])); size && p) {
            size->setText(p->beishustr);
        }
        // The price charged decides, whatever the price text says.
        if (buyButtons_[k]) buyButtons_[k]->setEnabled(p && forSale(*p) && p->goldnumber <= gold);
    }
    if (auto* coins = dynamic_cast<engine::AtlasLabel*>(uiLayer_->getWidgetByName("AtlasLabel_coins"))) {
        // A negative balance is shown as 0, but the buttons above are judged by the real value.
        coins->setStringValue(std::to_string(gold < 0 ? 0 : gold));
    }
    if (auto* notice = dynamic_cast<engine::TextLabel*>(uiLayer_->getWidgetByName("item_text"))) {
        // A skill with no notice of its own leaves the text as it was.
        if (const BUYNOTICE* text = UiConfig::getInstance()->buyNoticeFor(skill_)) {
            notice->setText(text->noticestr);
            notice->setFontSize(static_cast<float>(text->fontsize));
        }
    }
}

void qam_propsBuy::setTouchable(bool touchable) {
    if (close_) close_->setTouchEnabled(touchable);
    for (int k = 0; k < kPacks; ++k) {
        if (buyButtons_[k]) buyButtons_[k]->setTouchEnabled(touchable);
        if (pictures_[k]) pictures_[k]->setTouchEnabled(touchable);
    }
}

void qam_propsBuy::onEnterTransitionDidFinish() {
    DialogLayer::onEnterTransitionDidFinish();
    setVisible(true);
    // The balance or the chosen skill may have changed between creation and the end of the
    // transition.
    refreshShow();
    // Touch is enabled by the animation's callback, or at once if the animation cannot play;
    // otherwise the dialog could never be used or closed.
    if (!engine::LayoutAnimationManager::getInstance().play(kAnimationFile, "Add",
                                                            [this] { setTouchable(true); })) {
        setTouchable(true);
    }
}

void qam_propsBuy::update(float) {
    // Coins the host paid while the dialog shows: the balance and what it affords.
    if (!busy_ && shared()->GetUserGold() != shownCoins_) refreshShow();
}

// Acts only when released() reports a finished tap. Unlike the main menu, it does not wait for the
// button to spring back before acting.
void qam_propsBuy::onButton(engine::Widget* button, engine::TouchEventType type) {
    if (busy_) return;
    if (!button_press::released(button, type, kPressedScale, kPressSeconds)) return;
    button_press::scaleTo(button, 1.f, kPressSeconds);
    const int tag = button->getTag();
    if (tag == kCloseTag) {
        chosen_ = tag;
        // Nothing here clears this again: once closing has begun, further taps are ignored until
        // the dialog is gone.
        busy_ = true;
        play("btn");
        if (!engine::LayoutAnimationManager::getInstance().play(kAnimationFile, "Remove",
                                                                [this] { closeDialog(); })) {
            closeDialog();
        }
        return;
    }
    // Any tag outside the range of packs is ignored.
    const int k = tag - kFirstBuyTag;
    if (k >= 0 && k < kPacks) buy(k);
}

// Checks the pack and the balance again instead of relying on the button's state, since the
// balance may have dropped since the last refresh. With 100 coins, a pack of 3 for 30 sets the
// skill count to 3 and leaves 70 coins.
void qam_propsBuy::buy(int k) {
    const SKILLIT* p = pack(k);
    const int gold = shared()->GetUserGold();
    // Not enough coins, or a pack that cannot be sold: nothing happens and the dialog stays.
    if (!p || !forSale(*p) || gold < p->goldnumber) return;
    chosen_ = kFirstBuyTag + k;
    // Set before the balance changes, so update() does not take the purchase for coins paid in
    // from outside.
    busy_ = true;
    play("buy");
    // The dialog sells a skill the player has none of: the count becomes the pack's size.
    shared()->SetXXSkillNum(skill_, p->beishunumber);
    // Uses the balance read at the top, the one the price was checked against, so the result
    // cannot be negative.
    shared()->SetUserGold(gold - p->goldnumber);
    if (!engine::LayoutAnimationManager::getInstance().play(kAnimationFile, "Remove",
                                                            [this] { closeDialog(); })) {
        closeDialog();
    }
}

// The common end of both paths, reached from the animation's callback or directly when "Remove"
// cannot play. The dialog holds a reference to itself, because an observer of the notice or the
// removal below may release it.
void qam_propsBuy::closeDialog() {
    const engine::RefPtr<qam_propsBuy> keep(this);
    // Any chosen tag other than the close button's counts as a purchase. The notice goes out while
    // the dialog is still in its parent.
    engine::NotificationCenter::getInstance().postNotification(chosen_ == kCloseTag ? kClosedNotice
                                                                                    : kBoughtNotice);
    removeFromParent();
}
