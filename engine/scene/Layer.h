#pragma once

#include "engine/input/KeypadHandler.h"
#include "engine/input/TouchHandler.h"
#include "engine/scene/Node.h"

namespace engine {

// A full-window node that can take touches and the back key. With touches enabled it registers
// itself with the director's touch dispatcher while it runs, as a single-touch handler at its touch
// priority (default 0, lower values first) that swallows the touches it claims (default on).
// With the back key enabled it receives keyBackClicked while it runs.
class Layer : public Node, public TouchHandler, public KeypadHandler {
  public:
    static Layer* create();
    bool init() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Takes effect at once when registered.
    virtual void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    // Registers this layer with the touch dispatcher; override to register differently.
    virtual void registerWithTouchDispatcher();

    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    void onEnter() override;
    void onExit() override;

  protected:
    Layer() = default;
    ~Layer() override;

  private:
    void unregisterTouch();

    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    bool swallowsTouches_ = true;
    int touchPriority_ = 0;
    bool touchRegistered_ = false;
};

}  // namespace engine
