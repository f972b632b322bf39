#pragma once

#include <SDL.h>

#include <functional>

namespace engine {

// Follows whether the application is in the background: its window minimised, hidden or without
// the focus, or the system saying so (mobile). Each cause is tracked on its own, so the handlers run
// once when the first cause appears and once when the last one clears, never twice in a row. The
// system's low-memory warning and a renderer that lost its textures (a device reset) have handlers
// of their own.
class SdlLifecycle {
  public:
    using Handler = std::function<void()>;

    void setHandlers(Handler background, Handler foreground);
    void setLowMemoryHandler(Handler lowMemory) { lowMemory_ = std::move(lowMemory); }
    void setContextLostHandler(Handler contextLost) { contextLost_ = std::move(contextLost); }
    // True when the event concerned the lifecycle (window state, quit).
    bool handle(const SDL_Event& event);
    // Sends the application away and back without a window (scripted runs).
    void setRequestedBackground(bool background) { setCause(requested_, background); }

    bool isInBackground() const { return minimised_ || hidden_ || unfocused_ || system_ || requested_; }
    bool quitRequested() const { return quit_; }

  private:
    void setCause(bool& cause, bool value);

    Handler background_;
    Handler foreground_;
    Handler lowMemory_;
    Handler contextLost_;
    bool minimised_ = false;
    bool hidden_ = false;
    bool unfocused_ = false;
    bool system_ = false;
    bool requested_ = false;
    bool quit_ = false;
};

}  // namespace engine
