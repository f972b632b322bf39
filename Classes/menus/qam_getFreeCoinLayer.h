#pragma once

#include "engine/scene/Layer.h"

// The coins reward popup, which the host bridge puts on the running scene for each coin reward
// (OpJni, which has added the coins to the balance already). Half a second later it refreshes the
// screen that shows coins (the level's continue offer, the map's coin label with its coin
// animation, the free-coins panel), shows its own amount over a light dim with the coin animation,
// and goes after 4.5 s. It takes every touch that reaches it while it stands.
class qam_getFreeCoinLayer : public engine::Layer {
  public:
    static constexpr int kTouchPriority = -128;
    static constexpr const char* kCoinFile = "Centro/qam_coin/qam_coin.ExportJson";
    static constexpr const char* kCoinArmature = "qam_coin";
    static constexpr float kShowDelay = 0.5f;
    static constexpr float kRemoveDelay = 4.5f;
    static constexpr int kDimOpacity = 50;
    static constexpr int kCoinAnimationZOrder = 1000;

    static qam_getFreeCoinLayer* create(int coins);
    using engine::Layer::init;
    virtual bool init(int coins);

    int getCoins() const { return coins_; }
    bool isShown() const { return shown_; }

    void onEnter() override;
    bool ccTouchBegan(engine::Touch* touch) override;
    void keyBackClicked() override {}

  protected:
    qam_getFreeCoinLayer() = default;

  private:
    void show();
    void refreshCoinScreens();

    int coins_ = 0;
    bool shown_ = false;
};
