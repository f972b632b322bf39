// One frame of the engine core: 3000 nodes with a per-frame update, 1000 of them running actions.
// A tree as big as a tall level's bubbles entering and leaving the running scene. And the draw walk
// over such a layer, which culls nine in ten of its children.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/host/Shutdown.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"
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

// A bubble's picture: a square of 60 points around its position, whose visit may be culled.
class Disc : public engine::Node {
  public:
    static Disc* create() {
        auto* node = new Disc();
        return engine::createAutoreleased(node, node->init());
    }
    bool getVisitBounds(engine::Rect& local) const override {
        local = engine::Rect(-30, -30, 60, 60);
        return true;
    }
};

// Shows what lies inside a screen of 720 x 1280 points and draws nothing.
class ScreenOnly : public engine::Renderer {
  public:
    void drawTexture(const engine::Texture2D*, const engine::Rect&, const engine::Size&,
                     const engine::AffineTransform&, engine::Color4B, bool, bool) override {}
    bool canShow(const engine::Rect& local, const engine::AffineTransform& world) const override {
        return world.applyToRect(local).intersectsRect(engine::Rect(0, 0, 720, 1280));
    }
    void fillRect(const engine::Rect&, const engine::AffineTransform&, engine::Color4B) override {}
    void pushClip(const engine::Rect&) override {}
    void popClip() override {}
};

// 1300 discs in 130 rows of 10 on one layer, 13 rows on screen. They join the layer in another
// order than they were made in (a level's bubbles come and go), and between two walks the rest of
// a frame's work (physics, animations) leaves little of them in the caches: a sweep over 4 MiB
// stands for it, outside the time.
void BM_DrawWalkCullsAWideLayer(benchmark::State& state) {
    srand48(17);
    engine::RefPtr<engine::Node> layer(engine::Node::create());
    std::vector<engine::RefPtr<Disc>> discs;
    for (int i = 0; i < 1300; ++i) {
        discs.emplace_back(Disc::create());
        discs.back()->addChild(engine::Node::create());
    }
    for (std::size_t i = discs.size() - 1; i > 0; --i)
        std::swap(discs[i], discs[static_cast<std::size_t>(lrand48()) % (i + 1)]);
    for (std::size_t i = 0; i < discs.size(); ++i) {
        discs[i]->setPosition(40.f + 64.f * static_cast<float>(i % 10),
                              40.f + 96.f * static_cast<float>(i / 10));
        layer->addChild(discs[i].get());
    }
    std::vector<char> elsewhere(4 << 20, 1);
    ScreenOnly renderer;
    long sum = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < elsewhere.size(); i += 64) sum += ++elsewhere[i];
        const auto start = std::chrono::steady_clock::now();
        layer->visit(renderer, engine::AffineTransform::identity());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_DrawWalkCullsAWideLayer)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
