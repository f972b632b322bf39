#pragma once

#include "engine/base/Ref.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The loading screen: the only way into a level, and the way back to the level map after one. It
// shows the loading picture while the host shows a native advertisement, takes every touch and
// ignores the back key, and on its 20th tick of 0.1 s replaces itself with the level map (when the
// shared state's gift-or-game flag is set, which it then clears) or with the game scene.
class qam_LoadLevelLayer : public engine::Layer {
  public:
    static constexpr int kTouchPriority = -128;
    static constexpr float kTickSeconds = 0.1f;
    static constexpr int kTicks = 20;

    static qam_LoadLevelLayer* create();
    // A new scene holding only a new loading screen, for the engine's replace-scene.
    static engine::Scene* scene();
    bool init() override;

    int getLoadNum() const { return loadNum_; }
    void setLoadNum(int ticks) { loadNum_ = ticks; }
    engine::Menu* getMenuButton() const { return menuButton_.get(); }
    void setMenuButton(engine::Menu* menu) { menuButton_ = menu; }

    void onEnter() override;
    bool ccTouchBegan(engine::Touch* touch) override;
    void keyBackClicked() override {}

  protected:
    qam_LoadLevelLayer() = default;

  private:
    void tick();

    int loadNum_ = 0;
    engine::RefPtr<engine::Menu> menuButton_;
};
