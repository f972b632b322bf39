#pragma once

#include <string>

#include "shell/DialogLayer.h"

namespace engine {
class UILayer;
class Widget;
enum class TouchEventType;
}  // namespace engine

// The end of a level: the win dialog ("UI/Win_UI.ExportJson") with its stars and score, or the
// lose dialog ("UI/Lose_UI.ExportJson"), as the shared state's game-win flag says. It keeps the
// background music quiet while it shows, reports the result to analytics and to the host, lets the
// host place a native advertisement beside its buttons, lights the earned stars one by one, and
// posts the player's choice once it has closed: "result_menu_msg", "result_replay_msg" or
// "result_next_msg". Exactly one notification per dialog, however often it is tapped.
class qam_ResultGameLayer : public DialogLayer {
  public:
    static constexpr const char* kWinLayout = "UI/Win_UI.ExportJson";
    static constexpr const char* kLoseLayout = "UI/Lose_UI.ExportJson";
    static constexpr const char* kStarArmatureFile = "Centro/qam_win_star/qam_win_star.ExportJson";
    static constexpr const char* kStarArmature = "qam_win_star";
    static constexpr const char* kStarLight = "qam_win_star_Light";
    static constexpr int kMenuTag = 20001;
    static constexpr int kRestartTag = 20002;
    static constexpr int kNextTag = 20003;
    static constexpr int kStarLightZOrder = 200;
    static constexpr float kDesignHeight = 1280;
    static constexpr float kDesignWidth = 720;

    // Null when its layout cannot be built; the caller then adds nothing.
    static qam_ResultGameLayer* create();
    bool init() override;

    // Shows the stars won and the score from the shared state.
    void refreshShow();
    bool isWin() const { return win_; }
    // The tag of the button tapped, -1 until then.
    int getChosenButton() const { return chosen_; }
    // How far the layout was moved down (negative: up) because no native ad is shown.
    float getLayoutShift() const { return layoutShift_; }
    engine::UILayer* getLayout() const { return layout_; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

  protected:
    qam_ResultGameLayer() = default;

  private:
    // Asks the host for a native ad on the page and places the layout around it (or moves it when
    // there is none); returns the shift of the layout.
    float placeAd(const char* page, const char* panel, const char* buttonPanel, const char* button);
    void bindButton(const char* name, int tag);
    void onButton(engine::Widget* button, engine::TouchEventType type);
    void closeDialog();
    void showStarLight(int star);
    const char* layoutFile() const { return win_ ? kWinLayout : kLoseLayout; }
    engine::Widget* widget(const char* name) const;
    // Where the layout's panels are shown: the 720 x 1280 layout centred in the visible window.
    float panelBase(const char* panel) const;

    bool win_ = false;
    engine::UILayer* layout_ = nullptr;  // a touch layer of the dialog
    float layoutShift_ = 0;
    int chosen_ = -1;
    bool busy_ = false;
    bool entered_ = false;
};
