#pragma once

#include "engine/ui/Widget.h"
#include "menus/MenuPanels.h"
#include "shell/DialogLayer.h"

namespace engine {
class UILayer;
}  // namespace engine

// The gift box offered before a level ("UI/Play_UI.ExportJson"): the player opens a chest and wins
// 1, 3 or 5 extra bubbles for the level (GiftPrize, with the odds of the run's gift boxes so far);
// each tap on the chest draws again and replaces the prize. "Play", or the close button, starts the
// level through the loading screen with the bubbles won (none when the chest stayed shut). The main
// scene's back key closes it and the player stays on the map.
class qam_Giftbox : public DialogLayer, public GiftBoxOffer {
  public:
    static constexpr const char* kLayoutFile = "UI/Play_UI.ExportJson";
    static constexpr const char* kChestFile = "Centro/qam_libaohe1/qam_libaohe1.ExportJson";
    static constexpr const char* kChestArmature = "qam_libaohe1";
    static constexpr int kLayoutZOrder = 23;
    static constexpr int kPlayTag = 100;  // "btn_close" and "btn_ADplay"
    static constexpr int kOpenTag = 101;  // "btn_getAd"
    // The closed chest, then the prize on show.
    static constexpr int kChestTag = 888;
    static constexpr int kChestZOrder = 50;
    static constexpr int kPrizeZOrder = 500;
    static constexpr int kSparkZOrder = 600;
    static constexpr int kChestTapZOrder = 20;

    // Null when the layout cannot be built (the map then goes straight on to the level).
    static qam_Giftbox* create();
    bool init() override;

    void closeGiftBox(engine::Ref* sender) override;

    engine::UILayer* getUiLayer() const { return uiLayer_; }
    // Where the chest and the prize stand.
    float getChestY() const { return chestY_; }
    bool isBusy() const { return busy_; }

  protected:
    qam_Giftbox() = default;

  private:
    void bindButton(const char* name, int tag, bool shown);
    void addClosedChest();
    void onButton(engine::Widget* button, engine::TouchEventType type);
    // A tap on the chest: the prize on show (or the closed chest) goes, and a new one is drawn.
    void reroll();
    void palyGiftAnimation();
    void CreateGift();

    engine::UILayer* uiLayer_ = nullptr;  // a touch layer of the dialog
    engine::Widget* playButton_ = nullptr;
    engine::Widget* openButton_ = nullptr;
    float chestY_ = 0;
    bool busy_ = false;
};
