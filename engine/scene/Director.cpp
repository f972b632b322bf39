/*
 * Runs the frame loop, switches scenes and maps between window pixels and design points. Each step
 * enters a waiting scene, advances actions and then the scheduler, draws, and drains the
 * autorelease pool. replaceScene only stores the scene, so the running one is not torn down in the
 * middle of its own update. The accepted size changes end in updateWindow, which derives the
 * scale_ and winSize_ that the conversions rely on.
 */
#include "engine/scene/Director.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
Director*& instance() {
    static Director* director = nullptr;
    return director;
}
}  // namespace

Director& Director::getInstance() {
    if (!instance()) instance() = new Director();
    return *instance();
}

Director* Director::existingInstance() {
    return instance();
}

void Director::destroyInstance() {
    Director* director = instance();
    if (!director) return;
    // Nodes still alive call back in here while they die: end the scenes and drop every action
    // and callback while the director is still reachable.
    director->endRunningScene();
    // A scene still waiting here was never entered, so it gets no exit calls.
    director->nextScene_.reset();
    director->actionManager_->removeAllActions();
    director->scheduler_->unscheduleAll();
    // Cleared only after the teardown, since a callback using getInstance would otherwise create a
    // second director, and before the delete, so that existingInstance does not return one being
    // destroyed.
    instance() = nullptr;
    delete director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keypadDispatcher_(std::make_unique<KeypadDispatcher>()) {}

Director::~Director() = default;

// --- resolution

void Director::setFrameSize(const Size& pixels) {
    // Written as !(x > 0) so that NaN, which fails every comparison of this kind, is refused too.
    if (!(pixels.width > 0) || !(pixels.height > 0) || !std::isfinite(pixels.width) ||
        !std::isfinite(pixels.height)) {
        log("Director: ignoring frame size %g x %g", static_cast<double>(pixels.width),
            static_cast<double>(pixels.height));
        return;
    }
    frameSize_ = pixels;
    updateWindow();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) {
        log("Director: ignoring design resolution %g x %g", static_cast<double>(width),
            static_cast<double>(height));
        return;
    }
    designSize_ = Size(width, height);
    designSet_ = true;
    policy_ = policy;
    updateWindow();
}

void Director::updateWindow() {
    if (!designSet_) {
        scale_ = 1;
        winSize_ = frameSize_;
    } else if (policy_ == ResolutionPolicy::FixedWidth) {
        // A 1080 x 1920 frame with a 540 x 800 design gives scale 2 and a window of 540 x 960: the
        // width is kept and the height follows the frame.
        scale_ = frameSize_.width / designSize_.width;
        winSize_ = Size(designSize_.width, frameSize_.height / scale_);
    } else {
        scale_ = frameSize_.height / designSize_.height;
        winSize_ = Size(frameSize_.width / scale_, designSize_.height);
    }
}

Vec2 Director::convertFrameToDesign(const Vec2& pixel) const {
    // Frame y runs down from the top and design y up from the bottom. With frame height 1920 and
    // scale 2, pixel (100, 1820) becomes (50, 50).
    return {pixel.x / scale_, (frameSize_.height - pixel.y) / scale_};
}

Vec2 Director::convertDesignToFrame(const Vec2& point) const {
    return {point.x * scale_, frameSize_.height - point.y * scale_};
}

// --- scenes

void Director::runWithScene(Scene* scene) {
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director: ignoring a null scene");
        return;
    }
    // Replaces a scene that was already waiting, which is then never entered.
    nextScene_ = scene;
}

void Director::endRunningScene() {
    // The local reference keeps the scene alive through its exit calls, and runningScene_ still
    // names it until they are done.
    RefPtr<Scene> old = runningScene_;
    if (!old) return;
    old->onExitTransitionDidStart();
    old->onExit();
    old->cleanup();
    runningScene_.reset();
}

void Director::switchToNextScene() {
    RefPtr<Scene> next = nextScene_;
    // Emptied before the exit and enter calls, so a scene they ask for is kept for the next step.
    nextScene_.reset();
    if (next.get() == runningScene_.get()) return;
    endRunningScene();
    runningScene_ = next;
    next->onEnter();
    // onEnter may already have replaced it again; that takes effect next frame.
    if (runningScene_.get() == next.get()) next->onEnterTransitionDidFinish();
}

// --- frame loop

void Director::setAnimationInterval(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        log("Director: ignoring animation interval %g", seconds);
        return;
    }
    animationInterval_ = seconds;
}

void Director::step(float dt) {
    if (!animating_) return;
    if (nextScene_) switchToNextScene();
    // Unusable times count as 0 and long ones are cut to maxDelta_, so a stall does not make
    // animations jump. A paused director still draws.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    if (dt > maxDelta_) dt = maxDelta_;
    if (!paused_) {
        actionManager_->update(dt);
        scheduler_->update(dt);
    }
    if (renderer_ && runningScene_) {
        renderer_->beginFrame();
        runningScene_->visit(*renderer_, AffineTransform::identity());
        renderer_->endFrame();
    }
    ++totalFrames_;
    AutoreleasePool::shared().drain();
    endLogPeriod();
}

}  // namespace engine
