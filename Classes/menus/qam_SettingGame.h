#pragma once

#include "engine/ui/Widget.h"
#include "shell/DialogLayer.h"

class UiDelegate;

namespace engine {
class Slider;
class UILayer;
}  // namespace engine

// The settings dialog of the main scene: a background-music switch, a sound-effects switch (two
// sliders that rest at 20 for off and 80 for on) and a close button.
class qam_SettingGame : public DialogLayer {
  public:
    static constexpr const char* kLayoutFile = "UI/SettingUi_1.json";
    static constexpr int kLayoutZOrder = 21;
    static constexpr int kCloseTag = 2031;
    static constexpr int kMusicSliderTag = 2032;
    static constexpr int kSoundSliderTag = 2033;
    static constexpr int kOffPercent = 20;
    static constexpr int kOnPercent = 80;

    // Null when the layout cannot be built.
    static qam_SettingGame* create();
    bool init() override;

    // Not owned; null: the dialog removes itself when it closes.
    void setDelegate(UiDelegate* delegate) { delegate_ = delegate; }
    // Closes the dialog at once: posts "set_close_msg", then asks the delegate to remove it.
    void setOverCallBack();

    engine::UILayer* getUiLayer() const { return uiLayer_; }
    bool isBusy() const { return busy_; }

    void onEnterTransitionDidFinish() override;

  protected:
    qam_SettingGame() = default;

  private:
    void bindWidgets();
    void refresh();
    void setWidgetsTouchable(bool touchable);
    void onSliderChanged(engine::Slider* slider, int percent);
    void onCloseTouch(engine::Widget* button, engine::TouchEventType type);

    UiDelegate* delegate_ = nullptr;
    bool busy_ = false;
    engine::UILayer* uiLayer_ = nullptr;  // a child
    engine::Widget* close_ = nullptr;     // widgets of the layout, alive with it
    engine::Slider* musicSlider_ = nullptr;
    engine::Slider* soundSlider_ = nullptr;
};
