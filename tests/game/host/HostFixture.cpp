/*
 * Puts the shared game and engine state in place for a test and clears it again, turning OpJni's
 * reward effects into plain records on the fixture. A test shows a scene, steps frames and then
 * reads those records. TearDown takes the host backend away first, while OpJni, the thread queue
 * and the director are still set up.
 */
#include "game/host/HostFixture.h"

void HostFixture::SetUp() {
    DataFixture::SetUp();
    engine::EngineThreadQueue::getInstance().attach(engine::Director::getInstance().getScheduler());
    OpJni::setContinueHandler([this](engine::Node* node) {
        ++continues;
        continuedController = node;
    });
    OpJni::setFreeCoinLayerFactory([this](int coins) {
        shown.push_back(coins);
        engine::Node* layer = engine::Node::create();
        // This tag is how freeCoinLayers recognises the layer once it is in the scene.
        layer->setTag(kFreeCoinLayerTag);
        return layer;
    });
}

void HostFixture::TearDown() {
    engine::HostAccess::setBackend(nullptr);
    OpJni::reset();
    engine::EngineThreadQueue::getInstance().reset();
    engine::Director::destroyInstance();
    // Layers made after the last frame still wait in the pool.
    engine::AutoreleasePool::shared().drain();
    DataFixture::TearDown();
}

void HostFixture::runLevelScene(bool withController) {
    engine::Scene* scene = engine::Scene::create();
    engine::Node* gameLayer = engine::Node::create();
    scene->addChild(gameLayer, 0, OpJni::kGameSceneLayerTag);
    controller = nullptr;
    if (withController) {
        controller = engine::Node::create();
        gameLayer->addChild(controller, 0, OpJni::kLevelControllerTag);
    }
    engine::Director::getInstance().runWithScene(scene);
    frame();
}

void HostFixture::runOtherScene() {
    engine::Director::getInstance().replaceScene(engine::Scene::create());
    frame();
}

// Looks at direct children only, and both tag and z-order must match, so a layer added at another
// depth is not counted. Gives 0 without a running scene.
int HostFixture::freeCoinLayers() const {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return 0;
    int count = 0;
    for (engine::Node* child : scene->getChildren()) {
        if (child->getTag() == kFreeCoinLayerTag && child->getZOrder() == OpJni::kFreeCoinLayerZOrder)
            ++count;
    }
    return count;
}
