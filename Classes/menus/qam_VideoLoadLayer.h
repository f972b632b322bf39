#pragma once

#include "shell/DialogLayer.h"

class UiDelegate;

// The video loading panel ("UI/VideoLoadUI_1.json"): a spinner while it asks the host every 0.2 s
// whether a video is ready, for at most 50 asks (about 10 s). Then it plays "Remove" and either
// asks the host to play the video or has its delegate open the video failure panel, and goes.
class qam_VideoLoadLayer : public DialogLayer {
  public:
    static constexpr const char* kLayoutFile = "UI/VideoLoadUI_1.json";
    static constexpr const char* kSpinnerFile = "UI/load/load.ExportJson";
    static constexpr const char* kSpinnerArmature = "load";
    static constexpr int kLayoutZOrder = 36;
    static constexpr int kSpinnerTag = 3004;
    static constexpr int kSpinnerZOrder = 37;
    static constexpr float kTickSeconds = 0.2f;
    static constexpr int kMaxTicks = 50;

    // Null when the layout cannot be built.
    static qam_VideoLoadLayer* create();
    bool init() override;

    // Not owned; the main scene.
    void setDelegate(UiDelegate* delegate) { delegate_ = delegate; }
    int getLoadNum() const { return ticks_; }
    void setLoadNum(int ticks) { ticks_ = ticks; }
    bool isVideoReady() const { return videoReady_; }

    void onEnterTransitionDidFinish() override;

  protected:
    qam_VideoLoadLayer() = default;

  private:
    void tick();
    void stopWaiting();
    void finish();

    UiDelegate* delegate_ = nullptr;
    int ticks_ = 0;
    bool videoReady_ = false;
    bool stopped_ = false;
};
