#pragma once

#include "engine/ui/Widget.h"
#include "shell/DialogLayer.h"

class UiDelegate;

// The video failure panel ("UI/VideoLoadFailUI_1.json"): no video could be loaded. Its button
// plays "Remove" and then asks the delegate to remove the panel (request 3005).
class qam_LoadFaiVideolLayer : public DialogLayer {
  public:
    static constexpr const char* kLayoutFile = "UI/VideoLoadFailUI_1.json";
    static constexpr int kLayoutZOrder = 37;
    static constexpr int kCloseTag = 3005;

    // Null when the layout cannot be built.
    static qam_LoadFaiVideolLayer* create();
    bool init() override;

    // Not owned; null: the panel removes itself when it closes.
    void setDelegate(UiDelegate* delegate) { delegate_ = delegate; }
    engine::Widget* getCloseButton() const { return close_; }
    bool isBusy() const { return busy_; }

    void onEnterTransitionDidFinish() override;

  protected:
    qam_LoadFaiVideolLayer() = default;

  private:
    void onClose(engine::Widget* button, engine::TouchEventType type);
    void closeDialog();

    UiDelegate* delegate_ = nullptr;
    engine::Widget* close_ = nullptr;  // a widget of the layout
    bool busy_ = false;
};
