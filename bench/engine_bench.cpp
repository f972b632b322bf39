// One frame of the engine core: 3000 nodes with a per-frame update, 1000 of them running actions.
// And a tree as big as a tall level's bubbles entering and leaving the running scene.
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/host/Shutdown.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

class Ticker : public engine::Node {
  public:
    static Ticker* create() {
        auto* node = new Ticker();
        return engine::createAutoreleased(node, node->init());
    }
    void update(float dt) override { elapsed_ += dt; }

  private:
    float elapsed_ = 0;
};

void BM_FrameOfSchedulerAndActions(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const int actions = static_cast<int>(state.range(1));
    engine::Director& director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director.runWithScene(scene);
    director.step(1.0f / 60);
    for (int i = 0; i < nodes; ++i) {
        Ticker* node = Ticker::create();
        node->setPosition(static_cast<float>(i % 720), static_cast<float>(i % 1280));
        scene->addChild(node, i % 7);
        node->scheduleUpdate();
        if (i < actions) {
            using namespace engine;
            node->runAction(RepeatForever::create(
                Sequence::create(EaseSineOut::create(MoveBy::create(0.5f, {10, 0})),
                                 Spawn::create(MoveBy::create(0.5f, {-10, 0}), FadeTo::create(0.5f, 128)))));
        }
    }
    director.step(1.0f / 60);
    for (auto _ : state) director.step(1.0f / 60);
    state.counters["running_actions"] =
        static_cast<double>(director.getActionManager().getNumberOfRunningActions());
    engine::shutdown();
}
BENCHMARK(BM_FrameOfSchedulerAndActions)->Args({3000, 1000})->Unit(benchmark::kMillisecond);

// 1300 parents with a per-frame update, each with 4 children of one child each (an armature's bones
// and their pictures), added to the running scene and removed from it without cleanup.
void BM_TreeEntersAndLeavesTheScene(benchmark::State& state) {
    engine::Director& director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director.runWithScene(scene);
    director.step(1.0f / 60);
    engine::RefPtr<engine::Node> tree(engine::Node::create());
    for (int i = 0; i < 1300; ++i) {
        Ticker* parent = Ticker::create();
        tree->addChild(parent);
        parent->scheduleUpdate();
        for (int j = 0; j < 4; ++j) {
            engine::Node* child = engine::Node::create();
            child->addChild(engine::Node::create());
            parent->addChild(child);
        }
    }
    director.step(1.0f / 60);
    for (auto _ : state) {
        scene->addChild(tree.get());
        scene->removeChild(tree.get(), false);
    }
    engine::shutdown();
}
BENCHMARK(BM_TreeEntersAndLeavesTheScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
