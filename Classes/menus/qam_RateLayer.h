#pragma once

#include "level/LevelScreens.h"
#include "shell/DialogLayer.h"

namespace engine {
class LoadingBar;
class UILayer;
class Widget;
enum class TouchEventType;
}  // namespace engine

// Asks the player to rate the game ("UI/Rate_UI.ExportJson"), at the end of a level in place of
// the usual flow. After a won level it shows the plain "rate" panel; after a lost one the
// "reborn" panel, which offers five more shots for a rating, with a countdown of about ten
// seconds. Rating opens the store page and stores "HAVE_RATE" and a doubled "HAVE_RATE_LEVEL";
// closing puts "HAVE_RATE_LEVEL" five levels further. Then the level controller continues the
// level (a rating after a loss) or opens its result dialog.
class qam_RateLayer : public DialogLayer {
  public:
    static constexpr const char* kLayout = LevelScreens::kRateDialogLayout;
    static constexpr int kRateTag = 55;
    static constexpr int kCloseTag = 56;
    static constexpr float kCountdownStep = 0.1f;
    static constexpr float kRewardDelay = 1.0f;
    static constexpr float kPressLock = 0.5f;
    static constexpr int kRateLevelStep = 5;

    static qam_RateLayer* create();
    // Only sets the fields: the dialog is built when it enters.
    bool init() override;

    float getCountdown() const { return countdown_; }
    engine::UILayer* getLayout() const { return layout_; }

    void onEnter() override;

  protected:
    qam_RateLayer() = default;

  private:
    void setUp();
    void countDown();
    void onButton(engine::Widget* button, engine::TouchEventType type);
    void act(int tag);
    // Asks the level controller for its result dialog, and goes.
    void closeTowardsResult();
    // After a rating: the lost level continues, a won one shows its result; then the dialog goes.
    void closeWithReward();

    engine::UILayer* layout_ = nullptr;
    engine::LoadingBar* bar_ = nullptr;
    float countdown_ = 100;
    bool pressLock_ = false;
    bool built_ = false;
};
