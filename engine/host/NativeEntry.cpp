/*
 * Turns surface, frame, input and lifecycle callbacks into calls on the director, the application
 * and the caches. Apart from the first surface and a shutdown without an attached queue, callbacks
 * wrap their work in onEngineThread, which runs it at once or queues it, so flags such as paused_
 * are read when the work runs and not when it is posted. The first surface attaches the queue and
 * starts the application. endRun takes the run down and clears the flags, so a later surface
 * starts a new one.
 */
#include "engine/host/NativeEntry.h"

#include <cmath>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/host/EngineThreadQueue.h"
#include "engine/host/Shutdown.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/ui/LayoutReader.h"

namespace engine {

namespace {

// Holds a pointer rather than the object, so destroyInstance can empty it and the next getInstance
// builds a new entry.
std::unique_ptr<NativeEntry>& instance() {
    static std::unique_ptr<NativeEntry> entry;
    return entry;
}

bool usableSize(int width, int height) {
    return width > 0 && height > 0;
}

}  // namespace

NativeEntry& NativeEntry::getInstance() {
    if (!instance()) instance().reset(new NativeEntry());
    return *instance();
}

void NativeEntry::destroyInstance() {
    instance().reset();
}

NativeEntry::~NativeEntry() = default;

// Runs work in place on the engine thread and queues it from any other. Queued work runs after
// this call has returned, so it must capture by value whatever the caller owns; what is used only
// in the log line.
void NativeEntry::onEngineThread(const char* what, std::function<void()> work) {
    EngineThreadQueue& queue = EngineThreadQueue::getInstance();
    if (!queue.isAttached()) {
        log("native entry: %s before the first surface; ignored", what);
        return;
    }
    if (queue.isEngineThread()) {
        // What other threads handed over came first.
        queue.drain();
        work();
    } else {
        queue.post(std::move(work));
    }
}

// --- surface and frames

void NativeEntry::surfaceCreated(int width, int height) {
    // initialised_ stays set until endRun, even when no application started, so a second surface
    // in the same run does not retry the launch.
    if (initialised_) {
        onEngineThread("surface created", [this, width, height] { contextRecreated(width, height); });
    } else {
        initialised_ = true;
        firstSurface(width, height);
    }
}

void NativeEntry::firstSurface(int width, int height) {
    Director& director = Director::getInstance();
    if (usableSize(width, height)) {
        director.setFrameSize(Size(static_cast<float>(width), static_cast<float>(height)));
    } else {
        log("surface created: size %d x %d is not usable; keeping the default frame size", width, height);
    }
    // The thread that brings the first surface becomes the engine thread. Attaching comes before
    // the factory and launch, so a task they post from this thread runs at once instead of
    // waiting.
    EngineThreadQueue::getInstance().attach(director.getScheduler());
    tellSurface(SurfaceEvent::ContextCreated);
    paused_ = false;
    // -1 means no earlier frame, so the first one gets kDefaultFrameTime.
    lastFrameMillis_ = -1;
    if (!factory_) {
        log("surface created: no application factory is installed; nothing to run");
        return;
    }
    app_ = factory_();
    // A null from the factory and a failed launch both leave app_ empty, which the touch, key,
    // pause and resume work checks for.
    if (app_ && !app_->launch()) app_.reset();
    if (!app_) log("surface created: the application did not start");
}

void NativeEntry::contextRecreated(int width, int height) {
    // The old context's uploads are gone with it; the pictures upload again when next drawn.
    TextureCache::getInstance().releaseBackendHandles();
    // An unusable size leaves the director's frame size as it was; the context event and the
    // notification still go out.
    if (usableSize(width, height)) {
        Director::getInstance().setFrameSize(Size(static_cast<float>(width), static_cast<float>(height)));
    }
    tellSurface(SurfaceEvent::ContextCreated);
    NotificationCenter::getInstance().postNotification(kComeToForeground);
}

void NativeEntry::tellSurface(SurfaceEvent event) {
    if (!surfaceListener_) return;
    // Reports the director's size and not the callback's, so setFrameSize has to come before this
    // call.
    const Size& frame = Director::getInstance().getFrameSize();
    surfaceListener_(event, static_cast<int>(frame.width), static_cast<int>(frame.height));
}

void NativeEntry::surfaceChanged(int width, int height) {
    onEngineThread("surface changed", [this, width, height] {
        if (!usableSize(width, height)) {
            // A minimised or hidden surface: keep drawing at the last size.
            log("surface changed: size %d x %d is not usable; keeping %g x %g", width, height,
                Director::getInstance().getFrameSize().width, Director::getInstance().getFrameSize().height);
            return;
        }
        Director::getInstance().setFrameSize(Size(static_cast<float>(width), static_cast<float>(height)));
        tellSurface(SurfaceEvent::Resized);
    });
}

void NativeEntry::render(float dt) {
    onEngineThread("frame", [dt] {
        // The director's frame would not run the hand-over while the animation is stopped.
        Director::getInstance().step(dt);
    });
}

void NativeEntry::render() {
    // The time is measured inside the work, so a queued frame counts up to the moment it really
    // runs.
    onEngineThread("frame", [this] { Director::getInstance().step(frameTime()); });
}

float NativeEntry::frameTime() {
    if (fixedFrameTime_ > 0) return fixedFrameTime_;
    const int64_t now = Clock::current().nowMillis();
    // The subtraction is done in integers before the cast, because a float cannot hold a large
    // millisecond count exactly. With 5000 stored and 5016 now, the result is 0.016 seconds.
    const float dt =
        lastFrameMillis_ < 0 ? kDefaultFrameTime : static_cast<float>(now - lastFrameMillis_) / 1000.f;
    lastFrameMillis_ = now;
    return dt;
}

// --- input

Vec2 NativeEntry::toDesign(Vec2 pixel) const {
    // An installed mapping replaces the director's conversion entirely.
    return mapping_ ? mapping_(pixel) : Director::getInstance().convertFrameToDesign(pixel);
}

void NativeEntry::dispatchTouches(Phase phase, const std::vector<TouchPoint>& touches, TouchSpace space) {
    // touches is copied into the closure, since the caller's vector may be gone when a queued
    // batch runs.
    onEngineThread("touch", [this, phase, touches, space] {
        if (!app_ || paused_) return;
        TouchDispatcher& dispatcher = Director::getInstance().getTouchDispatcher();
        for (const TouchPoint& touch : touches) {
            if (!std::isfinite(touch.position.x) || !std::isfinite(touch.position.y)) {
                log("touch %d at a position that is not a number; ignored", touch.id);
                // Skips this touch alone; the others in the batch are still delivered.
                continue;
            }
            const Vec2 point = space == TouchSpace::DesignPoints ? touch.position : toDesign(touch.position);
            switch (phase) {
                case Phase::Began:
                    dispatcher.handleTouchBegan(touch.id, point);
                    break;
                case Phase::Moved:
                    dispatcher.handleTouchMoved(touch.id, point);
                    break;
                case Phase::Ended:
                    dispatcher.handleTouchEnded(touch.id, point);
                    break;
                case Phase::Cancelled:
                    dispatcher.handleTouchCancelled(touch.id, point);
                    break;
            }
        }
    });
}

void NativeEntry::touchesBegan(const std::vector<TouchPoint>& touches, TouchSpace space) {
    dispatchTouches(Phase::Began, touches, space);
}

void NativeEntry::touchesMoved(const std::vector<TouchPoint>& touches, TouchSpace space) {
    dispatchTouches(Phase::Moved, touches, space);
}

void NativeEntry::touchesEnded(const std::vector<TouchPoint>& touches, TouchSpace space) {
    dispatchTouches(Phase::Ended, touches, space);
}

void NativeEntry::touchesCancelled(const std::vector<TouchPoint>& touches, TouchSpace space) {
    dispatchTouches(Phase::Cancelled, touches, space);
}

void NativeEntry::backKey() {
    onEngineThread("back key", [this] {
        // A key that arrives while paused is dropped, not kept for the resume.
        if (app_ && !paused_) Director::getInstance().getKeypadDispatcher().dispatchBackClicked();
    });
}

void NativeEntry::menuKey() {
    onEngineThread("menu key", [this] {
        if (app_ && !paused_) Director::getInstance().getKeypadDispatcher().dispatchMenuClicked();
    });
}

// --- lifecycle

void NativeEntry::pause() {
    onEngineThread("pause", [this] {
        // A repeated pause, or one with no application, changes nothing, so enterBackground runs
        // once for each stay in the background.
        if (!app_ || paused_) return;
        paused_ = true;
        // A finger that was down when the application left will never be lifted.
        Director::getInstance().getTouchDispatcher().cancelAllTouches();
        app_->enterBackground();
    });
}

void NativeEntry::resume() {
    onEngineThread("resume", [this] {
        // Pairs with pause: unless a pause took effect before, enterForeground is not called.
        if (!app_ || !paused_) return;
        paused_ = false;
        // The time spent away is not one long frame.
        lastFrameMillis_ = -1;
        app_->enterForeground();
    });
}

void NativeEntry::lowMemory() {
    onEngineThread("low memory", [] {
        // Taken before the removal so the log line can give the difference: 12 before and 9 after
        // logs 3.
        const std::size_t before = TextureCache::getInstance().size();
        TextureCache::getInstance().removeUnusedTextures();
        LayoutReader::getInstance().purgeCache();
        log("low memory: dropped %zu unused textures and the layout files read",
            before - TextureCache::getInstance().size());
    });
}

void NativeEntry::shutdown() {
    if (!EngineThreadQueue::getInstance().isAttached()) {
        // No surface ever came (or the run ended already): no other thread runs engine code.
        endRun();
        return;
    }
    // From another thread this only queues the end of the run, and the call returns before
    // anything is released.
    onEngineThread("shutdown", [this] { endRun(); });
}

void NativeEntry::endRun() {
    // No host callback waiting or arriving late may run against what is released next.
    EngineThreadQueue::getInstance().detach();
    // The application's teardown releases the game's singletons in its own order, first.
    app_.reset();
    // The textures go while the surface's renderer still exists; the surface is told afterwards.
    engine::shutdown();
    // Called directly, because tellSurface would ask the director for a frame size.
    if (surfaceListener_) surfaceListener_(SurfaceEvent::RunEnded, 0, 0);
    // With this cleared, the next surfaceCreated goes through firstSurface again and calls the
    // factory anew.
    initialised_ = false;
    paused_ = false;
    lastFrameMillis_ = -1;
    log("native entry: the run has ended; %zu engine objects are still alive", Ref::liveCount());
}

}  // namespace engine
