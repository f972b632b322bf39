#pragma once

#include "engine/ui/Widget.h"
#include "shell/DialogLayer.h"

class UiDelegate;

namespace engine {
class UILayer;
}  // namespace engine

// The free-coins panel of the map ("UI/FreeCoins_UI.ExportJson"): watch a rewarded video, or open
// the host's offer wall, for coins the host pays later. Its video button is enabled while the host
// has a video ready; a tap that finds the video gone meanwhile asks the main scene for the video
// loading panel, which waits for one. It closes after its "Remove" animation, posts
// "free_coins_close_msg" and asks its delegate to remove it.
class qam_videoFreeCoinsLayer : public DialogLayer {
  public:
    static constexpr const char* kLayoutFile = "UI/FreeCoins_UI.ExportJson";
    static constexpr int kTag = 35;
    static constexpr int kLayoutZOrder = 35;
    static constexpr int kVideoTag = 3001;
    static constexpr int kOfferTag = 3002;
    static constexpr int kCloseTag = 3003;

    // Null when the layout cannot be built.
    static qam_videoFreeCoinsLayer* create();
    bool init() override;

    // Not owned; null: the panel removes itself when it closes.
    void setDelegate(UiDelegate* delegate) { delegate_ = delegate; }
    // The video button follows whether the host has a video ready.
    void refreshShow();
    // The closing step: the notice, then the delegate's removal.
    void setOverCallBack();

    engine::UILayer* getUiLayer() const { return uiLayer_; }
    bool isBusy() const { return busy_; }

    void onEnterTransitionDidFinish() override;

  protected:
    qam_videoFreeCoinsLayer() = default;

  private:
    engine::Widget* bindButton(const char* name, int tag);
    void onButton(engine::Widget* button, engine::TouchEventType type);
    void act(int tag);

    UiDelegate* delegate_ = nullptr;
    engine::UILayer* uiLayer_ = nullptr;  // a touch layer of the dialog
    engine::Widget* video_ = nullptr;     // widgets of the layout
    engine::Widget* offer_ = nullptr;
    engine::Widget* close_ = nullptr;
    bool busy_ = false;
};
