/*
 * Builds the level start dialog from its layout, fills it from the configuration and the player's
 * data, and turns taps into skill choices, a purchase or the start of the level. init binds the
 * widgets, then reads the skills and the goal; taps open once the "Add" animation ends. A tap runs
 * through onTouch to act, which picks the step by widget tag. Choices stay in selected_ until
 * start stores them, so closing the dialog spends nothing. start and close set lastButton_, which
 * locks out later taps and tells closingStep whether to post the play notice.
 */
#include "menus/qam_LevelSelected.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/UiConfig.h"
#include "data/UserData.h"
#include "data/qam_planeData.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataCache.h"
#include "engine/base/Log.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutAnimationManager.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UILayer.h"
#include "menus/MenuScreen.h"
#include "menus/qam_ScrollLevelLayer.h"
#include "menus/qam_majorScene.h"
#include "shell/ButtonPress.h"
#include "shell/GlobalData.h"
#include "shell/qam_SoundControl.h"

namespace {

// The bare file name, without the "UI/" of kLayoutFile; both "Add" and "Remove" are asked for
// under it.
constexpr const char* kAnimationFile = "LevelSelectUi_1.json";
constexpr const char* kPlayNotice = "selected_play_msg";
constexpr const char* kAddSkillNotice = "selected_addskill_msg";
constexpr float kPressSeconds = 0.1f;
constexpr float kPressedScale = 0.8f;
// Subtracted from the close button's scale, not multiplied: a button laid out at 1.5 shrinks to
// 1.3.
constexpr float kClosePressDrop = 0.2f;

// In the four skill tables index i names the same slot as in the tag arrays and skillIds_, so
// their order must stay in step.
const char* const kBuyNames[3] = {"skill1_bt", "skill2_bt", "skill3_bt"};
const char* const kPictureNames[3] = {"selected_skill1_pic", "selected_skill2_pic", "selected_skill3_pic"};
const char* const kPanelNames[3] = {"skill1_bt_pannel", "skill2_bt_pannel", "skill3_bt_pannel"};
const char* const kCountNames[3] = {"skill1_data", "skill2_data", "skill3_data"};
const char* const kStarNames[3] = {"level_start_star1_2", "level_start_star2_2", "level_start_star3_2"};

// The longest 32-bit value, -2147483648, takes 11 characters and a terminator, so 16 bytes hold
// it.
std::string decimal(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

void show(engine::Widget* widget, bool visible) {
    if (widget) widget->setVisible(visible);
}

// A scale the configuration gives for a picture; a missing or senseless one would hide it.
float usableScale(float scale, const char* member) {
    // The comparison also turns away NaN. A scale above zero matters beyond the picture itself,
    // since onTouch divides by it.
    if (scale > 0) return scale;
    engine::log("level start: \"selectedskill\".\"%s\" is %g; the skill picture keeps scale 1", member,
                scale);
    return 1.f;
}

}  // namespace

qam_LevelSelected* qam_LevelSelected::create() {
    auto* dialog = new qam_LevelSelected();
    return engine::createAutoreleased(dialog, dialog->init());
}

bool qam_LevelSelected::init() {
    if (!DialogLayer::init()) return false;
    uiLayer_ = menu_screen::addCentredLayout(this, kLayoutFile, kLayoutZOrder);
    if (!uiLayer_) return false;
    bindWidgets();

    // The armature file goes into the cache before the whirls are created by name.
    engine::ArmatureDataCache::getInstance().addArmatureFile(kWhirlFile);
    for (int i = 0; i < 3; ++i) {
        engine::Widget* picture = skillPictures_[i];
        if (!picture) continue;
        engine::Armature* whirl = engine::Armature::create(kWhirlArmature);
        if (!whirl) continue;
        // The whirl is a child of the picture, so half the content size centres it whatever the
        // picture's scale.
        whirl->setPosition(picture->getContentSize().width / 2, picture->getContentSize().height / 2);
        picture->addChild(whirl);
        whirl->getAnimation()->play(kWhirlAnimation);
        whirls_[i] = whirl;
    }

    readSkills();
    // showGoal takes the goal type and key from this shared object, so the level's data must be
    // loaded into it first.
    qam_planeData::getInstance()->InitLveleData(UserData::sharedUserData()->currentLevel);
    showGoal();
    refreshShow();
    // Taps stay off until onEnter has played the opening animation.
    setWidgetsTouchable(false);
    return true;
}

void qam_LevelSelected::bindWidgets() {
    // The tag given here is what onTouch and act later use to tell widgets apart. A missing widget
    // is logged and kept as null, which its users check for.
    auto bind = [this](const char* name, int tag) -> engine::Widget* {
        engine::Widget* widget = uiLayer_->getWidgetByName(name);
        if (!widget) {
            engine::log("level start: %s has no widget '%s'; the dialog goes without it", kLayoutFile, name);
            return nullptr;
        }
        widget->setTag(tag);
        widget->setTouchListener(
            [this](engine::Widget* sender, engine::TouchEventType type) { onTouch(sender, type); });
        return widget;
    };
    for (int i = 0; i < 3; ++i) {
        buyButtons_[i] = bind(kBuyNames[i], kBuyTags[i]);
        skillPictures_[i] = bind(kPictureNames[i], kSkillPictureTags[i]);
        // Panels, counts and stars take no taps, so they are looked up directly, with no tag,
        // listener or log line.
        skillPanels_[i] = uiLayer_->getWidgetByName(kPanelNames[i]);
        skillCountLabels_[i] = uiLayer_->getWidgetByName(kCountNames[i]);
        stars_[i] = uiLayer_->getWidgetByName(kStarNames[i]);
    }
    startButton_ = bind("level_start_bt", kStartTag);
    closeButton_ = bind("level_start_close_bt", kCloseTag);
    // The layout's own scale is kept so that a released close button returns to it rather than to
    // 1.
    if (closeButton_) closeScale_ = closeButton_->getScale();
    levelLabel_ = uiLayer_->getWidgetByName("level_data");
}

void qam_LevelSelected::readSkills() {
    const UiConfig& config = *UiConfig::getInstance();
    const SKILLSELECT& offered = config.selectedskill;
    skillIds_[0] = offered.first;
    skillIds_[1] = offered.second;
    skillIds_[2] = offered.three;
    skillScales_[0] = usableScale(offered.fscal, "fscal");
    skillScales_[1] = usableScale(offered.sscal, "sscal");
    skillScales_[2] = usableScale(offered.tscal, "tscal");
    GlobalData* shared = GlobalData::sharedGlobalData();
    for (int i = 0; i < 3; ++i) {
        // A negative stored count is treated as none, which leads to the buy button.
        skillCounts_[i] = std::max(0, shared->GetXXSkillNum(skillIds_[i]));
        auto* picture = dynamic_cast<engine::ImageView*>(skillPictures_[i]);
        if (!picture) continue;
        const SKILLITEMS* item = config.skillItemFor(skillIds_[i]);
        // front() needs a non-empty list, so an item without parameters is handled like an unknown
        // skill.
        if (item && !item->param.empty()) {
            picture->loadTexture(item->param.front().picpath);
        } else {
            engine::log(
                "level start: skill %d has no picture in \"skillitems\"; its place keeps the layout's",
                skillIds_[i]);
        }
        picture->setScale(skillScales_[i]);
    }
}

// The notice is chosen by goal type and the picture by goal key, independently: without a notice
// entry the text stays the layout's and the picture is still set.
void qam_LevelSelected::showGoal() {
    const UiConfig& config = *UiConfig::getInstance();
    const qam_planeData& level = *qam_planeData::getInstance();
    if (auto* notice = dynamic_cast<engine::TextLabel*>(uiLayer_->getWidgetByName("clear_label"))) {
        if (const SELECTEDNOTICE* entry = config.selectedNoticeFor(level.goalType)) {
            notice->setText(entry->noticestr);
            notice->setFontSize(static_cast<float>(entry->fontsize));
        }
    }
    auto* picture = dynamic_cast<engine::ImageView*>(uiLayer_->getWidgetByName("selected_pic"));
    if (!picture) return;
    const GOALMAP* goal = config.goalMapFor(level.goalKey);
    if (!goal) {
        engine::log(
            "level start: goal key \"%s\" has no entry in \"goalmaps\"; the goal picture keeps the "
            "layout's",
            level.goalKey.c_str());
        return;
    }
    picture->loadTexture(goal->picpath);
    picture->setScale(goal->scal);
    if (engine::Armature* armature = engine::Armature::create(goal->name)) {
        // The armature hangs under the picture and inherits its scale: with scal 0.5 and armscal 2
        // it appears at 1.
        armature->setScale(goal->armscal);
        armature->setPosition(picture->getContentSize().width / 2, picture->getContentSize().height / 2);
        picture->addChild(armature);
        armature->getAnimation()->play(goal->staticName);
    }
}

void qam_LevelSelected::refreshShow() {
    const int level = UserData::sharedUserData()->currentLevel;
    if (auto* label = dynamic_cast<engine::AtlasLabel*>(levelLabel_))
        label->setStringValue(decimal(std::max(0, level)));
    const int stars = UserData::sharedUserData()->GetLevelStarNum(level);
    // With 2 stars, indexes 0 and 1 are shown (2 >= 1, 2 >= 2) and index 2 is hidden.
    for (int i = 0; i < 3; ++i) show(stars_[i], stars >= i + 1);
    for (int i = 0; i < 3; ++i) {
        const int count = skillCounts_[i];
        if (auto* label = dynamic_cast<engine::AtlasLabel*>(skillCountLabels_[i]))
            label->setStringValue(decimal(count));
        show(skillCountLabels_[i], count >= 1);
        show(skillPanels_[i], count >= 1);
        if (buyButtons_[i]) {
            // The buy button and the count exclude each other: a count of 0 shows the button, 1 or
            // more shows the count and its panel.
            buyButtons_[i]->setVisible(count < 1);
            buyButtons_[i]->setEnabled(count < 1);
        }
        if (whirls_[i]) whirls_[i]->setVisible(selected_[i]);
    }
}

void qam_LevelSelected::setWidgetsTouchable(bool touchable) {
    for (int i = 0; i < 3; ++i) {
        if (buyButtons_[i]) buyButtons_[i]->setTouchEnabled(touchable);
        if (skillPictures_[i]) skillPictures_[i]->setTouchEnabled(touchable);
    }
    if (startButton_) startButton_->setTouchEnabled(touchable);
    if (closeButton_) closeButton_->setTouchEnabled(touchable);
}

void qam_LevelSelected::onEnter() {
    DialogLayer::onEnter();
    // When the animation cannot be played, touch is opened at once; otherwise the dialog would
    // stay deaf.
    if (!engine::LayoutAnimationManager::getInstance().play(kAnimationFile, "Add",
                                                            [this] { setWidgetsTouchable(true); })) {
        setWidgetsTouchable(true);
    }
}

void qam_LevelSelected::onExit() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    DialogLayer::onExit();
}

int qam_LevelSelected::slotOf(int tag, const int (&tags)[3]) {
    for (int i = 0; i < 3; ++i) {
        // For example, 2057 in kSkillPictureTags gives slot 1, while kStartTag is in neither table
        // and gives -1.
        if (tags[i] == tag) return i;
    }
    return -1;
}

void qam_LevelSelected::onTouch(engine::Widget* widget, engine::TouchEventType type) {
    // After start or close the dialog may still be on screen for its "Remove" animation; another
    // tap then must not spend skills or close it again.
    if (lastButton_ != kNoButton) return;
    const int tag = widget->getTag();
    const int picture = slotOf(tag, kSkillPictureTags);
    float pressed = kPressedScale;
    float rest = 1.f;
    if (tag == kCloseTag) {
        pressed = closeScale_ - kClosePressDrop;
        rest = closeScale_;
    } else if (picture >= 0) {
        // Picture scales come from the configuration, so the press is relative: 0.5 shrinks to 0.4
        // and returns to 0.5.
        pressed = skillScales_[picture] * kPressedScale;
        rest = skillScales_[picture];
    }
    switch (type) {
        case engine::TouchEventType::Began:
            button_press::scaleTo(widget, pressed, kPressSeconds);
            break;
        case engine::TouchEventType::Ended:
        case engine::TouchEventType::Cancelled:
            button_press::scaleTo(widget, rest, kPressSeconds);
            // The whirl inherits the picture's scale, and the inverse cancels it: for a picture at
            // 0.8 the whirl gets 1.25, and 0.8 x 1.25 = 1.
            if (picture >= 0 && whirls_[picture]) whirls_[picture]->setScale(1.f / skillScales_[picture]);
            // A cancelled touch restores the size but triggers no action.
            if (type == engine::TouchEventType::Ended) act(widget);
            break;
        case engine::TouchEventType::Moved:
            break;
    }
}

void qam_LevelSelected::act(engine::Widget* widget) {
    // Taps may remove the dialog; it stays alive to the end of the tap.
    engine::RefPtr<qam_LevelSelected> keep(this);
    const int tag = widget->getTag();
    if (tag == kStartTag) {
        start();
        return;
    }
    if (tag == kCloseTag) {
        close();
        return;
    }
    const int buy = slotOf(tag, kBuyTags);
    if (buy >= 0) {
        buySkill(buy);
        return;
    }
    const int picture = slotOf(tag, kSkillPictureTags);
    if (picture < 0) return;
    if (skillCounts_[picture] > 0) {
        // A tap just flips the choice; the stored count is not touched until start.
        selected_[picture] = !selected_[picture];
        qam_SoundControl::sharedSoundControl()->playEffect("selectprop");
        refreshShow();
    } else {
        buySkill(picture);
    }
}

void qam_LevelSelected::buySkill(int slot) {
    qam_SoundControl::sharedSoundControl()->playEffect("btn");
    // The skill is recorded before the notice goes out, so that a receiver can read which one is
    // wanted. The dialog then goes at once, without its closing animation, and choices made so far
    // are dropped.
    GlobalData::sharedGlobalData()->setBuySkillType(skillIds_[slot]);
    engine::NotificationCenter::getInstance().postNotification(kAddSkillNotice);
    removeFromParent();
}

void qam_LevelSelected::start() {
    qam_SoundControl::sharedSoundControl()->playEffect("btn");
    GlobalData* shared = GlobalData::sharedGlobalData();
    for (int i = 0; i < 3; ++i) {
        // act sets a flag only where the count is above 0, so the result cannot fall below 0: a
        // count of 3 is stored as 2.
        if (selected_[i]) shared->SetXXSkillNum(skillIds_[i], skillCounts_[i] - 1);
    }
    shared->setSlectedUiSkill(selected_[0], selected_[1], selected_[2]);
    // Set before playRemove, because closingStep reads it and runs within that call when the
    // animation cannot play.
    lastButton_ = kStartTag;
    playRemove();
}

void qam_LevelSelected::close() {
    qam_SoundControl::sharedSoundControl()->playEffect("btn");
    lastButton_ = kCloseTag;
    qam_ScrollLevelLayer* map = mainScene_ ? mainScene_->getLevelMap() : nullptr;
    // The map gets the first chance to close the dialog; "Remove" is played here when there is no
    // map or its closelayer returns false.
    if (!map || !map->closelayer(this)) playRemove();
}

void qam_LevelSelected::playRemove() {
    if (!engine::LayoutAnimationManager::getInstance().play(kAnimationFile, "Remove",
                                                            [this] { closingStep(); })) {
        closingStep();
    }
}

void qam_LevelSelected::closingStep() {
    // Holds the dialog through the notice and the removal, either of which may drop the last other
    // reference.
    engine::RefPtr<qam_LevelSelected> keep(this);
    if (lastButton_ == kStartTag) engine::NotificationCenter::getInstance().postNotification(kPlayNotice);
    removeFromParent();
}

void qam_LevelSelected::closelayer(engine::Node*) {
    removeFromParent();
}
