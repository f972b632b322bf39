#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "menus/UiDelegate.h"

class qam_ScrollLevelLayer;
class qam_SettingGame;
class qam_Welcome;

namespace engine {
class Scene;
}

// The one screen of the game outside a level. It shows the loading picture while the bubble-kind
// tables are read and every armature the board needs is registered, then the main menu or the
// level map, and it hosts the dialogs those two open. The panels never open or close each other:
// they send request codes (UiDelegate) and this scene creates, adds, removes and forgets them. The
// back key for everything here is handled here.
class qam_majorScene : public engine::Layer, public UiDelegate {
  public:
    static constexpr int kTag = 42;
    static constexpr int kLoadingPictureTag = 2233;
    static constexpr int kMainMenuMode = 0;
    static constexpr int kLevelMapMode = 1;
    static constexpr int kLevelStartMode = 2;  // the map with the level start dialog over it
    static constexpr float kPollSeconds = 0.1f;
    static constexpr float kPreloadDelay = 0.2f;
    // Where the hosted panels go.
    static constexpr int kSettingsZOrder = 21;
    static constexpr int kFreeCoinsZOrder = 35;
    static constexpr int kFreeCoinsTag = 35;
    static constexpr int kVideoLoadingZOrder = 36;
    static constexpr int kVideoFailZOrder = 37;

    // A new scene holding a new main scene in the mode, for the engine's replace- or run-scene.
    static engine::Scene* scene(int mode);
    static qam_majorScene* create(int mode);
    using engine::Layer::init;
    virtual bool init(int mode);

    void addVideoLoadFailLayer() override;
    void removeThisNode(int code, engine::Node* sender) override;
    void keyBackClicked() override;
    void onExit() override;

    bool isLoaded() const { return loaded_; }
    int getMode() const { return mode_; }
    // The panels showing now; null for those that are not.
    qam_Welcome* getMainMenu();
    qam_ScrollLevelLayer* getLevelMap();
    qam_SettingGame* getSettings();
    engine::Node* getFreeCoinsPanel();

  protected:
    qam_majorScene() = default;

  private:
    void doLoadJson();
    void loadFinishedCall();
    void initCurrentUi(int mode);
    void showMainMenu();
    void showLevelMap();

    int mode_ = kMainMenuMode;
    bool loaded_ = false;
    // Weak in meaning: a panel that has left this scene counts as gone. Held so that a panel
    // removed by another path is never reached through a stale pointer.
    engine::RefPtr<qam_Welcome> mainMenu_;
    engine::RefPtr<qam_ScrollLevelLayer> levelMap_;
    engine::RefPtr<qam_SettingGame> settings_;
    engine::RefPtr<engine::Node> freeCoins_;
    engine::RefPtr<engine::Node> videoLoading_;
    engine::RefPtr<engine::Node> videoFail_;
};
