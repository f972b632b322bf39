/*
 * Leads the player through a level's tutorial pages. init() builds the layout and shows page 0;
 * each tap on the button raises page_ and runs shuaxinLayer() again, which draws the page or, past
 * the end, starts the closing. The notification of the first shot takes a faster way out through
 * closeGuidCallback(). Both ways end in leave(), and finished_ lets only the first of them get
 * there.
 */
#include "level/qam_LeadUi.h"

#include <set>

#include "data/UiConfig.h"
#include "data/UserData.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataCache.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UILayer.h"
#include "shell/ButtonPress.h"
#include "shell/TouchPriorities.h"
#include "shell/qam_SoundControl.h"

namespace {

constexpr const char* kAnimationFile = "guidUi_1.json";
constexpr float kDesignWidth = 720;
constexpr float kDesignHeight = 1280;
constexpr float kPressedScale = 0.8f;
constexpr float kPressSeconds = 0.03f;

const engine::Size& visibleSize() {
    return engine::Director::getInstance().getVisibleSize();
}

UserData* progress() {
    return UserData::sharedUserData();
}

}  // namespace

qam_LeadUi* qam_LeadUi::create() {
    auto* overlay = new qam_LeadUi();
    return engine::createAutoreleased(overlay, overlay->init());
}

qam_LeadUi::~qam_LeadUi() = default;

bool qam_LeadUi::init() {
    if (!engine::Layer::init()) return false;
    progress()->setIsYingdaoEnd(false);
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity)));
    engine::Widget* root = engine::LayoutReader::getInstance().widgetFromFile(kLayoutFile);
    if (!root) return false;
    uiLayer_ = engine::UILayer::create();
    uiLayer_->addWidget(root);
    // Made for the 720 x 1280 design screen: centred in the window.
    uiLayer_->setPosition((visibleSize().width - kDesignWidth) * 0.5f,
                          (visibleSize().height - kDesignHeight) * 0.5f);
    addChild(uiLayer_);

    notice_ = dynamic_cast<engine::TextLabel*>(uiLayer_->getWidgetByName("guid_notice"));
    if (!notice_) engine::log("%s: text label guid_notice is missing; pages show no text", kLayoutFile);
    skip_ = uiLayer_->getWidgetByName("guid_skip_pic");
    if (skip_) {
        skip_->setTouchListener(
            [this](engine::Widget* sender, engine::TouchEventType type) { clickPannelEvent(sender, type); });
        // The layout may give the button a scale other than 1, so presses are measured from it: at
        // 1.5 the pressed scale is 1.2 and the button returns to 1.5.
        skipScale_ = skip_->getScale();
    } else {
        engine::log("%s: guid_skip_pic is missing; the first shot closes the tutorial", kLayoutFile);
    }
    level_ = progress()->currentLevel;
    engine::ArmatureDataCache::getInstance().addArmatureFile(kFingerFile);
    // Over every dialog of the level; the shield below the layout takes what the layout left.
    setSwallowsTouches(true);
    setTouchEnabled(true);
    shuaxinLayer();
    return true;
}

void qam_LeadUi::onEnter() {
    // Both priorities are in place before the base onEnter() runs. The shield's number is one
    // higher than the layout's, so the layout's widgets are offered a touch first.
    uiLayer_->setTouchPriority(TouchPriority::kTutorial);
    setTouchPriority(TouchPriority::kTutorial + 1);
    engine::Layer::onEnter();
}

void qam_LeadUi::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    qam_SoundControl::sharedSoundControl()->playEffect("ui_info_swoop");
    // Registered on entering and removed in onExit(), since the callback holds a bare this.
    engine::NotificationCenter::getInstance().addObserver(
        this, [this](engine::Ref*) { closeGuidCallback(); }, kShotNotice);
    engine::LayoutAnimationManager::getInstance().play(kAnimationFile, "Add");
}

void qam_LeadUi::onExit() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    engine::Layer::onExit();
}

bool qam_LeadUi::ccTouchBegan(engine::Touch*) {
    // A picture page shields the level; a finger page lets the player shoot.
    return !fingerPage_;
}

void qam_LeadUi::shuaxinLayer() {
    const GUIDPARAM tutorial = UiConfig::getInstance()->getGuidPicArray(level_);
    // With two pages, page_ 0 and 1 are drawn and 2 closes. An empty list takes the closing branch
    // on the first call, as 0 >= 0.
    if (page_ < 0 || page_ >= static_cast<int>(tutorial.picarray.size())) {
        // More taps during the closing animation still land here and must not start it again.
        if (finished_) return;
        finished_ = true;
        if (!engine::LayoutAnimationManager::getInstance().play(kAnimationFile, "Remove",
                                                                [this] { leave(); })) {
            leave();
        }
        return;
    }
    const GUIDITEM& page = tutorial.picarray[static_cast<size_t>(page_)];
    if (page.picname == kFingerPage) {
        showFingerPage();
    } else {
        showPicturePage(page.picname, page.fontsize, page.noticestr);
    }
}

// A one-way step: it hides the button that turns pages, and no code here sets fingerPage_ back to
// false, so the overlay then waits for the first shot.
void qam_LeadUi::showFingerPage() {
    for (const char* name : {"guid_main_pannel_pic", "guid_skip_pic"}) {
        if (engine::Widget* widget = uiLayer_->getWidgetByName(name)) widget->setVisible(false);
    }
    for (const char* name : {"guid_main_pannel", "guid_pannal_root"}) {
        if (engine::Widget* panel = uiLayer_->getWidgetByName(name)) panel->setTouchEnabled(false);
    }
    if (auto* panel = dynamic_cast<engine::Panel*>(uiLayer_->getWidgetByName("guid_main_pannel"))) {
        panel->clearBackgroundColor();
    }
    if (engine::Widget* flag = uiLayer_->getWidgetByName("guid_finger_flag")) flag->setVisible(false);
    // Set before the armature is created, so a missing finger picture does not keep the player
    // from shooting.
    fingerPage_ = true;
    if (finger_) return;
    finger_ = engine::Armature::create(kFingerArmature);
    if (!finger_) {
        engine::log("tutorial: armature %s is missing; the finger page shows no finger", kFingerArmature);
        return;
    }
    finger_->setPosition(visibleSize().width * 0.5f, visibleSize().height * 0.5f);
    addChild(finger_);
    finger_->getAnimation()->play("qam_tutorialFinger_add");
}

void qam_LeadUi::showPicturePage(const std::string& picture, int fontSize, const std::string& text) {
    if (notice_) {
        notice_->setText(text);
        notice_->setFontSize(static_cast<float>(fontSize));
    }
    // Gathers the picture names of all tutorials, not just this level's, so that whichever was
    // visible gets hidden. The set drops repeats: a, b, a becomes a, b.
    std::set<std::string> pictures;
    for (const GUIDPARAM& tutorial : UiConfig::getInstance()->guid_param) {
        for (const GUIDITEM& page : tutorial.picarray) {
            if (page.picname != kFingerPage) pictures.insert(page.picname);
        }
    }
    for (const std::string& name : pictures) {
        if (engine::Widget* widget = uiLayer_->getWidgetByName(name)) widget->setVisible(false);
    }
    // Shown after the hiding loop because its own name is normally in the set; the other order
    // would hide it again.
    if (engine::Widget* shown = uiLayer_->getWidgetByName(picture)) {
        shown->setVisible(true);
    } else {
        engine::log("%s: the tutorial of level %d names picture %s, which the layout lacks", kLayoutFile,
                    level_, picture.c_str());
    }
}

void qam_LeadUi::clickPannelEvent(engine::Widget* skip, engine::TouchEventType type) {
    if (!button_press::released(skip, type, skipScale_ * kPressedScale, kPressSeconds, skipScale_)) return;
    button_press::scaleTo(skip, skipScale_, kPressSeconds);
    qam_SoundControl::sharedSoundControl()->playEffect("btn");
    ++page_;
    shuaxinLayer();
}

void qam_LeadUi::closeGuidCallback() {
    // Stopped first so that the opening animation does not go on moving the widgets of an overlay
    // that is leaving.
    engine::LayoutAnimationManager::getInstance().stop(kAnimationFile, "Add");
    // If the closing is already under way, its own path calls leave().
    if (finished_) return;
    finished_ = true;
    if (finger_) {
        finger_->getAnimation()->stop();
        finger_->removeFromParent();
        // Cleared because the parent's reference is gone and getFinger() hands this pointer out.
        finger_ = nullptr;
    }
    leave();
}

void qam_LeadUi::leave() {
    // Without this reference removeFromParent() could destroy the object while its own method, or
    // the callback that called it, is still running.
    const engine::RefPtr<qam_LeadUi> keep(this);
    removeFromParent();
    // Raised last, so the flag turns true when the overlay is already off the level.
    progress()->setIsYingdaoEnd(true);
}
