/*
 * Drives the engine through NativeEntry as a host platform would, with surfaces, touches, keys,
 * pause and resume, frames, low memory and shutdown. The fixture records application callbacks in
 * one list and surface events in another; what gets through to the engine is read from an input
 * recorder and the director. The first surfaceCreated launches the application, and input before
 * it is dropped. Calls on the engine thread take effect at once, while calls from other threads
 * wait in a queue that the next engine-thread entry empties before doing its own work.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "../backend/InputRecorder.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/host/EngineThreadQueue.h"
#include "engine/host/NativeEntry.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "support/RecordingApplication.h"

using engine::NativeEntry;
using engine::TouchPoint;
using engine::TouchSpace;
using engine::Vec2;
using Calls = std::vector<std::string>;

namespace {

class NativeEntryTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::NotificationCenter::getInstance().addObserver(
            this, [this](engine::Ref*) { ++foregroundNotices; }, NativeEntry::kComeToForeground);
        entry().setApplicationFactory(RecordingApplication::factory(calls));
        entry().setSurfaceListener([this](NativeEntry::SurfaceEvent event, int width, int height) {
            // Indexed by the numeric value of the event, so the names must stay in the order in
            // which SurfaceEvent declares its values.
            static const char* const names[] = {"context", "resized", "ended"};
            surface.push_back(std::string(names[static_cast<int>(event)]) + " " + std::to_string(width) +
                              "x" + std::to_string(height));
        });
    }
    static NativeEntry& entry() { return NativeEntry::getInstance(); }
    // A cached texture with an upload, as a renderer leaves it.
    static engine::Texture2D* uploadedTexture() {
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        engine::Texture2D* texture = engine::TextureCache::getInstance().addSurface("picture", pixels);
        // Only the address matters: it gives the texture a handle that is not null, and the
        // release callback has nothing to free. It is static so that the address outlives this
        // function.
        static int upload;
        texture->setBackendHandle(&upload, [](void*) {});
        return texture;
    }
    // Runs the work on a thread of its own, as a host's UI thread calls.
    static void fromAnotherThread(const std::function<void()>& work) { std::thread(work).join(); }

    Calls calls;
    Calls surface;
    int foregroundNotices = 0;
};

TEST_F(NativeEntryTest, TheFirstSurfaceLaunchesOnceLaterOnesBringTheContextBack) {
    entry().surfaceCreated(1080, 2340);
    EXPECT_EQ(director().getFrameSize(), engine::Size(1080, 2340));
    EXPECT_TRUE(engine::EngineThreadQueue::getInstance().isEngineThread());
    EXPECT_TRUE(entry().hasApplication());
    EXPECT_EQ(calls, (Calls{"launch"}));

    // Holds the texture across the second surfaceCreated, so that its handle can still be read
    // afterwards.
    engine::RefPtr<engine::Texture2D> texture(uploadedTexture());
    // The size is the same, yet this counts as a new context: uploads are forgotten, the
    // foreground notice goes out and the listener hears "context" again, but the application is
    // not launched a second time.
    entry().surfaceCreated(1080, 2340);
    entry().surfaceChanged(2340, 1080);
    entry().surfaceChanged(0, 0);  // a hidden surface keeps the last size
    EXPECT_EQ(calls, (Calls{"launch"}));
    EXPECT_EQ(texture->getBackendHandle(), nullptr) << "the lost context's upload was kept";
    EXPECT_EQ(foregroundNotices, 1);
    EXPECT_EQ(surface, (Calls{"context 1080x2340", "context 1080x2340", "resized 2340x1080"}));
    EXPECT_EQ(director().getFrameSize(), engine::Size(2340, 1080));
}

TEST_F(NativeEntryTest, AnUnusableSurfaceAMissingFactoryOrAFailedLaunchIsLoggedAndSurvived) {
    testing_support::LogCapture log;
    entry().setApplicationFactory(nullptr);
    // Two problems in one call. The bad size is replaced by 720 x 1280, and without a factory no
    // application comes into being; each is logged once.
    entry().surfaceCreated(0, -5);
    EXPECT_EQ(director().getFrameSize(), engine::Size(720, 1280));
    EXPECT_EQ(log.count("0 x -5 is not usable"), 1);
    EXPECT_EQ(log.count("no application factory"), 1);
    EXPECT_FALSE(entry().hasApplication());
    // Ends this run, so that the next surface counts as a first one and tries the new factory.
    entry().shutdown();

    // The launch of this factory's application fails. It is destroyed at once, and neither the
    // second surface nor the pause reaches it.
    entry().setApplicationFactory(RecordingApplication::factory(calls, false));
    entry().surfaceCreated(720, 1280);
    entry().surfaceCreated(720, 1280);
    entry().pause();
    EXPECT_EQ(calls, (Calls{"launch", "destroyed"})) << "a failed launch was retried or driven";
    EXPECT_FALSE(entry().hasApplication());
    EXPECT_EQ(log.count("did not start"), 1);
}

TEST_F(NativeEntryTest, TouchesOfSeveralFingersReachTheDispatcherByIdInDesignPoints) {
    // Halves both coordinates and flips y, so pixel (20, 40) becomes (10, 80) and (120, 100)
    // becomes (60, 50).
    entry().setPointMapping([](Vec2 pixel) { return Vec2(pixel.x / 2, 100 - pixel.y / 2); });
    // Listens from before the first surface, so that a touch let through too early would show up
    // in the events.
    InputRecorder recorder;
    entry().touchesBegan({{0, Vec2(20, 40)}});  // before the first surface: nobody to take it
    entry().surfaceCreated(720, 1280);
    entry().touchesBegan({{0, Vec2(20, 40)}});
    entry().touchesBegan({{3, Vec2(100, 100)}});
    // Finger 4 never went down, so its move is dropped while the other two in the same batch
    // arrive. The NaN position in the next call is dropped as well, although finger 0 is down.
    entry().touchesMoved({{0, Vec2(40, 40)}, {3, Vec2(120, 100)}, {4, Vec2(0, 0)}});
    entry().touchesMoved({{0, Vec2(NAN, 1)}});
    entry().touchesEnded({{3, Vec2(120, 100)}});
    entry().touchesCancelled({{0, Vec2(40, 40)}});
    // Positions given in design points bypass the mapping: (300, 500) arrives unchanged.
    entry().touchesBegan({{1, Vec2(300, 500)}}, TouchSpace::DesignPoints);
    entry().backKey();
    entry().menuKey();
    EXPECT_EQ(recorder.events,
              (Calls{"began 0 10,80", "began 3 50,50", "moved 0 20,80", "moved 3 60,50", "ended 3 60,50",
                     "cancelled 0 20,80", "began 1 300,500", "back", "menu"}));
}

TEST_F(NativeEntryTest, CallsFromOtherThreadsWaitInOrderForTheEngineThreadsNextEntry) {
    entry().surfaceCreated(720, 1280);
    InputRecorder recorder;
    fromAnotherThread([] {
        entry().touchesBegan({{0, Vec2(0, 0)}});
        entry().backKey();
        entry().pause();
        entry().resume();
    });
    EXPECT_TRUE(recorder.events.empty()) << "a host thread ran engine code";
    EXPECT_EQ(calls, (Calls{"launch"}));
    // The queue runs in the order of the calls: touch, back, pause, resume, and then this key. The
    // pause cancels the finger still held, which puts "cancelled" between "back" and "menu". With
    // no mapping set by the test, y is flipped against the height of 1280.
    entry().menuKey();  // an entry on the engine thread runs what waits first
    EXPECT_EQ(recorder.events, (Calls{"began 0 0,1280", "back", "cancelled 0 0,1280", "menu"}));
    EXPECT_EQ(calls, (Calls{"launch", "background", "foreground"}));

    // While paused the director's frames do nothing; a frame still runs what was handed over.
    entry().pause();
    director().stopAnimation();
    fromAnotherThread([] { entry().resume(); });
    entry().render(1.0f / 60);
    EXPECT_FALSE(entry().isPaused()) << "the resume never arrived while the frames were stopped";
}

TEST_F(NativeEntryTest, PauseAndResumeRunTheHandlersOncePerChangeAndDropInputWhileAway) {
    entry().surfaceCreated(720, 1280);
    InputRecorder recorder;
    entry().touchesBegan({{0, Vec2(10, 10)}});
    // Pausing cancels the held finger, so its later end belongs to no touch, and the back key is
    // dropped until resume. The second pause and the second resume change nothing and run no
    // handler.
    entry().pause();
    entry().pause();
    entry().touchesEnded({{0, Vec2(10, 10)}});
    entry().backKey();
    entry().resume();
    entry().resume();
    entry().backKey();
    EXPECT_EQ(calls, (Calls{"launch", "background", "foreground"}));
    EXPECT_EQ(recorder.events, (Calls{"began 0 10,1270", "cancelled 0 10,1270", "back"}));
}

TEST_F(NativeEntryTest, FramesStepByTheGivenTheFixedOrTheMeasuredTimeButNotTheTimeAway) {
    // The clock counts milliseconds, so advancing by 40 gives a step of 0.04 s. It lives on the
    // stack, which is why the previous clock has to be put back before the test returns.
    engine::ManualClock clock(5000);
    engine::Clock* previous = engine::Clock::setCurrent(&clock);
    entry().surfaceCreated(720, 1280);
    float elapsed = 0;
    engine::Scene* scene = runScene();
    director().getScheduler().scheduleUpdate(scene, 0, false, [&](float dt) { elapsed += dt; });
    entry().render();  // the first frame has no time before it: one frame's worth
    clock.advance(40);
    entry().render();
    EXPECT_NEAR(elapsed, 1.0f / 60 + 0.04f, 1e-4f);
    entry().pause();
    entry().resume();
    // The minute passes after resume and before the next frame, so measuring must restart with
    // that frame and not at resume. It counts as 1/60 s, which makes the sum 2/60 + 0.04.
    clock.advance(60000);
    entry().render();
    EXPECT_NEAR(elapsed, 2.0f / 60 + 0.04f, 1e-4f) << "the time away was stepped as a frame";
    entry().setFixedFrameTime(0.5f);
    entry().render();
    EXPECT_NEAR(elapsed, 2.0f / 60 + 0.04f + 0.1f, 1e-4f) << "the director's longest step is 0.1 s";
    // A time passed to render wins over the fixed frame time: 0.02 is added to the 0.04 and the
    // capped 0.1, which gives 0.16 beside the two sixtieths.
    entry().render(0.02f);
    EXPECT_NEAR(elapsed, 2.0f / 60 + 0.16f, 1e-4f);
    engine::Clock::setCurrent(previous);
}

TEST_F(NativeEntryTest, LowMemoryDropsTheUnusedTextures) {
    entry().surfaceCreated(720, 1280);
    // This reference is what sets the two textures apart: once the pool is drained, "unused" is
    // held by the cache alone and may go.
    engine::RefPtr<engine::Texture2D> used(uploadedTexture());
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    engine::TextureCache::getInstance().addSurface("unused", pixels);
    engine::AutoreleasePool::shared().drain();  // as at the end of every frame
    ASSERT_EQ(engine::TextureCache::getInstance().size(), 2u);
    entry().lowMemory();
    EXPECT_EQ(engine::TextureCache::getInstance().size(), 1u);
    EXPECT_NE(engine::TextureCache::getInstance().getTextureForKey("picture"), nullptr);
}

TEST_F(NativeEntryTest, ShutdownEndsTheApplicationAndTheRunAndTheNextSurfaceStartsAgain) {
    // Taken before the launch, so that every object made by the run, the scene and the cached
    // texture included, has to be gone after shutdown for the counts to match.
    const std::size_t before = engine::Ref::liveCount();
    entry().surfaceCreated(720, 1280);
    runScene();
    uploadedTexture();
    entry().shutdown();
    EXPECT_EQ(calls, (Calls{"launch", "destroyed"}));
    EXPECT_EQ(surface.back(), "ended 0x0");
    EXPECT_EQ(engine::Director::existingInstance(), nullptr);
    EXPECT_EQ(engine::Ref::liveCount(), before) << "the run left engine objects alive";
    entry().backKey();  // nothing runs any more, and nothing breaks

    // The factory and the surface listener set by the fixture survive a shutdown, so the next
    // surface launches without being set up again.
    entry().surfaceCreated(720, 1280);
    EXPECT_EQ(calls, (Calls{"launch", "destroyed", "launch"}));
}

}  // namespace
