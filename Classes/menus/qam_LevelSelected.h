#pragma once

#include "engine/ui/Widget.h"
#include "shell/DialogLayer.h"

class qam_majorScene;

namespace engine {
class Armature;
class UILayer;
}  // namespace engine

// The level start dialog over the level map: the current level's number, stars and goal, and up
// to three skills to take into the level. A chosen skill is spent when the level is started; a
// skill the player has none of opens the props purchase path instead. Once started or closed, the
// dialog takes no more taps.
class qam_LevelSelected : public DialogLayer {
  public:
    static constexpr const char* kLayoutFile = "UI/LevelSelectUi_1.json";
    static constexpr const char* kWhirlFile = "Centro/qam_UILevel_whirl/qam_UILevel_whirl.ExportJson";
    static constexpr const char* kWhirlArmature = "qam_UILevel_whirl";
    static constexpr const char* kWhirlAnimation = "qam_whirl_add";
    static constexpr int kLayoutZOrder = 18;
    static constexpr int kBuyTags[3] = {2051, 2052, 2053};
    static constexpr int kStartTag = 2054;
    static constexpr int kCloseTag = 2055;
    static constexpr int kSkillPictureTags[3] = {2056, 2057, 2058};
    static constexpr int kNoButton = -1;

    // Null when the layout cannot be built.
    static qam_LevelSelected* create();
    bool init() override;

    void setMainScene(qam_majorScene* scene) { mainScene_ = scene; }
    // Removes the dialog from its parent.
    void closelayer(engine::Node* sender);

    int getSkillId(int slot) const { return skillIds_[slot]; }
    int getSkillCount(int slot) const { return skillCounts_[slot]; }
    bool isSkillSelected(int slot) const { return selected_[slot]; }
    int getLastButton() const { return lastButton_; }
    engine::UILayer* getUiLayer() const { return uiLayer_; }
    engine::Armature* getWhirl(int slot) const { return whirls_[slot]; }

    void refreshShow();

    void onEnter() override;
    void onExit() override;

  protected:
    qam_LevelSelected() = default;

  private:
    void bindWidgets();
    void readSkills();
    void showGoal();
    void setWidgetsTouchable(bool touchable);
    void onTouch(engine::Widget* widget, engine::TouchEventType type);
    void act(engine::Widget* widget);
    void buySkill(int slot);
    void start();
    void close();
    // Plays the closing animation, then the closing step.
    void playRemove();
    void closingStep();
    // The slot of a skill picture's or buy button's tag; -1 for other tags.
    static int slotOf(int tag, const int (&tags)[3]);

    qam_majorScene* mainScene_ = nullptr;
    int skillIds_[3] = {0, 0, 0};
    int skillCounts_[3] = {0, 0, 0};
    float skillScales_[3] = {1, 1, 1};
    bool selected_[3] = {false, false, false};
    float closeScale_ = 1.f;
    int lastButton_ = kNoButton;

    engine::UILayer* uiLayer_ = nullptr;  // a child
    // Widgets of the layout, alive with it; null where the layout lacks one.
    engine::Widget* buyButtons_[3] = {nullptr, nullptr, nullptr};
    engine::Widget* skillPictures_[3] = {nullptr, nullptr, nullptr};
    engine::Widget* skillPanels_[3] = {nullptr, nullptr, nullptr};
    engine::Widget* skillCountLabels_[3] = {nullptr, nullptr, nullptr};
    engine::Widget* startButton_ = nullptr;
    engine::Widget* closeButton_ = nullptr;
    engine::Widget* levelLabel_ = nullptr;
    engine::Widget* stars_[3] = {nullptr, nullptr, nullptr};
    engine::Armature* whirls_[3] = {nullptr, nullptr, nullptr};  // children of the skill pictures
};
