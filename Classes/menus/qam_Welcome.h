#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

class UiDelegate;

namespace engine {
class CheckBox;
class UILayer;
}  // namespace engine

// The main menu panel: the play button, the music and sound check boxes (a selected box means
// muted), the store-page and share buttons, and the host's promotional icon. A tap acts once the
// button has sprung back; until then, and after play until the panel goes, further taps are
// ignored. Requests go to the delegate (the main scene).
class qam_Welcome : public engine::Layer {
  public:
    static constexpr const char* kLayoutFile = "UI/Main_UI.ExportJson";
    static constexpr const char* kBackground = "UI/UI/qam_bg/bg_main.jpg";
    static constexpr int kPlayTag = 19991;
    static constexpr int kLikeTag = 19993;
    static constexpr int kShareTag = 19995;
    static constexpr int kMusicBoxTag = 19997;
    static constexpr int kSoundBoxTag = 19998;
    static constexpr int kIconTag = 199981;
    // Where the host's icon goes, as fractions of the screen.
    static constexpr float kIconPlace[4] = {0.1f, 0.1f, 0.75f, 0.66f};
    static constexpr float kStartRewardDelay = 1.0f;

    // Null when the layout cannot be built.
    static qam_Welcome* create();
    bool init() override;

    // Not owned; null: the panel removes itself where it would ask.
    void setDelegate(UiDelegate* delegate) { delegate_ = delegate; }
    bool isBusy() const { return busy_; }
    engine::UILayer* getUiLayer() const { return uiLayer_; }

    void onEnter() override;
    void onExit() override;

  protected:
    qam_Welcome() = default;

  private:
    void bindWidgets();
    void onWidgetTouch(engine::Widget* widget, engine::TouchEventType type);
    void act(int tag);
    // Shows each check box as the switch behind it stands.
    void showSwitches();

    UiDelegate* delegate_ = nullptr;
    bool busy_ = false;
    engine::UILayer* uiLayer_ = nullptr;  // a child
    engine::Widget* play_ = nullptr;      // widgets of the layout, alive with it
    engine::Widget* like_ = nullptr;
    engine::Widget* share_ = nullptr;
    engine::CheckBox* musicBox_ = nullptr;
    engine::CheckBox* soundBox_ = nullptr;
};
