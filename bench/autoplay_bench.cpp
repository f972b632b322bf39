// Decision time of the autoplay player: how long it takes to read the board and choose a shot.
//
// The player plays real levels of the game's assets through the real game scene, at each skill,
// with seed 1, to their end. Every call of the player on a frame where it decides (it reads the
// board, plans, and puts its finger down) is timed; the other frames, on which it only waits or
// lifts its finger, are not. The levels cover short and tall boards and every special kind.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "BenchEngine.h"
#include "autoplay/AutoPlayer.h"
#include "autoplay/LevelView.h"
#include "data/UserData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/host/Shutdown.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "level/qam_BubbleGameScene.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60;
// Levels without a tutorial: short and tall boards, every goal and every special kind among them.
constexpr int kLevels[] = {12, 16, 20, 24, 31, 36, 40};
constexpr int kFrameLimit = 60 * 60 * 20;

struct Figures {
    double median = 0;
    double p99 = 0;
    double worst = 0;
    std::size_t decisions = 0;
};

Figures figuresOf(std::vector<double> samples) {
    Figures f;
    f.decisions = samples.size();
    if (samples.empty()) return f;
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    f.median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    const std::size_t p99 = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n))) - 1;
    f.p99 = samples[std::min(p99, n - 1)];
    f.worst = samples.back();
    return f;
}

// A board the player decided on, and what it could do there.
struct Decision {
    std::unique_ptr<PlanBoard> board;
    PlanChoices choices;
};

// Plays the level to its end at the skill; adds the time of each decision to `times` (ms) and the
// board it was taken on to `decisions`. False when the level did not end.
bool playLevel(int level, int skill, std::vector<double>& times, std::vector<Decision>& decisions) {
    engine::Director& director = engine::Director::getInstance();
    UserData::sharedUserData()->currentLevel = level;
    srand48(1);
    director.replaceScene(qam_BubbleGameScene::scene());
    director.step(kFrame);
    AutoPlayer player(PlayerSkill::forLevel(skill), 1);
    engine::TouchDispatcher& touches = director.getTouchDispatcher();
    bool seen = false;
    for (int frame = 0; frame < kFrameLimit; ++frame) {
        const auto t0 = Clock::now();
        const std::vector<PlayerTouch> made = player.beforeFrame();
        const auto t1 = Clock::now();
        if (!made.empty() && made.front().phase == PlayerTouch::Phase::Down) {
            times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            decisions.push_back({std::make_unique<PlanBoard>(player.lastBoard()), player.lastChoices()});
        }
        for (const PlayerTouch& touch : made) {
            if (touch.phase == PlayerTouch::Phase::Down) touches.handleTouchBegan(0, touch.point);
            if (touch.phase == PlayerTouch::Phase::Move) touches.handleTouchMoved(0, touch.point);
            if (touch.phase == PlayerTouch::Phase::Up) touches.handleTouchEnded(0, touch.point);
        }
        director.step(kFrame);
        // Completing, or decided: the player has nothing more to choose.
        const LevelView view = LevelView::find();
        seen = seen || view.valid();
        if (seen && view.over()) return true;
    }
    return false;
}

// The boards of every decision at each skill, kept for the planning benchmark.
std::vector<Decision> played[PlayerSkill::kHighest + 1];

void report(benchmark::State& state, const Figures& f) {
    state.counters["median_ms"] = f.median;
    state.counters["p99_ms"] = f.p99;
    state.counters["worst_ms"] = f.worst;
    state.counters["decisions"] = static_cast<double>(f.decisions);
}

// Reading the board and choosing, inside the game's frames.
void BM_Decision(benchmark::State& state) {
    const int skill = static_cast<int>(state.range(0));
    BenchEngine bench("bubbles-autoplay-bench");
    if (!bench.ready()) {
        state.SkipWithError("no assets");
        return;
    }
    std::vector<double> times;
    int unfinished = 0;
    for (auto _ : state) {
        for (int level : kLevels) unfinished += playLevel(level, skill, times, played[skill]) ? 0 : 1;
    }
    const Figures f = figuresOf(times);
    report(state, f);
    state.counters["unfinished"] = unfinished;
    std::printf("  decision, skill %d: %zu on %zu levels: median %.3f ms, p99 %.3f ms, worst %.3f ms\n",
                skill, f.decisions, std::size(kLevels), f.median, f.p99, f.worst);
}
BENCHMARK(BM_Decision)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

// Choosing alone, on the boards of those decisions, one after another.
void BM_Plan(benchmark::State& state) {
    const int skill = static_cast<int>(state.range(0));
    ShotPlanner planner(PlayerSkill::forLevel(skill));
    std::vector<double> times;
    for (auto _ : state) {
        for (Decision& decision : played[skill]) {
            const auto t0 = Clock::now();
            benchmark::DoNotOptimize(planner.plan(*decision.board, decision.choices));
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
    }
    const Figures f = figuresOf(times);
    report(state, f);
    std::printf("  planning, skill %d: median %.3f ms, p99 %.3f ms, worst %.3f ms\n", skill, f.median, f.p99,
                f.worst);
}
BENCHMARK(BM_Plan)->Arg(1)->Arg(2)->Arg(3)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
