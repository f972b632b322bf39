#pragma once

#include <memory>

#include "engine/actions/ActionManager.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scheduler.h"

namespace engine {

class Renderer;
class Scene;

// How the design area is fitted to the frame (the screen, in pixels).
enum class ResolutionPolicy {
    // The full frame width shows the design width; the window height follows the frame's shape.
    FixedWidth,
    // The full frame height shows the design height; the window width follows the frame's shape.
    FixedHeight,
};

// Runs the frame loop of the running scene and owns the scheduler, the action manager and the
// input dispatchers. Sizes: the frame size is in pixels; the window size (getWinSize, equal to the
// visible size under both policies) is in design points: the design size with its free side
// stretched to the frame's shape. Points map to pixels by one uniform scale; the visible origin
// is (0, 0), and content made for the design size centres itself in the window. Until a design
// resolution is set, the window is the frame itself (one point per pixel).
class Director {
  public:
    static Director& getInstance();
    // The director if one exists, without creating it.
    static Director* existingInstance();
    // Ends the running scene and drops the director; the next getInstance() starts afresh.
    static void destroyInstance();

    // --- resolution
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    const Size& getWinSize() const { return winSize_; }
    const Size& getVisibleSize() const { return winSize_; }
    Vec2 getVisibleOrigin() const { return Vec2(); }
    // Pixels per design point.
    float getContentScale() const { return scale_; }
    // Frame pixel (origin top left, y down) to design point (origin bottom left, y up), and back.
    Vec2 convertFrameToDesign(const Vec2& pixel) const;
    Vec2 convertDesignToFrame(const Vec2& point) const;

    // --- scenes. Both take effect at the start of the next frame: the running scene exits and
    // is cleaned up, then the new one enters. A later call before that frame wins.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }

    // --- frame loop. One frame: switch scene if one is pending, step the actions, then the
    // scheduler (with dt clamped to [0, max]), draw when a renderer is installed, drain the
    // autorelease pool. While the animation is stopped a frame does nothing.
    void step(float dt);
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    // Pauses the game time: frames still draw, but actions and callbacks do not advance.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // The longest step a frame takes (a stall or a return from pause is not one giant step).
    void setMaxFrameDelta(float seconds) { maxDelta_ = seconds; }
    float getMaxFrameDelta() const { return maxDelta_; }
    unsigned long getTotalFrames() const { return totalFrames_; }

    // Not owned; null draws nothing.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }

    Scheduler& getScheduler() { return *scheduler_; }
    ActionManager& getActionManager() { return *actionManager_; }
    TouchDispatcher& getTouchDispatcher() { return *touchDispatcher_; }
    KeypadDispatcher& getKeypadDispatcher() { return *keypadDispatcher_; }

    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

  private:
    Director();
    void updateWindow();
    void switchToNextScene();
    void endRunningScene();

    Size frameSize_{720, 1280};
    Size designSize_{720, 1280};
    bool designSet_ = false;
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
    Size winSize_{720, 1280};
    float scale_ = 1;

    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    bool animating_ = true;
    bool paused_ = false;
    double animationInterval_ = 1.0 / 60;
    float maxDelta_ = 0.1f;
    unsigned long totalFrames_ = 0;
    Renderer* renderer_ = nullptr;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<KeypadDispatcher> keypadDispatcher_;
};

}  // namespace engine
