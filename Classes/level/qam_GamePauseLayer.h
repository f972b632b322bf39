#pragma once

#include "engine/ui/Widget.h"
#include "shell/DialogLayer.h"

class qam_GameBubbleLayer;

namespace engine {
class Slider;
class UILayer;
}  // namespace engine

// The pause dialog of a level ("UI/Paused_UI.ExportJson"): the level number, a background-music
// and a sound-effects switch (sliders that rest at 10 for off and 92 for on), and three buttons.
// "Menu" and "Retry" leave the level at once ("pause_menu_msg", "pause_replay_msg"; both count as
// a failed level for the analytics); "Resume" plays the closing animation, posts
// "pause_continue_msg" and tells the level controller that the dialog has gone. The host may place
// a native advertisement under the buttons.
class qam_GamePauseLayer : public DialogLayer {
  public:
    static constexpr const char* kLayoutFile = "UI/Paused_UI.ExportJson";
    static constexpr const char* kAdPage = "PAGE_PAUSE";
    static constexpr int kLayoutZOrder = 21;
    static constexpr int kMenuTag = 2021;
    static constexpr int kRestartTag = 2022;
    static constexpr int kResumeTag = 2023;
    static constexpr int kMusicSliderTag = 2024;
    static constexpr int kSoundSliderTag = 2025;
    static constexpr int kOffPercent = 10;
    static constexpr int kOnPercent = 92;

    // Null when the layout cannot be built.
    static qam_GamePauseLayer* create();
    bool init() override;

    // The controller the dialog belongs to (not owned; it outlives the dialog, its parent).
    void GameLayerset(qam_GameBubbleLayer* controller) { controller_ = controller; }

    engine::UILayer* getUiLayer() const { return uiLayer_; }
    // The tag of the button tapped, -1 until then.
    int getChosenButton() const { return chosen_; }
    bool isBusy() const { return busy_; }
    // How far the layout was moved down (negative: up) because no native ad is shown.
    float getLayoutShift() const { return layoutShift_; }

    void onEnterTransitionDidFinish() override;

  protected:
    qam_GamePauseLayer() = default;

  private:
    engine::Widget* bindButton(const char* name, int tag);
    engine::Slider* bindSlider(const char* name, int tag, bool on);
    void setButtonsTouchable(bool touchable);
    void onSliderChanged(engine::Slider* slider, int percent);
    void onButton(engine::Widget* button, engine::TouchEventType type);
    void act(int tag);
    // The end of the closing animation: the notice of the chosen button, then the dialog goes.
    void closeDialog();

    qam_GameBubbleLayer* controller_ = nullptr;
    engine::UILayer* uiLayer_ = nullptr;  // a touch layer of the dialog
    engine::Widget* buttons_[3] = {nullptr, nullptr, nullptr};
    engine::Slider* musicSlider_ = nullptr;
    engine::Slider* soundSlider_ = nullptr;
    float layoutShift_ = 0;
    int chosen_ = -1;
    bool busy_ = false;
};
