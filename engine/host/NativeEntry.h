#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

// A finger as the platform reports it: its pointer id and where it is.
struct TouchPoint {
    int id = 0;
    Vec2 position;
};

// Where touch positions are given: on the surface in pixels from the top left corner (y down), as
// platforms report them, or already in design points (origin bottom left, y up), as scripts do.
enum class TouchSpace { SurfacePixels, DesignPoints };

// The one door through which a platform drives the engine: the phone's native entry points and
// the desktop runner both come in here, so surface, frames, input and the application's lifecycle
// take the same path on both.
//
// Threads. surfaceCreated makes its calling thread (the renderer's) the engine thread. Every
// other entry may be called from any thread: on the engine thread it first runs what other
// threads handed over, then takes effect at once; from another thread it waits, in order, for the
// engine thread's next entry (a frame, or a call the host queued onto the renderer). Until the
// first surface exists nothing runs: input and lifecycle calls are dropped.
//
// Lifecycle. The first surfaceCreated sets the frame size and creates and launches the
// application; a later one (the graphics context was lost and made again) lets go of what lived in
// the old context (textures are uploaded again when next drawn), tells the platform's graphics and
// posts "event_come_to_foreground". pause and resume run the application's background and
// foreground handlers once per change; while paused, touches and keys are dropped. shutdown
// detaches the engine thread (host work still waiting or arriving late is dropped), ends the
// application (its teardown) and the engine's run; a later surfaceCreated starts a new run.
class NativeEntry {
  public:
    // The application object as the platform drives it.
    class Application {
      public:
        virtual ~Application() = default;
        // False when the application could not start.
        virtual bool launch() = 0;
        virtual void enterBackground() = 0;
        virtual void enterForeground() = 0;
    };
    using ApplicationFactory = std::function<std::unique_ptr<Application>()>;
    // What the platform's drawing is told, on the engine thread: a graphics context exists (made,
    // or made again after a loss), the surface has a new size, the run has ended and what was
    // drawn with can go. Sizes in pixels.
    enum class SurfaceEvent { ContextCreated, Resized, RunEnded };
    using SurfaceListener = std::function<void(SurfaceEvent event, int width, int height)>;
    // Surface pixels (origin top left) to design points (origin bottom left).
    using PointMapping = std::function<Vec2(Vec2 pixel)>;

    static constexpr const char* kComeToForeground = "event_come_to_foreground";
    static constexpr float kDefaultFrameTime = 1.0f / 60;

    static NativeEntry& getInstance();
    static void destroyInstance();

    void setApplicationFactory(ApplicationFactory factory) { factory_ = std::move(factory); }
    void setSurfaceListener(SurfaceListener listener) { surfaceListener_ = std::move(listener); }
    // Without one, the director's own frame-to-design conversion is used.
    void setPointMapping(PointMapping mapping) { mapping_ = std::move(mapping); }
    // Frames without a given time step by this much (0: by the time measured since the last one).
    void setFixedFrameTime(float seconds) { fixedFrameTime_ = seconds; }

    // --- the renderer thread
    void surfaceCreated(int width, int height);
    void surfaceChanged(int width, int height);
    // One frame of dt seconds; without dt, of the fixed frame time or the time since the last frame.
    void render(float dt);
    void render();

    // --- any thread
    void touchesBegan(const std::vector<TouchPoint>& touches, TouchSpace space = TouchSpace::SurfacePixels);
    void touchesMoved(const std::vector<TouchPoint>& touches, TouchSpace space = TouchSpace::SurfacePixels);
    void touchesEnded(const std::vector<TouchPoint>& touches, TouchSpace space = TouchSpace::SurfacePixels);
    void touchesCancelled(const std::vector<TouchPoint>& touches,
                          TouchSpace space = TouchSpace::SurfacePixels);
    void backKey();
    void menuKey();
    void pause();
    void resume();
    // Memory is short: the caches let go of what nothing uses.
    void lowMemory();
    void shutdown();

    bool hasApplication() const { return app_ != nullptr; }
    bool isPaused() const { return paused_; }

    NativeEntry(const NativeEntry&) = delete;
    NativeEntry& operator=(const NativeEntry&) = delete;
    ~NativeEntry();

  private:
    enum class Phase { Began, Moved, Ended, Cancelled };

    NativeEntry() = default;
    // Runs work on the engine thread: at once there (after what waits), else handed over.
    void onEngineThread(const char* what, std::function<void()> work);
    void dispatchTouches(Phase phase, const std::vector<TouchPoint>& touches, TouchSpace space);
    Vec2 toDesign(Vec2 pixel) const;
    // The step of a frame without a given time (on the engine thread).
    float frameTime();
    void firstSurface(int width, int height);
    void contextRecreated(int width, int height);
    void endRun();
    void tellSurface(SurfaceEvent event);

    ApplicationFactory factory_;
    SurfaceListener surfaceListener_;
    PointMapping mapping_;
    std::unique_ptr<Application> app_;
    float fixedFrameTime_ = 0;
    int64_t lastFrameMillis_ = -1;
    bool initialised_ = false;
    bool paused_ = false;
};

}  // namespace engine
