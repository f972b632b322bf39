#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Layer.h"

class b2World;

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

// The screen on which one level is played. It owns the level's physics world, draws the game
// background, covers the margins of wide screens, reports the start of the level to analytics and
// to the host, and creates the level controller, which it drives every frame and to which it hands
// every touch and the back key. The world is stepped by the board, never here.
class qam_BubbleGameScene : public engine::Layer {
  public:
    static constexpr int kTag = 41;
    static constexpr const char* kBackground = "UI/UI/qam_bg/bg_game.jpg";
    static constexpr int kSideBarOpacity = 50;
    static constexpr int kSideBarZOrder = 1;

    // Makes the level controller of a new scene: a layer whose update, touch and back-key
    // operations the scene calls in place of the engine. It takes the world over, whatever it
    // returns: the board layer it makes destroys the world with itself.
    using LevelControllerFactory =
        std::function<engine::Layer*(int level, qam_BubbleGameScene* scene, b2World* world)>;
    // Tests put a controller of their own here; null restores the game's qam_GameBubbleLayer.
    static void setLevelControllerFactory(LevelControllerFactory factory);

    // A new scene holding a new game layer; starts the current level in analytics first.
    static engine::Scene* scene();
    static qam_BubbleGameScene* create();
    bool init() override;

    void update(float dt) override;
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;
    void keyBackClicked() override;

    // The level's world; it lives as long as the scene. Null when no level controller could be
    // made (the world went with the board that failed).
    b2World* getWorld() const { return world_; }
    engine::Layer* getLevelController() const { return levelController_; }
    // The node the combo display hangs some of its armatures on.
    engine::Node* getComboNode() const { return comboNode_; }

  protected:
    qam_BubbleGameScene();
    ~qam_BubbleGameScene() override;

  private:
    void addBackground();
    void addSideBars();

    b2World* world_ = nullptr;
    engine::Layer* levelController_ = nullptr;  // a child
    engine::Node* comboNode_ = nullptr;         // a child
};
