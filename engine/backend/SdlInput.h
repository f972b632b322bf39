#pragma once

#include <SDL.h>

#include <map>

#include "engine/base/Geometry.h"

namespace engine {

// Turns SDL input events into touches and keys of the native entry, as a phone's touches and keys
// arrive there; positions are window points, which the entry's point mapping (set by the runner
// from the display and the fit) turns into design points. The left mouse button is touch 0
// (pressed, dragged, released); touch-screen fingers are touches 1, 2, ... for as long as each is
// down (SDL's 64-bit finger ids are mapped onto small ones). Escape, Backspace and the Android back
// key are the back key, the menu key is the menu key. Mouse events that SDL synthesises from
// fingers are ignored, so a finger is never two touches.
class SdlInput {
  public:
    // Finger positions come as fractions of the window: keep the window size current.
    void setWindowSize(const Size& size) { windowSize_ = size; }

    // True when the event was input and was dispatched.
    bool handle(const SDL_Event& event);
    // Forgets every touch that is down (the application went to the background: the native entry
    // cancels them itself).
    void forgetTouches();

  private:
    bool handleFinger(SDL_FingerID finger, Uint32 type, float x, float y);
    int touchIdFor(SDL_FingerID finger);

    Size windowSize_;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace engine
