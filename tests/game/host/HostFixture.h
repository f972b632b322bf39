#pragma once

#include <vector>

#include "engine/host/EngineThreadQueue.h"
#include "engine/host/HostAccess.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/data/DataFixture.h"
#include "shell/OpJni.h"

// The shared game state over the data fixtures, a director whose thread is the engine thread,
// and OpJni's reward effects replaced by counters: continues seen and free-coin layers made (with
// the coins each was made for).
class HostFixture : public DataFixture {
  protected:
    static constexpr float kFrame = 1.0f / 60;
    static constexpr int kFreeCoinLayerTag = 35;

    void SetUp() override;
    void TearDown() override;

    // Runs a scene with the game scene layer (41) and, when asked, the level controller (39) in it.
    void runLevelScene(bool withController = true);
    // Runs a scene with nothing tagged in it (the level map, say).
    void runOtherScene();
    void frame() { engine::Director::getInstance().step(kFrame); }
    // Free-coin layers in the running scene at their z-order.
    int freeCoinLayers() const;

    std::vector<int> shown;
    int continues = 0;
    engine::Node* continuedController = nullptr;
    engine::Node* controller = nullptr;
};
