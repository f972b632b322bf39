// One frame drawn offscreen, with the software renderer and with SDL's accelerated renderer (OpenGL;
// needs a video driver with GL, e.g. SDL_VIDEODRIVER=offscreen through EGL, or an X server such as
// Xvfb). The stress scene has 2500 sprites of 48 to 80 pixels (a third turned, a third tinted) and
// 200 text labels: about eleven times the pixels of the screen. The board scene is what the game
// shows: a full-screen background, 14 rows of 11 bubbles of 65 pixels, a few bubbles in flight and
// 30 labels.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backend/DesignFit.h"
#include "engine/backend/SdlDisplay.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/host/Shutdown.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kSprites = 2500;
constexpr int kLabels = 200;

engine::Texture2D* discTexture(int index, int size) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - size / 2.f, dy = y + 0.5f - size / 2.f;
            const bool inside = dx * dx + dy * dy <= size * size / 4.f;
            Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = static_cast<Uint8>(120 + 25 * index);
            p[1] = static_cast<Uint8>(200 - 30 * index);
            p[2] = static_cast<Uint8>(x * 255 / size);
            p[3] = inside ? 255 : 0;
        }
    }
    return engine::TextureCache::getInstance().addSurface(
        "bench/disc" + std::to_string(index) + "_" + std::to_string(size), s);
}

// Sprites cycle through the textures one by one (as a board of mixed bubbles does), or come in runs
// of one texture each (`grouped`), which lets the renderer batch them.
engine::Scene* busyScene(bool grouped) {
    srand48(7);
    engine::Scene* scene = engine::Scene::create();
    engine::Texture2D* textures[5];
    for (int i = 0; i < 5; ++i) textures[i] = discTexture(i, 48 + 8 * i);
    for (int i = 0; i < kSprites; ++i) {
        engine::Sprite* sprite =
            engine::Sprite::createWithTexture(textures[grouped ? i * 5 / kSprites : i % 5]);
        sprite->setPosition(static_cast<float>(drand48() * kWidth), static_cast<float>(drand48() * kHeight));
        if (i % 3 == 1) sprite->setRotation(static_cast<float>(drand48() * 360));
        if (i % 3 == 2) sprite->setColor(engine::Color3B(255, 120, 60));
        scene->addChild(sprite);
    }
    for (int i = 0; i < kLabels; ++i) {
        engine::LabelTTF* label = engine::LabelTTF::create("Score " + std::to_string(i * 137), "Sans", 28);
        label->setPosition(static_cast<float>(drand48() * kWidth), static_cast<float>(drand48() * kHeight));
        scene->addChild(label);
    }
    return scene;
}

engine::Texture2D* backgroundTexture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < kHeight; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kWidth; ++x) row[x] = SDL_MapRGBA(s->format, 30, 40 + y / 10, 90 + x / 8, 255);
    }
    return engine::TextureCache::getInstance().addSurface("bench/background", s);
}

engine::Scene* boardScene() {
    srand48(7);
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* background = engine::Sprite::createWithTexture(backgroundTexture());
    background->setPosition(kWidth / 2.f, kHeight / 2.f);
    scene->addChild(background);
    constexpr float kBubble = 65;
    engine::Texture2D* textures[5];
    for (int i = 0; i < 5; ++i) textures[i] = discTexture(i, static_cast<int>(kBubble));
    for (int row = 0; row < 14; ++row) {
        for (int column = 0; column < 11; ++column) {
            engine::Sprite* bubble = engine::Sprite::createWithTexture(textures[lrand48() % 5]);
            const float x = kBubble / 2 + column * kBubble + (row % 2 ? kBubble / 2 : 0);
            bubble->setPosition(x, kHeight - 150 - row * kBubble * 0.87f);
            scene->addChild(bubble);
        }
    }
    for (int i = 0; i < 6; ++i) {
        engine::Sprite* flying = engine::Sprite::createWithTexture(textures[i % 5]);
        flying->setPosition(static_cast<float>(drand48() * kWidth), static_cast<float>(drand48() * 300));
        flying->setRotation(static_cast<float>(drand48() * 360));
        scene->addChild(flying);
    }
    for (int i = 0; i < 30; ++i) {
        engine::LabelTTF* label = engine::LabelTTF::create("Score " + std::to_string(i * 137), "Sans", 28);
        label->setPosition(static_cast<float>(drand48() * kWidth), static_cast<float>(drand48() * kHeight));
        scene->addChild(label);
    }
    return scene;
}

// Scenes by the benchmark's argument: the stress scene mixed (0) or grouped by texture (1), the board (2).
engine::Scene* sceneFor(int64_t which) {
    return which == 2 ? boardScene() : busyScene(which == 1);
}

// Draws frames until the pixels are really there (a one-pixel read waits for the GPU).
void drawFrames(benchmark::State& state, std::unique_ptr<engine::SdlDisplay> display,
                const std::string& error) {
    if (!display) {
        state.SkipWithError(("no display: " + error).c_str());
        return;
    }
    {
        engine::SdlRenderer renderer(display->renderer());
        engine::Director& director = engine::Director::getInstance();
        director.setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::FixedWidth);
        engine::DesignFit fit;
        fit.update(director, kWidth, kHeight);
        renderer.setViewport(fit.viewport(), fit.pixelsPerPoint());
        director.setRenderer(&renderer);
        director.runWithScene(sceneFor(state.range(0)));
        Uint32 pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        director.step(0);  // enters the scene, uploads textures, draws the labels' text
        SDL_RenderReadPixels(display->renderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        for (auto _ : state) {
            director.step(0);
            SDL_RenderReadPixels(display->renderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
            benchmark::DoNotOptimize(pixel);
        }
        state.counters["drawn"] = renderer.stats().drawn;
        state.counters["batches"] = renderer.stats().batches;
        state.SetLabel(display->rendererName());
        director.setRenderer(nullptr);
        engine::shutdown();
    }
}

void BM_FrameSoftware(benchmark::State& state) {
    std::string error;
    drawFrames(state, engine::SdlDisplay::openHeadless(kWidth, kHeight, error), error);
}
BENCHMARK(BM_FrameSoftware)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_FrameAccelerated(benchmark::State& state) {
    std::string error;
    drawFrames(state, engine::SdlDisplay::openAcceleratedOffscreen(kWidth, kHeight, error), error);
}
BENCHMARK(BM_FrameAccelerated)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
