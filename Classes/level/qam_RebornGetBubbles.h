#pragma once

#include "shell/DialogLayer.h"

namespace engine {
class LoadingBar;
class UILayer;
class Widget;
enum class TouchEventType;
}  // namespace engine

// The continue offer of a level lost on its shots ("UI/Reborn_UI.ExportJson"): a video for five
// more shots. A bar counts down about ten seconds; declining or letting it run out replaces the
// offer by the lose dialog on the running scene. Accepting asks the host for a video; the host's
// reward reaches the level controller, which continues the level and removes the offer. When the
// reward never comes, the bar stays frozen and the buttons take taps again after two seconds.
class qam_RebornGetBubbles : public DialogLayer {
  public:
    static constexpr const char* kLayout = "UI/Reborn_UI.ExportJson";
    static constexpr int kLayoutZOrder = 38;
    static constexpr int kVideoTag = 3001;
    static constexpr int kCloseTag = 3007;
    static constexpr float kCountdownStep = 0.1f;
    static constexpr float kRearmDelay = 2.0f;

    // Null when its layout cannot be built.
    static qam_RebornGetBubbles* create();
    bool init() override;

    // Enables the video button exactly when the host has a video ready.
    void shuaxin();
    // The bar's percentage as last read.
    float getRemaining() const { return remaining_; }
    bool isBusy() const { return busy_; }
    engine::UILayer* getLayout() const { return layout_; }

  protected:
    qam_RebornGetBubbles() = default;

  private:
    void countDown();
    // Puts the lose dialog on the running scene and goes.
    void closelayer();
    void onButton(engine::Widget* button, engine::TouchEventType type);
    void act(int tag);

    engine::UILayer* layout_ = nullptr;
    engine::Widget* video_ = nullptr;
    engine::Widget* close_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    float remaining_ = 100;
    bool busy_ = false;
    bool closed_ = false;
};
